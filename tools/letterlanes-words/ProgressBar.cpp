#include "tools/letterlanes-words/ProgressBar.h"

#include <algorithm>
#include <fmt/format.h>

namespace lanes {
namespace {

constexpr int BAR_WIDTH = 40;
constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);

} // namespace

ProgressBar::ProgressBar(std::ostream& stream, std::string title, long estimatedTotal)
    : out(stream), label(std::move(title)), total(std::max(estimatedTotal, 1L)) {
    draw(0);
}

void ProgressBar::step() {
    ++done;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw >= REDRAW_INTERVAL) {
        draw(static_cast<int>(std::min(done * 100 / total, 99L)));
    }
}

void ProgressBar::finish() {
    draw(100);
    out << '\n' << std::flush;
}

void ProgressBar::draw(int percent) {
    lastDraw = std::chrono::steady_clock::now();
    const int filled = percent * BAR_WIDTH / 100;
    out << fmt::format("\r{0} [{1}{2}] {3:>3}%", label, std::string(static_cast<std::size_t>(filled), '#'),
                       std::string(static_cast<std::size_t>(BAR_WIDTH - filled), ' '), percent)
        << std::flush;
}

} // namespace lanes

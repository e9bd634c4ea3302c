/*
 * Keeps every frame time in the order it came and works out the figures from that list when asked.
 * Percentiles look at the whole run, the frame rate only at its newest end.
 */
#include "engine/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace engine {

void FrameStats::addFrame(double seconds) {
    frames.push_back(std::max(seconds, 0.0));
}

void FrameStats::setProcessUse(double cpuSecondsPerFrame, double peakMegabytes) {
    cpuPerFrame = cpuSecondsPerFrame;
    peakMemory = peakMegabytes;
}

double FrameStats::percentile(double fraction) const {
    if (frames.empty()) {
        return 0;
    }
    // Sorted in part on a copy, because framesPerSecond relies on the order of arrival.
    std::vector<double> sorted = frames;
    const auto rank = static_cast<std::size_t>(
        std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size())));
    // For 5 frames and 0.5, 2.5 rounds up to rank 3, index 2. A fraction of 0 gives rank 0, raised
    // to 1 so that the subtraction cannot wrap.
    const std::size_t index = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

double FrameStats::framesPerSecond() const {
    const std::size_t count = std::min(frames.size(), RECENT_FRAMES);
    if (count == 0) {
        return 0;
    }
    const double total =
        std::accumulate(frames.end() - static_cast<std::ptrdiff_t>(count), frames.end(), 0.0);
    // Frames clamped to 0 can add up to no time at all.
    return total > 0 ? static_cast<double>(count) / total : 0;
}

std::string FrameStats::summary() const {
    std::string line = fmt::format("frames {0}: median {1:.1f} ms, p99 {2:.1f} ms, start-up {3:.2f} s",
                                   frames.size(), medianSeconds() * 1000, p99Seconds() * 1000, startUp);
    if (cpuPerFrame >= 0) {
        line += fmt::format(", CPU {0:.1f} ms a frame", cpuPerFrame * 1000);
    }
    if (peakMemory >= 0) {
        line += fmt::format(", peak memory {0:.0f} MB", peakMemory);
    }
    return line;
}

} // namespace engine

#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace lanes {

// A one-line progress bar for terminals, redrawn in place at most a few times per second. The total
// is an estimate: the bar holds at 99% until it is finished.
class ProgressBar {
public:
    ProgressBar(std::ostream& stream, std::string title, long estimatedTotal);

    // Records one more step and redraws when enough time has passed.
    void step();
    // Draws the bar full and ends its line.
    void finish();

private:
    void draw(int percent);

    std::ostream& out;
    std::string label;
    long total;
    long done = 0;
    std::chrono::steady_clock::time_point lastDraw;
};

} // namespace lanes

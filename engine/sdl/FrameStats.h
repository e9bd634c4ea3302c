#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Times of the frames a window drew, for the one-line summary printed at exit and the frame-rate
// readout. A frame's time runs from its start to the next frame's start, less any time spent
// sleeping to keep the frame pace, so it is the work a frame took.
class FrameStats {
public:
    // How many of the latest frames the frame-rate readout averages.
    static constexpr std::size_t RECENT_FRAMES = 30;

    // Adds one frame of `seconds`.
    void addFrame(double seconds);
    // Notes how long the process took until its first frame was on the screen.
    void setStartUpSeconds(double seconds) { startUp = seconds; }
    // Notes the process's CPU time (every thread) and peak resident memory, for the summary.
    void setProcessUse(double cpuSecondsPerFrame, double peakMegabytes);

    std::size_t frameCount() const { return frames.size(); }
    // The median and the 99th percentile (nearest rank) of the frame times, in seconds; 0 without
    // frames.
    double medianSeconds() const { return percentile(0.5); }
    double p99Seconds() const { return percentile(0.99); }
    // The value below which `fraction` (0..1) of the frames lie, nearest rank; 0 without frames.
    double percentile(double fraction) const;
    // Frames a second the latest frames would give (0 before the first frame).
    double framesPerSecond() const;
    // "frames 1500: median 3.4 ms, p99 7.1 ms, start-up 0.24 s", followed by the CPU time per frame
    // and the peak memory once they are known.
    std::string summary() const;

private:
    std::vector<double> frames;
    double startUp = 0;
    double cpuPerFrame = -1;
    double peakMemory = -1;
};

} // namespace engine

#pragma once

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

// Frame-time helpers shared by the race benchmarks.
namespace lanes::bench {

// CPU time of this thread in microseconds, which a busy machine's preemption does not inflate.
inline double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The value at `fraction` (0 to 1) of the sorted values; 0 for none.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

} // namespace lanes::bench

/*
 * Checks the arithmetic that turns frame times into ranks, a summary line and a frame rate, and
 * the check that tells a software renderer by its name.
 */
#include "engine/sdl/FrameStats.h"

#include "engine/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(FrameStats, MedianAndNinetyNinthPercentileAreTheNearestRanksOfTheFrameTimes) {
    FrameStats stats;
    EXPECT_EQ(stats.medianSeconds(), 0);
    EXPECT_EQ(stats.framesPerSecond(), 0);
    // 1 to 100 ms, added out of order, and one long stall.
    for (int ms = 100; ms >= 1; --ms) {
        stats.addFrame(ms / 1000.0);
    }
    stats.addFrame(2.0);
    EXPECT_EQ(stats.frameCount(), 101u);
    // Sorted, the 101 times run from 1 to 100 ms and end with 2 s. The median is rank 51 (50.5
    // rounded up), so 51 ms; the 99th percentile is rank 100 (99.99 rounded up), so 100 ms, just
    // short of the stall.
    EXPECT_DOUBLE_EQ(stats.medianSeconds(), 0.051);
    EXPECT_DOUBLE_EQ(stats.p99Seconds(), 0.100);
    EXPECT_DOUBLE_EQ(stats.percentile(1.0), 2.0);
    EXPECT_DOUBLE_EQ(stats.percentile(0.0), 0.001);
}

TEST(FrameStats, TheSummaryIsOneLineWithCountMedianPercentileAndStartUp) {
    FrameStats stats;
    for (int i = 0; i < 1500; ++i) {
        // The 20 slow frames take ranks 1481 to 1500, so the 99th percentile, rank 1485, lands on
        // 7.1 ms.
        stats.addFrame(i < 1480 ? 0.0034 : 0.0071);
    }
    stats.setStartUpSeconds(0.2413);
    EXPECT_EQ(stats.summary(), "frames 1500: median 3.4 ms, p99 7.1 ms, start-up 0.24 s");
    stats.setProcessUse(0.0123, 151.4);
    EXPECT_EQ(
        stats.summary(),
        "frames 1500: median 3.4 ms, p99 7.1 ms, start-up 0.24 s, CPU 12.3 ms a frame, peak memory 151 MB");
}

TEST(FrameStats, TheFrameRateFollowsTheLatestFramesOnly) {
    FrameStats stats;
    for (int i = 0; i < 100; ++i) {
        stats.addFrame(0.1);
    }
    // A full window of new frames pushes out the 0.1 s ones, which would otherwise pull the rate
    // below 60.
    for (std::size_t i = 0; i < FrameStats::RECENT_FRAMES; ++i) {
        stats.addFrame(1.0 / 60);
    }
    EXPECT_NEAR(stats.framesPerSecond(), 60, 1e-6);
}

TEST(SdlPlatform, SoftwareRenderersAreToldFromGraphicsCards) {
    // The AMD name holds LLVM too, so that word alone can't mark a renderer as software.
    const std::pair<const char*, bool> names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : names) {
        EXPECT_EQ(SdlPlatform::isSoftwareRenderer(name), software) << name;
    }
}

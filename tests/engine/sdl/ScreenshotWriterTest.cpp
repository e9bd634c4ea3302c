/*
 * Writes tiny pictures with writePng and checks the outcome: a good one is decoded again with
 * stb_image and compared byte by byte, a bad one must come back with a reason. writePng reports
 * through the string it returns, and an empty string means success.
 */
#include "engine/sdl/ScreenshotWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>

using namespace engine;

namespace {

std::filesystem::path scratch(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("letterlanes-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            name);
}

} // namespace

TEST(ScreenshotWriter, APngReadsBackPixelForPixelWithTheTopRowFirst) {
    const std::filesystem::path folder = scratch("nested");
    const std::filesystem::path path = folder / "shot.png";
    // Clears leftovers of an earlier run, so the write has to succeed with its parent folder
    // missing.
    std::filesystem::remove_all(folder);
    // Three by two: the top row red, green, blue; the bottom row white, black, half-grey.
    const std::vector<std::uint8_t> pixels{255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                           255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255};
    ASSERT_EQ(ScreenshotWriter::writePng(path, 3, 2, pixels), "");

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument forces four channels whatever the file holds, so the buffer has 3 × 2 × 4
    // = 24 bytes, as many as pixels.
    stbi_uc* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + pixels.size()), pixels);
    stbi_image_free(read);
    std::filesystem::remove_all(folder);
}

TEST(ScreenshotWriter, MismatchedPixelsOrAnUnwritablePathGiveTheReason) {
    EXPECT_NE(ScreenshotWriter::writePng(scratch("short.png"), 2, 2, std::vector<std::uint8_t>(4))
                  .find("do not match"),
              std::string::npos);
    // One pixel needs four bytes and gets them, so only the path can fail.
    const std::string reason =
        ScreenshotWriter::writePng("/proc/letterlanes/shot.png", 1, 1, std::vector<std::uint8_t>(4, 255));
    EXPECT_NE(reason.find("/proc/letterlanes/shot.png"), std::string::npos) << reason;
}

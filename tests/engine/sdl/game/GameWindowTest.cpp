#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the game for `frames` frames in a 540 × 960 window on a virtual display and reads the
// screenshot it saved; an empty picture when none was written.
Picture screenshotAfter(int frames, const std::filesystem::path& folder, std::string& log) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path shot = folder / "out.png";
    const std::filesystem::path output = folder / "log.txt";
    const std::string command = std::string("xvfb-run -a -s \"-screen 0 540x960x24\" ") + LANES_GAME_BINARY +
                                " --screenshot " + shot.string() + " --frames " + std::to_string(frames) +
                                " --data-dir " + (folder / "data").string() + " --seed 7 > " +
                                output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    log = readAll(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels != nullptr) {
        picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width * picture.height * 4));
        stbi_image_free(pixels);
    }
    return picture;
}

} // namespace

TEST(GameWindow, TheStartScreenShowsItsSkyTileCharacterAndInterfaceInTheWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-window-game-" + std::to_string(getpid()));
    std::string log;
    const Picture picture = screenshotAfter(120, folder, log);
    ASSERT_FALSE(picture.rgba.empty()) << "no screenshot was written:\n" << log;
    EXPECT_EQ(log.find("running headless"), std::string::npos) << "the game did not open its window:\n"
                                                               << log;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);

    // Colours in steps of 16 per channel: a sky, a tile, a character and buttons with labels make
    // many of them, and none covers nearly everything.
    std::map<int, int> colours;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        ++colours[(picture.rgba[i] / 16) << 8 | (picture.rgba[i + 1] / 16) << 4 | (picture.rgba[i + 2] / 16)];
    }
    int largest = 0;
    for (const auto& [colour, count] : colours) {
        largest = std::max(largest, count);
    }
    EXPECT_GE(colours.size(), 40u);
    EXPECT_LT(largest, picture.width * picture.height * 6 / 10) << "one colour fills most of the window";
    std::filesystem::remove_all(folder);
}

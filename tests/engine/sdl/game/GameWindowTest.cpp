#include "tests/engine/sdl/game/WindowPictures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace lanes::testing;

// Runs the game in a window of `size` ("540x960") on a virtual display of that size with `options`
// and returns its log.
std::string runGame(const std::string& size, const std::string& options,
                    const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path output = folder / "log.txt";
    // Bounded, so that a run that never ends fails the test instead of holding up the suite.
    const std::string command = "timeout 240 xvfb-run -a -s \"-screen 0 " + size + "x24\" " +
                                LANES_GAME_BINARY + " --window-size " + size + " --data-dir " +
                                (folder / "data").string() + " " + options + " > " + output.string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = readAll(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    return log;
}

// Runs the game for `frames` frames in a 540 × 960 window and reads the screenshot it saved; an
// empty picture when none was written.
Picture screenshotAfter(int frames, const std::filesystem::path& folder, std::string& log) {
    const std::filesystem::path shot = folder / "out.png";
    log = runGame("540x960",
                  "--screenshot " + shot.string() + " --frames " + std::to_string(frames) + " --seed 7",
                  folder);
    return load(shot);
}

bool dark(const Rgb& p) {
    return p.r + p.g + p.b < 200;
}

// True when the rightmost dark mark in the row band [y0, y1) between x0 and x1 is a thin upright
// bar standing apart from what is left of it: a caret after the typed text.
bool endsInCaret(const Picture& picture, int x0, int y0, int x1, int y1) {
    std::vector<int> darkInColumn;
    for (int x = x0; x < x1; ++x) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            count += dark(at(picture, x, y)) ? 1 : 0;
        }
        darkInColumn.push_back(count);
    }
    int right = static_cast<int>(darkInColumn.size()) - 1;
    while (right >= 0 && darkInColumn[static_cast<std::size_t>(right)] == 0) {
        --right;
    }
    int left = right;
    while (left > 0 && darkInColumn[static_cast<std::size_t>(left - 1)] > 0) {
        --left;
    }
    if (right < 0 || right - left + 1 > 4) {
        return false;
    }
    for (int x = left; x <= right; ++x) {
        if (darkInColumn[static_cast<std::size_t>(x)] < 20) {
            return false;
        }
    }
    return true;
}

// The wall's screen, the category's white letters and the answer field's pale box, where the
// 540 × 960 window shows them when the player stands at a wall.
bool showsAWall(const Picture& picture) {
    const Rgb screen{0x1F, 0x2A, 0x44};
    return countNear(picture, 30, 200, 510, 510, screen, 24) > 40000 &&
           countNear(picture, 60, 230, 480, 340, {255, 255, 255}, 50) > 800;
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

TEST(GameWindow, TheStartScreenHasItsSettingsGearAndOutlinedTitle) {
    if (!hasXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-window-gear-" + std::to_string(getpid()));
    std::string log;
    const Picture picture = screenshotAfter(120, folder, log);
    ASSERT_FALSE(picture.rgba.empty()) << log;
    // The gear: a dark disc in the lower left corner, beside the start button.
    EXPECT_GT(countNear(picture, 10, 830, 80, 900, {0x21, 0x26, 0x38}, 30), 1500) << "no gear";
    // The title's dark rim keeps the yellow letters apart from the pale sky.
    EXPECT_GT(countNear(picture, 100, 30, 440, 95, {0xF2, 0xB8, 0x05}, 50), 1500) << "no yellow title";
    EXPECT_GT(countNear(picture, 100, 30, 440, 95, {0x1E, 0x24, 0x40}, 50), 400) << "the title has no rim";
    std::filesystem::remove_all(folder);
}

// The run is bounded by its frames (and the whole command by four minutes): a bot whose frames ran
// out on the results screen once kept pressing the claim button for ever and grew to gigabytes.
TEST(GameWindow, TheLeaguePanelStandsOnADarkPanelWithItsBadgeNameAndBest) {
    if (!hasXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-window-league-" + std::to_string(getpid()));
    const std::filesystem::path shot = folder / "league.png";
    // Every league unlocked: the panel shows the last one, the Diamond League, over its green sky.
    const std::string log =
        runGame("540x960", "--console unlockAll --frames 200 --screenshot " + shot.string(), folder);
    const Picture picture = load(shot);
    ASSERT_FALSE(picture.rgba.empty()) << log;
    // The panel's band between the name field and the character's head.
    const int top = 180;
    const int bottom = 296;
    int darkPixels = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 30; x < 510; ++x) {
            darkPixels += dark(at(picture, x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(darkPixels, 480 * (bottom - top) / 2) << "no dark panel behind the league's texts";
    EXPECT_GT(countNear(picture, 170, top, 460, 240, {255, 255, 255}, 40), 600) << "no light league name";
    EXPECT_GT(countNear(picture, 170, 240, 460, bottom, {0xF2, 0xB8, 0x05}, 50), 300) << "no best place";
    EXPECT_GT(countNear(picture, 70, top, 180, bottom, {0x5B, 0xD0, 0xF5}, 45), 800) << "no coloured badge";
    std::filesystem::remove_all(folder);
}

TEST(GameWindow, AtAWallTheCategoryTheAnswerWithItsCaretAndARejectionReasonShow) {
    if (!hasXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-window-wall-" + std::to_string(getpid()));
    // With this seed the built-in player reaches the first wall about 20 s after boot and the
    // second some 10 s later, and at each types a word of another category that the wall turns
    // down. A picture every quarter of a second from 18 s to 42 s, so that a busier machine, whose
    // frames fall at other moments and whose race may take another turn, still has walls, a reason
    // and a caret among them.
    std::vector<std::string> moments;
    for (int quarter = 18 * 4; quarter <= 42 * 4; ++quarter) {
        moments.push_back(fmt::format("{0:.2f}", quarter / 4.0));
    }
    // The run ends with its last picture; the frames only bound it.
    std::string options = "--autoplay --seed 1 --frames 3000 --quit-after-screenshots";
    for (const std::string& moment : moments) {
        options += " --screenshot " + moment + ":" + (folder / (moment + ".png")).string();
    }
    const std::string log = runGame("540x960", options, folder);
    // The frames of a window fall at other moments on a busier machine, so the race may draw another
    // category; any turned-down word shows its reason.
    ASSERT_NE(log.find("rejected: Not in "), std::string::npos) << "the run went another way:\n" << log;

    int walls = 0;
    int reasons = 0;
    int carets = 0;
    for (const std::string& moment : moments) {
        const Picture picture = load(folder / (moment + ".png"));
        ASSERT_FALSE(picture.rgba.empty()) << moment << "\n" << log;
        if (!showsAWall(picture)) {
            continue;
        }
        ++walls;
        // "Not in Animals" in light red in the strip under the field.
        reasons += countNear(picture, 60, 482, 480, 514, {0xFF, 0x8A, 0x80}, 45) > 250 ? 1 : 0;
        // Dark letters of the answer in the field, the last mark a thin bar: the caret.
        const bool typed = countNear(picture, 70, 400, 470, 470, {0x20, 0x24, 0x30}, 60) > 300;
        carets += typed && endsInCaret(picture, 70, 405, 470, 465) ? 1 : 0;
    }
    EXPECT_GE(walls, 3) << "the player was not at the wall:\n" << log;
    EXPECT_GE(reasons, 1) << "no rejection reason under the field";
    EXPECT_GE(carets, 1) << "no caret after the typed answer";
    std::filesystem::remove_all(folder);
}

TEST(GameWindow, ALandscapeWindowShowsTheWholeStartScreenInsideIt) {
    if (!hasXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-window-wide-" + std::to_string(getpid()));
    const std::filesystem::path shot = folder / "wide.png";
    const std::string log = runGame("960x540", "--frames 120 --screenshot " + shot.string(), folder);
    const Picture picture = load(shot);
    ASSERT_FALSE(picture.rgba.empty()) << log;
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 540);
    const Rgb startGreen{0x29, 0x9E, 0x59};
    // The start button whole in the lower middle, none of it at the window's edges.
    EXPECT_GT(countNear(picture, 300, 400, 660, 540, startGreen, 30), 6000) << "no start button";
    EXPECT_EQ(countNear(picture, 0, 536, 960, 540, startGreen, 30), 0)
        << "the start button runs off the bottom";
    // The gear and the two skin arrows inside the window.
    EXPECT_GT(countNear(picture, 0, 420, 200, 540, {0x21, 0x26, 0x38}, 30), 300) << "no gear";
    EXPECT_GT(countNear(picture, 0, 200, 300, 400, {0x33, 0x73, 0xD9}, 40), 800) << "no left arrow";
    EXPECT_GT(countNear(picture, 660, 200, 960, 400, {0x33, 0x73, 0xD9}, 40), 800) << "no right arrow";
    std::filesystem::remove_all(folder);
}

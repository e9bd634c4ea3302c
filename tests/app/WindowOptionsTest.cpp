/*
 * Covers the command-line options for screenshots, frame stats and window size, and the shape and
 * place a window opens with. The option tests hand texts to ScreenshotRequest::parse or whole
 * argument lists to parseLaunchOptions and look at the result. The geometry tests go through
 * rememberGeometry and openingGeometry, and clear PlayerPrefs before and after, so that a window
 * remembered in one case cannot decide the next.
 */
#include "engine/storage/PlayerPrefs.h"
#include "src/app/LaunchOptions.h"
#include "src/app/WindowLaunch.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lanes;

namespace {

// Takes the arguments by value because argv needs pointers to writable characters.
ParsedLaunch parse(std::vector<std::string> arguments) {
    // A program's own name takes argv[0], so the given arguments start at argv[1]. It goes in
    // before the pointers are gathered, since an insert can move the strings and leave earlier
    // pointers dangling.
    arguments.insert(arguments.begin(), "letterlanes");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    return parseLaunchOptions(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(WindowOptions, AScreenshotIsAFileAtTheEndOrSecondsAndAFile) {
    struct Case {
        const char* text;
        bool valid;
        std::optional<double> seconds;
        const char* file;
    };
    // Only the first colon separates, so "0:/tmp/a:b.png" keeps the second one in its file name.
    // What stands before it must be a finite number from 0 up with nothing around it: "3s", a
    // leading blank, and 1e999, which is too large for a double, are refused.
    const Case cases[] = {
        {"start.png", true, std::nullopt, "start.png"},
        {"12.5:wall.png", true, 12.5, "wall.png"},
        {"0:/tmp/a:b.png", true, 0.0, "/tmp/a:b.png"},
        {"-1:early.png", false, std::nullopt, ""},
        {"soon:x.png", false, std::nullopt, ""},
        {"3s:x.png", false, std::nullopt, ""},
        {"4:", false, std::nullopt, ""},
        {"inf:never.png", false, std::nullopt, ""},
        {"nan:never.png", false, std::nullopt, ""},
        {"1e999:never.png", false, std::nullopt, ""},
        {" 2:blank.png", false, std::nullopt, ""},
        {"", false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto request = ScreenshotRequest::parse(c.text);
        // A mismatch here ends the whole test and leaves later rows unchecked, while the two
        // checks below let the loop go on.
        ASSERT_EQ(request.has_value(), c.valid) << c.text;
        if (request) {
            EXPECT_EQ(request->atSeconds, c.seconds) << c.text;
            EXPECT_EQ(request->file, c.file) << c.text;
        }
    }
}

TEST(WindowOptions, ScreenshotsRepeatInOrderBesideFrameStatsAndAWindowSize) {
    // Each --screenshot takes the argument after it as its value. The second has no seconds, so
    // both forms are mixed in one launch.
    const ParsedLaunch launch = parse({"--screenshot", "2:a.png", "--screenshot", "b.png", "--frame-stats",
                                       "--window-size", "1280x720", "--quit-after-screenshots"});
    ASSERT_FALSE(launch.exitCode);
    // Asserted before the list is indexed below.
    ASSERT_EQ(launch.options.screenshots.size(), 2u);
    EXPECT_EQ(launch.options.screenshots[0].atSeconds, 2.0);
    EXPECT_EQ(launch.options.screenshots[1].file, "b.png");
    EXPECT_TRUE(launch.options.frameStats);
    EXPECT_TRUE(launch.options.quitAfterScreenshots);
    EXPECT_EQ(launch.options.windowSize, std::make_pair(1280, 720));
}

TEST(WindowOptions, ABadScreenshotOrWindowSizeEndsTheRunWithAnError) {
    // A size needs two positive whole numbers with one x between them; 99999999999 is well formed
    // but too large for an int. In each list arguments[1] is the bad value, which is why the
    // messages print it.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--screenshot", "later:x.png"},
                                               {"--window-size", "1280"},
                                               {"--window-size", "0x720"},
                                               {"--window-size", "1280x"},
                                               {"--window-size", "x720"},
                                               {"--window-size", "+1280x720"},
                                               {"--window-size", "1280x720x2"},
                                               {"--window-size", "99999999999x720"}}) {
        const ParsedLaunch launch = parse(arguments);
        // Stops before the empty optional would be dereferenced in the next check.
        ASSERT_TRUE(launch.exitCode) << arguments[1];
        EXPECT_NE(*launch.exitCode, 0) << arguments[1];
    }
}

TEST(WindowOptions, AFirstStartOpensALandscapeWindowAndLaterStartsTheOneThePlayerLeft) {
    // Without this, a window remembered earlier would make the first opening below a later one.
    engine::PlayerPrefs::deleteAll();
    const LaunchOptions noSize;
    const engine::WindowGeometry first = WindowLaunch::openingGeometry(noSize);
    EXPECT_EQ(first.width, WindowLaunch::DESKTOP_WIDTH);
    EXPECT_EQ(first.height, WindowLaunch::DESKTOP_HEIGHT);
    EXPECT_GT(first.width, first.height) << "a desktop window is landscape";
    EXPECT_FALSE(first.x.has_value()) << "the desktop places a first window";
    EXPECT_FALSE(first.fullScreen);

    // The player made it tall and narrow, moved it and closed the game.
    WindowLaunch::rememberGeometry({.width = 600, .height = 1000, .x = 40, .y = 30, .fullScreen = false});
    // The same empty options as before now give the stored shape, so a portrait window is kept
    // once the player has chosen it.
    const engine::WindowGeometry later = WindowLaunch::openingGeometry(noSize);
    EXPECT_EQ(later.width, 600);
    EXPECT_EQ(later.height, 1000);
    EXPECT_EQ(later.x, 40);
    EXPECT_EQ(later.y, 30);

    // The 600 by 1000 window at 40, 30 is still remembered at this point, so the requested size
    // has to win over it.
    LaunchOptions sized;
    sized.windowSize = std::make_pair(960, 540);
    const engine::WindowGeometry asked = WindowLaunch::openingGeometry(sized);
    EXPECT_EQ(asked.width, 960);
    EXPECT_EQ(asked.height, 540);
    EXPECT_FALSE(asked.x.has_value()) << "a size asked for one run ignores the remembered place";
    engine::PlayerPrefs::deleteAll();
}

TEST(WindowOptions, ARememberedWindowTooSmallToPlayInOpensAtTheFirstStartsSize) {
    struct Case {
        int width;
        int height;
        bool kept;
    };
    // 360 is the smallest side kept, for width and height alike. A window of 359 by 900 fails on
    // one side only, yet both sides are then replaced by the desktop size.
    const Case cases[] = {{1, 1, false},    {359, 900, false}, {900, 359, false},
                          {360, 360, true}, {640, 360, true},  {-5, 800, false}};
    for (const Case& shape : cases) {
        // Cleared for each row, so a size kept from the row before cannot pass for this row's
        // result.
        engine::PlayerPrefs::deleteAll();
        WindowLaunch::rememberGeometry({.width = shape.width, .height = shape.height, .fullScreen = false});
        const engine::WindowGeometry opened = WindowLaunch::openingGeometry(LaunchOptions{});
        EXPECT_EQ(opened.width, shape.kept ? shape.width : WindowLaunch::DESKTOP_WIDTH)
            << shape.width << " x " << shape.height;
        EXPECT_EQ(opened.height, shape.kept ? shape.height : WindowLaunch::DESKTOP_HEIGHT)
            << shape.width << " x " << shape.height;
    }
    engine::PlayerPrefs::deleteAll();
}

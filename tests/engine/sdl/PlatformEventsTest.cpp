/*
 * Feeds made-up SDL events to the platform and checks what reaches the game's input, the console,
 * the screen size, the timed screenshots and the frame counts. Events go straight into
 * handleEvent(), and input is read after Input::beginFrame(), which turns what has arrived into
 * the state of a frame. The platform, clock, log and quit request are shared between tests, so a
 * test that changes them puts them back or clears what an earlier one left.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/engine/sdl/WindowFixture.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace engine;
using namespace engine::testing;

namespace {

class PlatformEventsTest : public WindowFixture {
protected:
    // The executor set by a test may hold a reference to that test's locals, so it is dropped here
    // before another test can run a line through it.
    void TearDown() override {
        platform->console().setOpen(false);
        platform->setConsoleExecutor(nullptr);
        WindowFixture::TearDown();
    }

    static void mouseButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        platform->handleEvent(event);
    }
    static void key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat ? 1 : 0;
        platform->handleEvent(event);
    }
    static void typed(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the buffer holds; the event starts zeroed, so the text
        // stays terminated. Longer text is cut.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        platform->handleEvent(event);
    }
};

} // namespace

TEST_F(PlatformEventsTest, TheMouseButtonIsFingerZeroAtTheFlippedWindowPoint) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // SDL counts y from the top and Input from the bottom: on a window 960 high, 20 becomes 960 -
    // 1 - 20 = 939.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(10, Screen::height() - 1 - 20));

    mouseButton(SDL_MOUSEBUTTONUP, 12, 20);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(PlatformEventsTest, KeysAndTypedTextReachInputAndHeldBackspaceRepeats) {
    typed("pear");
    key(SDL_KEYDOWN, SDLK_RETURN);
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "pear");
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Return));

    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, /*repeat=*/true);
    int presses = 0;
    // getKeyDown answers yes or no for a frame, so two presses that arrive together can count as
    // two only if they are spread over separate frames. Four frames leave room for that, and for a
    // surplus press to show.
    for (int frame = 0; frame < 4; ++frame) {
        Input::beginFrame();
        presses += Input::getKeyDown(KeyCode::Backspace) ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
}

TEST_F(PlatformEventsTest, TheBackquoteOpensTheConsoleWhichThenTakesTheKeyboard) {
    std::vector<std::string> ran;
    platform->setConsoleExecutor([&ran](const std::string& line) {
        ran.push_back(line);
        return "ran " + line;
    });
    key(SDL_KEYDOWN, SDLK_BACKQUOTE);
    // SDL sends the key's character as text after the key press. The console must swallow it, or
    // the line run below would be "`x" instead of "x".
    typed("`");
    ASSERT_TRUE(platform->console().isOpen());
    typed("x");
    key(SDL_KEYDOWN, SDLK_RETURN);
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "") << "the game hears nothing while the console is open";
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Return));

    platform->console().submit("help");
    EXPECT_TRUE(ran.empty()) << "a line runs between frames, not while the frame is drawn";
    platform->console().runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"x", "help"}))
        << "the typed line and the submitted one, in order";
    const auto& lines = platform->console().lines();
    ASSERT_GE(lines.size(), 4u);
    // Both lines are echoed when they are entered and run later, so the echoes come before the two
    // answers. Comparing the last four leaves room for lines the console already held.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"> x", "> help", "ran x", "ran help"}));
    platform->present(); // the overlay draws over a frame

    key(SDL_KEYDOWN, SDLK_F1);
    EXPECT_FALSE(platform->console().isOpen());
    typed("a");
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "a");
}

TEST_F(PlatformEventsTest, ResizingTheWindowResizesTheScreenAndWhatIsDrawn) {
    SDL_Window* window = platform->nativeWindow();
    SDL_SetWindowSize(window, 400, 700);
    // The new size reaches Screen when the window's events are pumped, so this call has to come
    // before the checks.
    platform->pumpEvents();
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 700);
    makeCamera({0, 0, -5}, {0, 0, 1, 1});
    const Picture picture = capture();
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 700);
    EXPECT_TRUE(near(picture.at(399, 699), {0, 0, 1, 1})) << "the camera fills the whole new window";

    // The window is shared with later tests, whose pixel positions count on the default size.
    SDL_SetWindowSize(window, Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    platform->pumpEvents();
    EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
}

TEST_F(PlatformEventsTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(platform->nativeWindow());
    platform->handleEvent(event);
    EXPECT_FALSE(platform->pumpEvents());
}

TEST_F(PlatformEventsTest, F11AndAltEnterSwitchFullScreenWithoutReachingTheGame) {
    ASSERT_FALSE(platform->isFullScreen());
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    EXPECT_TRUE(platform->isFullScreen());

    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    // The modifier is set by hand because the event doesn't come from a real keyboard. Full screen
    // is already on from F11, so this press must turn it off again.
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    platform->handleEvent(altEnter);
    EXPECT_FALSE(platform->isFullScreen());
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Return)) << "Alt+Enter is the window's, not the answer field's";
    platform->pumpEvents();
    EXPECT_EQ(Screen::width(), platform->width());
}

TEST_F(PlatformEventsTest, ATimedScreenshotIsSavedByTheFirstFrameDrawnAtOrAfterItsTime) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-timed-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    makeCamera({0, 0, -5}, {0, 0, 1, 1});
    platform->scheduleScreenshot(Time::unscaledTime() + 1000, folder / "later.png");
    platform->scheduleScreenshot(0, folder / "now.png");
    platform->present();
    EXPECT_TRUE(std::filesystem::exists(folder / "now.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "later.png"));
    EXPECT_EQ(platform->pendingScreenshots(), 1u);
    std::filesystem::remove_all(folder);
    // The folder was removed just above, so saving has to fail although the picture is due. A
    // failed one is dropped and not tried again: the count stays at one, the picture set 1000
    // seconds ahead.
    platform->scheduleScreenshot(-1, folder / "missing-folder" / "x.png");
    std::string logged;
    Log::setSink([&logged](const LogEntry& entry) { logged += entry.text; });
    platform->present();
    // The sink refers to the local string, so it must be taken off before the test ends.
    Log::setSink(nullptr);
    EXPECT_NE(logged.find("x.png"), std::string::npos) << "a failed picture is reported";
    EXPECT_EQ(platform->pendingScreenshots(), 1u);
    std::filesystem::remove_all(folder);
}

TEST_F(PlatformEventsTest, ARunForPicturesEndsOnceItsLastTimedScreenshotIsTaken) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterlanes-quit-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    makeCamera();
    // Clears pictures left waiting by an earlier test, such as one set far ahead, which would hold
    // back the quit request.
    platform->cancelTimedScreenshots();
    platform->scheduleScreenshot(0, folder / "first.png");
    platform->scheduleScreenshot(Time::unscaledTime() + 0.1, folder / "last.png");
    platform->quitAfterTimedScreenshots();
    platform->present();
    EXPECT_TRUE(std::filesystem::exists(folder / "first.png"));
    EXPECT_FALSE(Application::isQuitRequested()) << "a picture is still to come";
    // Moves the clock on by 0.2 s without waiting, past the 0.1 s at which the last picture is
    // due.
    Time::beginFrame(0.2f);
    platform->present();
    EXPECT_TRUE(std::filesystem::exists(folder / "last.png"));
    EXPECT_TRUE(Application::isQuitRequested());
    // The request outlives the test, so it is cleared for whatever runs next.
    Application::resetQuitRequest();
    std::filesystem::remove_all(folder);
}

TEST_F(PlatformEventsTest, FramesAreCountedFromOneFrameStartToTheNextWithoutThePacingSleep) {
    const std::size_t before = platform->frameStats().frameCount();
    for (int i = 0; i < 3; ++i) {
        platform->pumpEvents();
        platform->present();
    }
    platform->pumpEvents();
    // A frame is counted when the next one starts. With no frames counted before, the first of the
    // four pumps has nothing to close and three are added; otherwise it closes a frame begun
    // earlier, so a count of 10 becomes 14.
    EXPECT_EQ(platform->frameStats().frameCount(), before + 3 + (before == 0 ? 0 : 1));
    EXPECT_GT(platform->frameStats().framesPerSecond(), 0);
    const FrameStats finished = platform->finishedFrameStats();
    EXPECT_NE(finished.summary().find("peak memory"), std::string::npos);
}

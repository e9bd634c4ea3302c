/*
 * Drives the developer console through a real event queue: keys and text are pushed as SDL events,
 * and one frame() then pumps them all and draws. The fixture opens the console with an executor
 * that records each line it is given and a completer with three fixed names. The tests then look
 * at the editor's text, the recorded lines and the log entries. Since events wait in the queue
 * until frame(), their order within a burst is part of what is tested.
 */
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/engine/sdl/WindowFixture.h"

#include <SDL.h>
#include <cstring>

using namespace engine;
using namespace engine::testing;

namespace {

class ConsoleOverlayTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The lambda captures this test object, so TearDown has to take the executor away before
        // the object is destroyed.
        console().setExecutor([this](const std::string& line) {
            ran.push_back(line);
            return std::string();
        });
        console().setCompleter([] {
            return std::vector<std::string>{"help", "skipWall", "skipToFirstWall"};
        });
        // Closing the console keeps the unfinished line, so text from an earlier test could still
        // be there.
        console().editor().clear();
        console().setOpen(true);
    }
    void TearDown() override {
        console().setOpen(false);
        platform->setConsoleExecutor(nullptr);
        console().setCompleter(nullptr);
        // The base goes last, as the calls above still need the platform.
        WindowFixture::TearDown();
    }

    static ConsoleOverlay& console() { return platform->console(); }

    // A key pressed and released, both events queued before the frame that reads them.
    static void key(SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = code;
            SDL_PushEvent(&event);
        }
    }
    static void typed(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is left alone, so the text stays terminated.
        // Anything longer than the buffer is cut, so keep test strings short.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    // One frame of the window: its events, the lines entered, a drawing.
    static void frame() {
        platform->pumpEvents();
        platform->present();
    }

    std::vector<std::string> ran;
};

} // namespace

TEST_F(ConsoleOverlayTest, EveryKeyOfABurstWithinOneFrameReachesTheLine) {
    for (const char* letter : {"g", "i", "v", "e", "D", "i", "a", "m", "o", "n", "d", "s", " ", "1", "2"}) {
        typed(letter);
    }
    frame();
    EXPECT_EQ(console().editor().text(), "giveDiamonds 12");

    typed("34567890123456789012345");
    // The line now ends in 25 digits. Twenty Backspaces leave 12345, and the 7 typed next makes
    // 123457, which comes out right only if no key is lost or reordered.
    for (int i = 0; i < 20; ++i) {
        key(SDLK_BACKSPACE);
    }
    typed("7");
    key(SDLK_RETURN);
    frame();
    EXPECT_EQ(ran, std::vector<std::string>{"giveDiamonds 123457"}) << "twenty Backspaces and then Return";
    EXPECT_EQ(console().editor().text(), "");
    EXPECT_EQ(Input::inputString(), "") << "the game heard none of it";
}

TEST_F(ConsoleOverlayTest, UpRecallsEarlierLinesAndTabCompletesCommandNames) {
    typed("skipW");
    // Only skipWall begins with skipW, so Tab fills in the whole name.
    key(SDLK_TAB);
    key(SDLK_RETURN);
    typed("sk");
    key(SDLK_TAB);
    frame();
    EXPECT_EQ(ran, std::vector<std::string>{"skipWall"});
    EXPECT_EQ(console().editor().text(), "skip") << "two names share \"skip\"";
    // The candidates come out sorted, not in the order the completer returned them.
    EXPECT_EQ(console().lines().back(), "skipToFirstWall  skipWall") << "the candidates are listed";

    key(SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(console().isOpen());
    // The key event opens the console and its text event follows in the same burst, so that one
    // character must be dropped.
    key(SDLK_BACKQUOTE);
    typed("`");
    key(SDLK_UP);
    frame();
    EXPECT_EQ(console().editor().text(), "skipWall") << "the backquote that opened it is not typed";
    // Going down past the newest history line brings back the unfinished text, which also survived
    // closing and reopening.
    key(SDLK_DOWN);
    frame();
    EXPECT_EQ(console().editor().text(), "skip");
}

TEST_F(ConsoleOverlayTest, TheLogShowsEachLineAtItsLevelOnceAndKeepsLongLinesWhole) {
    console().setExecutor([](const std::string& line) {
        Log::warning("careful with " + line);
        Log::error("it failed");
        // What the console returns has been logged already; it shows once.
        return std::string("it failed");
    });
    // Far wider than a line on screen, yet it must stay one entry.
    const std::string longLine(400, 'x');
    Log::info(longLine);
    typed("doIt");
    key(SDLK_RETURN);
    frame();
    const std::vector<ConsoleOverlay::Line>& entries = console().entries();
    // Stops the test here if there are fewer, since end() - 4 would then be out of range.
    ASSERT_GE(entries.size(), 4u);
    // Counted from the end, so that earlier log lines don't matter: the long line, the typed
    // command, then the warning and the error.
    const auto last = entries.end() - 4;
    EXPECT_EQ(last[0].text, longLine);
    EXPECT_TRUE(last[1].typed);
    EXPECT_EQ(last[1].text, "doIt");
    EXPECT_EQ(last[2].level, LogLevel::Warning);
    EXPECT_EQ(last[2].text, "careful with doIt");
    EXPECT_EQ(last[3].level, LogLevel::Error);
    EXPECT_EQ(last[3].text, "it failed");
}

/*
 * Exercises a console's line editor on its own, with a fresh editor for each scenario. Text goes
 * in at a cursor kept as a byte offset, while movement and deletion go by whole characters.
 * Submitting empties the line and feeds the history, and completion extends only the command name.
 */
#include "engine/console/ConsoleLineEditor.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ConsoleLineEditor, EveryKeyOfABurstIsApplied) {
    ConsoleLineEditor editor;
    editor.insert("giveDiamonds 12345678901234567890");
    // The number has 20 digits, so 20 backspaces remove exactly that and leave the space; a lost
    // key would leave a digit behind.
    for (int i = 0; i < 20; ++i) {
        editor.backspace();
    }
    EXPECT_EQ(editor.text(), "giveDiamonds ");
    editor.insert("5");
    EXPECT_EQ(editor.submit(), "giveDiamonds 5");
    EXPECT_EQ(editor.text(), "");
}

TEST(ConsoleLineEditor, TheCursorMovesAndEditsByWholeCharacters) {
    ConsoleLineEditor editor;
    editor.insert("setStartLetter é");
    editor.backspace();
    EXPECT_EQ(editor.text(), "setStartLetter ");
    editor.insert("éa");
    editor.moveLeft();
    editor.moveLeft();
    // é is longer than one byte in UTF-8, yet two steps left pass both a and é and land at byte
    // 15, just after the space.
    EXPECT_EQ(editor.cursor(), std::string("setStartLetter ").size());
    editor.deleteForward();
    EXPECT_EQ(editor.text(), "setStartLetter a");
    editor.moveHome();
    editor.insert("\t\n");
    EXPECT_EQ(editor.text(), "setStartLetter a") << "control characters never enter the line";
    // At the start of the line both calls must do nothing, as must moveRight at its end, so b
    // lands after a.
    editor.moveLeft();
    editor.backspace();
    editor.moveEnd();
    editor.moveRight();
    editor.insert("b");
    EXPECT_EQ(editor.text(), "setStartLetter ab");
}

TEST(ConsoleLineEditor, UpAndDownWalkTheHistoryAndKeepTheLineBeingTyped) {
    ConsoleLineEditor editor;
    for (const char* line : {"help", "pauseAI", "pauseAI", "  ", "resumeAI"}) {
        editor.insert(line);
        editor.submit();
    }
    EXPECT_EQ(editor.history(), (std::vector<std::string>{"help", "pauseAI", "resumeAI"}))
        << "blank lines and repeats are not kept";
    editor.insert("skip");
    editor.historyUp();
    EXPECT_EQ(editor.text(), "resumeAI");
    // From resumeAI these reach pauseAI, then help, then try to pass the oldest; that last step
    // must not be counted, or one step down would not give pauseAI.
    editor.historyUp();
    editor.historyUp();
    editor.historyUp();
    EXPECT_EQ(editor.text(), "help") << "the oldest entry stays";
    editor.historyDown();
    EXPECT_EQ(editor.text(), "pauseAI");
    editor.historyDown();
    editor.historyDown();
    EXPECT_EQ(editor.text(), "skip") << "past the newest the typed line comes back";
    editor.historyDown();
    EXPECT_EQ(editor.text(), "skip");
}

TEST(ConsoleLineEditor, TabCompletesTheCommandName) {
    const std::vector<std::string> names{"skipToFirstWall", "skipToFinishLine", "skipWall", "setStartLetter"};
    // A single match takes the name's own spelling plus a space. Several matches grow only to
    // their common prefix: skipToFirstWall and skipToFinishLine share skipToFi.
    const struct {
        const char* typed;
        const char* completed;
        std::size_t matches;
    } cases[] = {
        {"setS", "setStartLetter ", 1},
        {"SKIPW", "skipWall ", 1},
        {"skipTo", "skipToFi", 2},
        {"skip", "skip", 3},
        {"x", "x", 0},
        {"", "", 0},
    };
    for (const auto& [typed, completed, matches] : cases) {
        ConsoleLineEditor editor;
        editor.insert(typed);
        EXPECT_EQ(editor.complete(names).size(), matches) << typed;
        EXPECT_EQ(editor.text(), completed) << typed;
        EXPECT_EQ(editor.cursor(), editor.text().size()) << typed;
    }
    ConsoleLineEditor arguments;
    arguments.insert("setStartLetter s");
    EXPECT_TRUE(arguments.complete(names).empty()) << "arguments are not command names";
    EXPECT_EQ(arguments.text(), "setStartLetter s");
}

} // namespace
} // namespace engine

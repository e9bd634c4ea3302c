/*
 * Runs a table of script lines through ConsoleInput::splitCommands and compares the exact command
 * lists, covering trimming, dropped empty pieces and semicolons inside quotes.
 */
#include "src/app/ConsoleInput.h"

#include <gtest/gtest.h>

namespace lanes {
namespace {

TEST(ConsoleInput, ScriptsSplitAtSemicolonsOutsideQuotes) {
    const struct {
        const char* line;
        std::vector<std::string> commands;
    } cases[] = {
        {"help", {"help"}},
        {"giveDiamonds 5; skipToFirstWall", {"giveDiamonds 5", "skipToFirstWall"}},
        {"  ;; help ;  ", {"help"}},
        {"", {}},
        {R"(setBonusText "a;b"; pauseAI)", {R"(setBonusText "a;b")", "pauseAI"}},
        {R"(setBonusText "say \"hi;\""; pauseAI)", {R"(setBonusText "say \"hi;\"")", "pauseAI"}},
        // An open quote keeps the rest together, for the console to report.
        {R"(setBonusText "open; pauseAI)", {R"(setBonusText "open; pauseAI)"}},
    };
    // The streamed line names the failing row, and EXPECT_EQ lets the loop go on to the remaining
    // rows.
    for (const auto& [line, commands] : cases) {
        EXPECT_EQ(ConsoleInput::splitCommands(line), commands) << line;
    }
}

} // namespace
} // namespace lanes

/*
 * Checks a registry that turns typed lines into calls of named commands with typed arguments. The
 * fixture registers a handful of commands whose handlers copy their arguments into its members and
 * add a note to a shared list, so tests can see what ran, with which values and in what order. A
 * line is split into commands, and all of them are checked before the first one runs. Mistakes in
 * a typed line come back as a result with a message, whereas a faulty declaration throws when it
 * is added.
 */
#include "engine/console/CommandRegistry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A registry with a few commands shaped like the game's debug commands, recording what ran.
class CommandRegistryTest : public ::testing::Test {
protected:
    // The handlers capture this fixture and write to its members, which already exist when the
    // constructor's body runs. Each test gets a new fixture, so the registry and the recorded
    // values start afresh.
    CommandRegistryTest() {
        registry.add("giveDiamonds", "Give x amount of diamonds",
                     {CommandParameter::integer("addDiamondsAmount")}, [this](const CommandArguments& args) {
                         // Arguments are looked up by the declared name, so the name here must
                         // match the one in the parameter list.
                         ran.push_back("giveDiamonds " + std::to_string(args.getInt("addDiamondsAmount")));
                     });
        // The last parameter has a default and may be left out; the two numbers before it are
        // required.
        registry.add("checkPossibleCategories", "Check Possible Categories",
                     {CommandParameter::real("minCompletionRate"),
                      CommandParameter::real("maxCompletionRate"),
                      CommandParameter::boolean("simple", false)},
                     [this](const CommandArguments& args) {
                         min = args.getReal("minCompletionRate");
                         max = args.getReal("maxCompletionRate");
                         simple = args.getBool("simple");
                         ran.push_back("checkPossibleCategories");
                     });
        registry.add(
            "setStartLetterAndCategories", "Set the start letter (A-Z) and 4 category ids.",
            {CommandParameter::text("letter"), CommandParameter::list("categoryIds", ParameterKind::Integer)},
            [this](const CommandArguments& args) {
                // Each getter matches the kind its parameter was declared with: text for the
                // letter, and an integer list for the ids.
                letter = args.getText("letter");
                ids = args.getIntList("categoryIds");
                ran.push_back("setStartLetterAndCategories");
            });
        registry.add("setCategoriesManually", "Set the categories manually",
                     {CommandParameter::text("startLetter"), CommandParameter::list("categories")},
                     [this](const CommandArguments& args) {
                         letter = args.getText("startLetter");
                         // This list was declared without a kind and is read as text.
                         titles = args.getTextList("categories");
                         ran.push_back("setCategoriesManually");
                     });
        registry.add("pauseAI", "Pause AI players", {},
                     [this](const CommandArguments&) { ran.push_back("pauseAI"); });
    }

    CommandRegistry registry;
    std::vector<std::string> ran;
    // The starting values differ from what the tests expect to receive, so a handler that did not
    // run cannot pass for one that did.
    double min = -1;
    double max = -1;
    bool simple = true;
    std::string letter;
    std::vector<int> ids;
    std::vector<std::string> titles;
};

} // namespace

TEST_F(CommandRegistryTest, ParsesTypedParametersAndFillsDefaults) {
    EXPECT_TRUE(registry.execute("checkPossibleCategories 0 62.5").ok);
    EXPECT_DOUBLE_EQ(min, 0);
    EXPECT_DOUBLE_EQ(max, 62.5);
    // The flag starts out as true, so false can only have come from the declared default.
    EXPECT_FALSE(simple);

    EXPECT_TRUE(registry.execute("checkPossibleCategories 10 100 yes").ok);
    EXPECT_TRUE(simple);
    // A leading minus belongs to the number.
    EXPECT_TRUE(registry.execute("giveDiamonds -250").ok);
    EXPECT_EQ(ran.back(), "giveDiamonds -250");
}

TEST_F(CommandRegistryTest, ReadsEveryBooleanSpelling) {
    for (const auto& [word, expected] : std::vector<std::pair<std::string, bool>>{{"true", true},
                                                                                  {"FALSE", false},
                                                                                  {"1", true},
                                                                                  {"0", false},
                                                                                  {"yes", true},
                                                                                  {"No", false},
                                                                                  {"on", true},
                                                                                  {"off", false}}) {
        // The flag is set to the opposite first; otherwise a word that was ignored could match the
        // value left by the previous round.
        simple = !expected;
        ASSERT_TRUE(registry.execute("checkPossibleCategories 0 1 " + word).ok) << word;
        EXPECT_EQ(simple, expected) << word;
    }
}

TEST_F(CommandRegistryTest, GivesTheRestOfTheLineToAListWithQuotedWordsKept) {
    // The first word fills the letter, and the list takes whatever is left, here four ids.
    EXPECT_TRUE(registry.execute("setStartLetterAndCategories A 1 2 7 11").ok);
    EXPECT_EQ(letter, "A");
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 7, 11}));

    // After the C++ escapes are resolved, the last word is typed as "say \"hi\"": quotes keep the
    // spaces together, and a backslash puts a quote inside a quoted word.
    EXPECT_TRUE(registry.execute("setCategoriesManually b Animals \"Fruit and veg\" \"say \\\"hi\\\"\"").ok);
    EXPECT_EQ(letter, "b");
    EXPECT_EQ(titles, (std::vector<std::string>{"Animals", "Fruit and veg", "say \"hi\""}));

    // A pair of quotes with nothing between them is still an argument, so the required letter is
    // present, and the list accepts having no words left.
    EXPECT_TRUE(registry.execute("setStartLetterAndCategories \"\"").ok);
    EXPECT_EQ(letter, "");
    EXPECT_TRUE(ids.empty());
}

TEST_F(CommandRegistryTest, MatchesCommandNamesRegardlessOfCase) {
    EXPECT_TRUE(registry.execute("PAUSEai").ok);
    EXPECT_TRUE(registry.execute("GiveDiamonds 3").ok);
    // The notes carry the spelling used in the handlers, whatever case was typed.
    EXPECT_EQ(ran, (std::vector<std::string>{"pauseAI", "giveDiamonds 3"}));
}

// One typed line and the complete text expected in reply.
struct UsageCase {
    std::string line;
    std::string message;
};

// Deriving from the fixture gives each case its own registry with the same commands.
class CommandUsageError : public CommandRegistryTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CommandUsageError, NamesTheParameterShowsTheUsageAndRunsNothing) {
    const CommandResult result = registry.execute(GetParam().line);
    EXPECT_FALSE(result.ok);
    // The whole text is compared, so the wording, the order of the parts and the line break before
    // the usage are all fixed by these cases.
    EXPECT_EQ(result.text, GetParam().message);
    EXPECT_TRUE(ran.empty());
}

// In a usage line angle brackets mark a required parameter and square brackets an optional one,
// with its default or with dots for a list. 99999999999 does not fit an int and is refused like a
// word. In the malformed bytes, \xc3 opens a two-byte character that the next byte, "(", cannot
// finish, so each bad byte becomes one U+FFFD and the bracket survives. A name of 100 letters is
// cut to 48 and its full size stated. An unclosed quote is reported for the line as a whole,
// without a usage.
INSTANTIATE_TEST_SUITE_P(
    CommandRegistry, CommandUsageError,
    ::testing::Values(
        UsageCase{"giveDiamonds abc",
                  "giveDiamonds: parameter 'addDiamondsAmount' expects an integer, got \"abc\"\n"
                  "usage: giveDiamonds <addDiamondsAmount:int>"},
        UsageCase{"giveDiamonds 2.5",
                  "giveDiamonds: parameter 'addDiamondsAmount' expects an integer, got \"2.5\"\n"
                  "usage: giveDiamonds <addDiamondsAmount:int>"},
        UsageCase{"giveDiamonds 99999999999",
                  "giveDiamonds: parameter 'addDiamondsAmount' expects an integer, got \"99999999999\"\n"
                  "usage: giveDiamonds <addDiamondsAmount:int>"},
        UsageCase{"giveDiamonds", "giveDiamonds: missing parameter 'addDiamondsAmount'\n"
                                  "usage: giveDiamonds <addDiamondsAmount:int>"},
        UsageCase{"giveDiamonds 1 2",
                  "giveDiamonds: unexpected argument \"2\" (giveDiamonds takes 1 parameter)\n"
                  "usage: giveDiamonds <addDiamondsAmount:int>"},
        UsageCase{"pauseAI now", "pauseAI: unexpected argument \"now\" (pauseAI takes 0 parameters)\n"
                                 "usage: pauseAI"},
        UsageCase{"checkPossibleCategories 0 1 maybe",
                  "checkPossibleCategories: parameter 'simple' expects a boolean (true/false, yes/no, "
                  "on/off, 1/0), "
                  "got \"maybe\"\n"
                  "usage: checkPossibleCategories <minCompletionRate:real> <maxCompletionRate:real> "
                  "[simple:bool=false]"},
        UsageCase{"checkPossibleCategories low 1",
                  "checkPossibleCategories: parameter 'minCompletionRate' expects a number, got \"low\"\n"
                  "usage: checkPossibleCategories <minCompletionRate:real> <maxCompletionRate:real> "
                  "[simple:bool=false]"},
        UsageCase{"setStartLetterAndCategories A 1 two",
                  "setStartLetterAndCategories: parameter 'categoryIds' expects integers, got \"two\"\n"
                  "usage: setStartLetterAndCategories <letter:text> [categoryIds:int...]"},
        UsageCase{"setDiamonds 5", "unknown command 'setDiamonds' (type 'help' to list the commands)"},
        // Typed text is quoted short and harmless: escapes for control characters (a terminal's
        // colour sequence here) and for characters that show nothing, U+FFFD for malformed bytes.
        UsageCase{"\x1b[2J\x1b[31mred",
                  "unknown command '\\x1B[2J\\x1B[31mred' (type 'help' to list the commands)"},
        UsageCase{"\u202Enimda\u200B",
                  "unknown command '\\u{202E}nimda\\u{200B}' (type 'help' to list the commands)"},
        UsageCase{"giveDiamonds \xff\xc3\x28",
                  "giveDiamonds: parameter 'addDiamondsAmount' expects an integer, got \"\uFFFD\uFFFD(\"\n"
                  "usage: giveDiamonds <addDiamondsAmount:int>"},
        UsageCase{std::string(100, 'a'), "unknown command '" + std::string(48, 'a') +
                                             "\u2026 (100 bytes in all)' (type 'help' to list the commands)"},
        UsageCase{"setCategoriesManually A \"Fruit",
                  "cannot read \"setCategoriesManually A \"Fruit\": a quote is "
                  "not closed"}),
    [](const ::testing::TestParamInfo<UsageCase>& testInfo) {
        // Test names allow only letters, digits and underscores, so cases are named by position,
        // starting at Case0, rather than by their typed line.
        return "Case" + std::to_string(testInfo.index);
    });

TEST_F(CommandRegistryTest, RunsSeveralCommandsInOrderButNoneWhenOneIsWrong) {
    // Semicolons separate commands, the empty stretch between two of them is skipped, and one
    // inside quotes is part of the word.
    EXPECT_TRUE(registry.execute("giveDiamonds 5; pauseAI ;; setCategoriesManually C \"a;b\"").ok);
    EXPECT_EQ(ran, (std::vector<std::string>{"giveDiamonds 5", "pauseAI", "setCategoriesManually"}));
    EXPECT_EQ(titles, std::vector<std::string>{"a;b"});

    ran.clear();
    // The first command is correct, yet it does not run because the two after it are wrong. Both
    // mistakes appear in the text, so checking does not stop at the first.
    const CommandResult result = registry.execute("giveDiamonds 5; giveDiamonds x; nosuch");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.text.find("parameter 'addDiamondsAmount' expects an integer, got \"x\""),
              std::string::npos);
    EXPECT_NE(result.text.find("unknown command 'nosuch'"), std::string::npos);
    EXPECT_TRUE(ran.empty());
}

TEST_F(CommandRegistryTest, HelpListsEveryCommandWithItsUsageAndDescription) {
    const CommandResult all = registry.execute("help");
    ASSERT_TRUE(all.ok);
    EXPECT_NE(all.text.find("giveDiamonds <addDiamondsAmount:int> - Give x amount of diamonds"),
              std::string::npos);
    EXPECT_NE(all.text.find("pauseAI - Pause AI players"), std::string::npos);
    // The listing is sorted by name and not by order of registration: checkPossibleCategories was
    // added second but comes first.
    EXPECT_LT(all.text.find("checkPossibleCategories"), all.text.find("giveDiamonds"));

    // With a name after it, help gives only that command's usage and description; the word help
    // itself may be typed in either case.
    const CommandResult one = registry.execute("HELP giveDiamonds");
    EXPECT_EQ(one.text, "usage: giveDiamonds <addDiamondsAmount:int>\nGive x amount of diamonds");
    EXPECT_TRUE(ran.empty());
}

TEST_F(CommandRegistryTest, RemovesCommandsByNameOrByOwner) {
    // Only the address of this variable matters: it serves as the key shared by the two commands,
    // and its value is not used.
    int owner = 0;
    registry.add(
        "toggleAutoCorrect", "Toggle auto-correct", {}, [](const CommandArguments&) {}, &owner);
    registry.add(
        "skipWall", "Skip the current wall", {}, [](const CommandArguments&) {}, &owner);
    registry.removeOwnedBy(&owner);
    EXPECT_FALSE(registry.contains("toggleAutoCorrect"));
    EXPECT_FALSE(registry.contains("skipWall"));
    // Commands added without an owner stay, and names are matched regardless of case here too, as
    // they are in remove.
    EXPECT_TRUE(registry.contains("pauseai"));
    EXPECT_TRUE(registry.remove("PauseAI"));
    EXPECT_FALSE(registry.execute("pauseAI").ok);
}

TEST_F(CommandRegistryTest, LetsAHandlerUnregisterItselfWhileRunning) {
    // The handler goes on using its captured pointer after removing its own entry, so the registry
    // must keep the callable alive until it returns. The rest of the line has to run as well, even
    // though the set of commands changed midway.
    registry.add("once", "Runs once", {}, [this](const CommandArguments&) {
        registry.remove("once");
        ran.push_back("once");
    });
    EXPECT_TRUE(registry.execute("once; pauseAI").ok);
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "pauseAI"}));
    EXPECT_FALSE(registry.contains("once"));
}

TEST(CommandRegistry, RefusesDeclarationsThatCouldNotBeParsed) {
    CommandRegistry registry;
    const auto none = [](const CommandArguments&) {};
    // A typed line is split at spaces, so a name containing one could never be matched.
    EXPECT_THROW(registry.add("two words", "", {}, none), std::invalid_argument);
    // The name help is taken by the built-in command.
    EXPECT_THROW(registry.add("help", "", {}, none), std::invalid_argument);
    // A list takes all the remaining words, so a parameter after it would never receive one.
    EXPECT_THROW(registry.add("c", "", {CommandParameter::list("ids"), CommandParameter::integer("n")}, none),
                 std::invalid_argument);
    // With an optional parameter ahead of a required one, a single typed word could be meant for
    // either.
    EXPECT_THROW(
        registry.add("c", "", {CommandParameter::boolean("b", true), CommandParameter::integer("n")}, none),
        std::invalid_argument);
    // Handlers fetch arguments by name, so two parameters with the same name could not be told
    // apart, even when their kinds differ.
    EXPECT_THROW(registry.add("c", "", {CommandParameter::integer("n"), CommandParameter::real("n")}, none),
                 std::invalid_argument);
}

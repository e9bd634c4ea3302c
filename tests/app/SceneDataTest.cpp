/*
 * Feeds JSON to ConfigFile and SceneData and checks either the values read or the text of the
 * ConfigError thrown. Refusals come at two stages: text that is not valid JSON fails while the
 * ConfigFile is being made, and a bad field fails later, when SceneData or get reads it. Tests
 * that need a file of their own write it under a shipped file's name, because the expected
 * messages contain that name. The first test reads the shipped files themselves, so editing those
 * can break it.
 */
#include "src/app/SceneData.h"

#include "src/app/ConfigFile.h"
#include "tests/progression/ProgressionFixture.h"

#include <fstream>
#include <string>

namespace lanes {
namespace {

class SceneDataTest : public testing::ProgressionFixture {
protected:
    // Replaces an earlier file of the same name, so a loop can reuse one name for its cases. An
    // error in loading leaves this method as an exception, so a test of broken JSON has to catch
    // it around write itself.
    ConfigFile write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(data.dir());
        const auto path = data.dir() / name;
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before loadPath opens it.
        std::ofstream(path) << json;
        return ConfigFile::loadPath(path);
    }

    // The message of the ConfigError that `read` throws, or empty.
    template <class Read> static std::string errorOf(Read read) {
        // Only ConfigError is caught. An exception of another type passes through and fails the
        // test instead of being taken for a message.
        try {
            read();
        } catch (const ConfigError& error) {
            return error.what();
        }
        // Empty means that nothing was thrown; searching it for an expected text then gives npos,
        // so a missing refusal fails the check.
        return {};
    }
};

TEST_F(SceneDataTest, TheShippedFilesHoldPlayableTournamentsLeaguesAndColours) {
    const auto tournament = SceneData::tournament(ConfigFile::loadPath(configFile("rounds.json")));
    // Asserted, not just expected, because front and back below are undefined on an empty list.
    ASSERT_EQ(tournament.rounds.size(), 5u);
    EXPECT_EQ(tournament.roundsB.size(), 7u);
    EXPECT_EQ(tournament.rounds.front().minPlayersRemaining, 985);
    EXPECT_EQ(tournament.rounds.back().playersAdvancing(), 1);

    const auto leagues = SceneData::leagues(ConfigFile::loadPath(configFile("leagues.json")));
    ASSERT_EQ(leagues.size(), 5u);
    EXPECT_EQ(leagues[2].title, "Silver");
    EXPECT_EQ(leagues[2].levelTheme, LevelTheme::SwampLevel);
    EXPECT_EQ(leagues[4].maxCompletionRate, 70);

    const auto game = SceneData::game(ConfigFile::loadPath(configFile("game.json")));
    // A lower bound, so colours can be added to game.json without touching this test.
    EXPECT_GE(game.playerColors.size(), 7u);
    EXPECT_EQ(game.questionCount, 4);
    EXPECT_EQ(game.rewardedAdMultiplier, 3);
}

TEST_F(SceneDataTest, MalformedEntriesAreReportedWithTheFileAndTheField) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // Each case breaks one rule: 6 players exceed the limit of 5, 4 players less 4 eliminated
    // leave nobody to advance, and the last has a sound round but a colour given as a word.
    const std::vector<Case> cases = {
        {R"({"rounds": [{"minPlayersRemaining": 5, "maxPlayersRemaining": 9, "playersInRound": 6,
             "playersEliminated": 1}], "roundsB": [], "banner": {}})",
         "rounds.json: field 'rounds[0].playersInRound' must be 2 to 5"},
        {R"({"rounds": [{"minPlayersRemaining": 5, "maxPlayersRemaining": 9, "playersInRound": 4,
             "playersEliminated": 4}], "roundsB": [], "banner": {}})",
         "rounds.json: field 'rounds[0].playersEliminated' must leave at least one advancing place"},
        {R"({"rounds": [{"minPlayersRemaining": 5, "maxPlayersRemaining": 9, "playersInRound": 4,
             "playersEliminated": 1}], "roundsB": [], "banner": {"backgroundColor": "blue"}})",
         "rounds.json: field 'banner.backgroundColor' must be a colour"},
    };
    for (const auto& c : cases) {
        const auto file = write("rounds.json", c.json);
        // Searched for instead of compared, as the message may hold more than this part. The file
        // was loaded outside errorOf, so only the reading of fields can supply the error.
        EXPECT_NE(errorOf([&] { SceneData::tournament(file); }).find(c.expected), std::string::npos)
            << c.expected;
    }
    const auto leagues = write("leagues.json", R"({"leagues": [{"title": "Moon", "icon": "moon",
        "levelTheme": "Space", "minCompletionRate": 0, "maxCompletionRate": 50}]})");
    EXPECT_NE(
        errorOf([&] { SceneData::leagues(leagues); }).find("leagues.json: field 'leagues[0].levelTheme'"),
        std::string::npos);
    const auto game = write("game.json", R"({"playerColors": ["#000000"], "questionCount": 4,
        "rewardedAdMultiplier": 3, "countdown": {}})");
    EXPECT_NE(errorOf([&] { SceneData::game(game); }).find("'playerColors' must hold at least five colours"),
              std::string::npos);
}

// Texts the fuzzing of the loaders found: each is refused with the file's name, never an exception
// of the JSON library's own.
TEST_F(SceneDataTest, TextsThatAreNoUsableJsonAreRefusedNamingTheFile) {
    // The second text follows JSON's grammar, but 1e400 is beyond the largest double, about
    // 1.8e308, so it is refused in parsing.
    const std::string texts[] = {
        R"({"rounds": [{"minPlayersRemaining": 98577777.777e0199254007551}]})", // a number beyond any type
        R"({"rounds": [1e400]})",
        "{\"rounds\": [", // cut short
        "\xFF\xFE{}",     // not UTF-8
    };
    for (const std::string& text : texts) {
        std::string message;
        // No field is read here: loading alone has to throw, or message stays empty and the check
        // fails. The same text then goes through fromText, which takes the name as an argument
        // instead of from a path.
        try {
            write("rounds.json", text);
        } catch (const ConfigError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find("rounds.json: not valid JSON"), std::string::npos) << text;
        EXPECT_NE(errorOf([&] { ConfigFile::fromText("rounds.json", text); }).find("rounds.json"),
                  std::string::npos)
            << text;
    }
}

// Numbers too large for the field's type (found by fuzzing): refused, never converted with a cast.
TEST_F(SceneDataTest, NumbersBeyondTheFieldsTypeAreRefusedAsOutOfRange) {
    // Ends right before the value of playersInRound, so each number can be pasted in as text, even
    // one that no integer type holds.
    const std::string rounds =
        R"({"rounds": [{"minPlayersRemaining": 5, "maxPlayersRemaining": 9, "playersInRound": )";
    const std::string tail = R"(, "playersEliminated": 1}], "roundsB": [], "banner": {}})";
    // 2147483648 and -2147483649 lie one step outside a signed 32-bit integer. Each number here
    // fits a double or a 64-bit integer, so the file loads and the refusal has to come from
    // reading the field, ahead of the check for 2 to 5 players.
    for (const char* number : {"2.22222e+28", "2147483648", "-2147483649", "18446744073709551615", "1e308"}) {
        const auto file = write("rounds.json", rounds + number + tail);
        EXPECT_NE(
            errorOf([&] { SceneData::tournament(file); }).find("'rounds[0].playersInRound' is out of range"),
            std::string::npos)
            << number;
    }
    // 1e300 is a valid double but far above the largest float, about 3.4e38.
    const auto curve = write("rounds.json", rounds + "4" + R"(, "playersEliminated": 1}], "roundsB": [],
        "banner": {"backgroundColor": "#000000", "bandColor": "#FFFFFF", "fadeInCurve": [{"time": 1e300, "value": 0, "inTangent": 0, "outTangent": 0}]}})");
    EXPECT_NE(errorOf([&] { SceneData::tournament(curve); }).find("is out of range"), std::string::npos);
    // A whole number that does not fit a 64-bit integer type but is a fine float.
    const auto large = write("rounds.json", rounds + "4" + R"(, "playersEliminated": 1}], "roundsB": [],
        "banner": {"backgroundColor": "#000000", "bandColor": "#FFFFFF",
                   "fadeInCurve": [{"time": 18446744073709551615, "value": 0, "inTangent": 0, "outTangent": 0}]}})");
    EXPECT_EQ(errorOf([&] { SceneData::tournament(large); }), "");
    // Lists of numbers are checked element by element (the onboarding levels' category ids).
    const ConfigFile ids = ConfigFile::fromText("onboarding.json", R"({"categoryIds": [1, 1.07778e+102]})");
    // The first element is fine, so this passes only if the later elements are checked too.
    EXPECT_NE(errorOf([&] {
                  ids.get<std::vector<std::int32_t>>(ids.root(), "categoryIds");
              }).find("'categoryIds' is out of range"),
              std::string::npos);
    // 2147483647 is the largest value of the element type and must still be accepted.
    const ConfigFile fine = ConfigFile::fromText("onboarding.json", R"({"categoryIds": [1, 2, 2147483647]})");
    EXPECT_EQ(fine.get<std::vector<std::int32_t>>(fine.root(), "categoryIds"),
              (std::vector<std::int32_t>{1, 2, 2147483647}));
}

} // namespace
} // namespace lanes

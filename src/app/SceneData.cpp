/*
 * Turns parsed JSON configuration into the game's typed records and checks ranges as it goes. The
 * public loaders tournament(), leagues(), onBoarding() and game() start at the file's root and
 * hand the nested parts to shared readers for colours, curves, themes, rounds and levels. Nothing
 * is kept between calls: the data comes in through the ConfigFile and leaves as the return value.
 * The checks lean on file.fail() not returning, so one bad entry ends the whole load instead of
 * being skipped.
 */
#include "src/app/SceneData.h"

#include "src/app/ConfigFile.h"

#include <array>
#include <fmt/format.h>
#include <string>

namespace lanes {

namespace {

// The position in this array is the LevelTheme value, because levelTheme() casts the index it
// finds. The order must therefore match the enum, and a new theme needs its name at the matching
// place. The error text in levelTheme() repeats the names and has to be kept in step.
constexpr std::array<std::string_view, LEVEL_THEME_COUNT> THEME_NAMES = {
    "FlyingPlatforms", "WaterLevel", "SwampLevel", "LavaLevel", "SlimeLevel"};

// Gives messages the zero-based place of an entry: list "rounds" and index 2 become "rounds[2]".
std::string itemPath(std::string_view list, std::size_t index) {
    return fmt::format("{0}[{1}]", list, index);
}

} // namespace

engine::Color SceneData::color(const ConfigFile& file, const nlohmann::json& node, std::string_view field,
                               std::string_view where) {
    const auto text = file.get<std::string>(node, field, where);
    const auto parsed = engine::Color::fromHex(text);
    if (!parsed) {
        file.fail(where, field, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    // The dereference is valid only because fail() has already left the function when the text did
    // not parse.
    return *parsed;
}

engine::AnimationCurve SceneData::curve(const ConfigFile& file, const nlohmann::json& node,
                                        std::string_view field, std::string_view where) {
    const nlohmann::json& keys = file.array(node, field, where);
    if (keys.empty()) {
        file.fail(where, field, "must hold at least one key");
    }
    // The path prefix for messages about single keys: where "banner" and field "fadeInCurve" give
    // "banner.fadeInCurve", so the second key is reported as "banner.fadeInCurve[1]". With an
    // empty where the leading dot is left out.
    const std::string listPath = where.empty() ? std::string(field) : fmt::format("{0}.{1}", where, field);
    std::vector<engine::Keyframe> frames;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = itemPath(listPath, i);
        engine::Keyframe key;
        key.time = file.get<float>(keys[i], "time", at);
        key.value = file.get<float>(keys[i], "value", at);
        // Tangents are optional and default to 0, so a key needs no more than a time and a value.
        key.inTangent = file.getOr<float>(keys[i], "inTangent", 0, at);
        key.outTangent = file.getOr<float>(keys[i], "outTangent", 0, at);
        frames.push_back(key);
    }
    return engine::AnimationCurve(std::move(frames));
}

LevelTheme SceneData::levelTheme(const ConfigFile& file, const nlohmann::json& node, std::string_view field,
                                 std::string_view where) {
    const auto name = file.get<std::string>(node, field, where);
    for (std::size_t i = 0; i < THEME_NAMES.size(); ++i) {
        // The match is exact, including case: "WaterLevel" at index 1 becomes the theme with value
        // 1, while "waterlevel" falls through to the failure. No return follows that call, since
        // control must not come back from it.
        if (THEME_NAMES[i] == name) {
            return static_cast<LevelTheme>(i);
        }
    }
    file.fail(where, field,
              "must name a level theme (FlyingPlatforms, WaterLevel, SwampLevel, LavaLevel, SlimeLevel)");
}

// Keeps the rounds in file order and accepts an empty list; whether a list may be empty is for
// tournament() to decide.
std::vector<Round> SceneData::roundList(const ConfigFile& file, std::string_view field) {
    const nlohmann::json& list = file.array(file.root(), field);
    std::vector<Round> rounds;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = itemPath(field, i);
        Round round;
        round.minPlayersRemaining = file.get<int>(list[i], "minPlayersRemaining", at);
        round.maxPlayersRemaining = file.get<int>(list[i], "maxPlayersRemaining", at);
        round.playersInRound = file.get<int>(list[i], "playersInRound", at);
        round.playersEliminated = file.get<int>(list[i], "playersEliminated", at);
        // Equal bounds pass; only an inverted range, such as 10 to 5, is refused.
        if (round.minPlayersRemaining > round.maxPlayersRemaining) {
            file.fail(at, "minPlayersRemaining", "must not exceed maxPlayersRemaining");
        }
        // The player takes lane 1 or 2 and the running styles allow five racers.
        if (round.playersInRound < 2 || round.playersInRound > 5) {
            file.fail(at, "playersInRound", "must be 2 to 5");
        }
        // Eliminating nobody is allowed. The advancing count is asked of the round itself, so its
        // fields must be filled in before this check.
        if (round.playersEliminated < 0 || round.playersAdvancing() < 1) {
            file.fail(at, "playersEliminated", "must leave at least one advancing place");
        }
        rounds.push_back(round);
    }
    return rounds;
}

SceneData::Tournament SceneData::tournament(const ConfigFile& file) {
    Tournament tournament;
    tournament.rounds = roundList(file, "rounds");
    if (tournament.rounds.empty()) {
        file.fail("", "rounds", "must hold at least one round");
    }
    // Unlike "rounds", this list may be empty.
    tournament.roundsB = roundList(file, "roundsB");
    const nlohmann::json& banner = file.member(file.root(), "banner");
    tournament.backgroundColor = color(file, banner, "backgroundColor", "banner");
    tournament.bandColor = color(file, banner, "bandColor", "banner");
    tournament.fadeInCurve = curve(file, banner, "fadeInCurve", "banner");
    return tournament;
}

std::vector<LeagueInfo> SceneData::leagues(const ConfigFile& file) {
    const nlohmann::json& list = file.array(file.root(), "leagues");
    if (list.empty()) {
        file.fail("", "leagues", "must hold at least one league");
    }
    std::vector<LeagueInfo> leagues;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = itemPath("leagues", i);
        LeagueInfo league;
        league.title = file.get<std::string>(list[i], "title", at);
        league.icon = file.get<std::string>(list[i], "icon", at);
        league.iconSize = file.getOr<float>(list[i], "iconSize", 1, at);
        // The colour may be left out, and the league then keeps the default from LeagueInfo. One
        // that is present must parse.
        if (list[i].contains("iconColor")) {
            league.iconColor = color(file, list[i], "iconColor", at);
        }
        league.levelTheme = levelTheme(file, list[i], "levelTheme", at);
        league.minCompletionRate = file.get<float>(list[i], "minCompletionRate", at);
        league.maxCompletionRate = file.get<float>(list[i], "maxCompletionRate", at);
        // This range is inclusive of equal ends, as with the player bounds in roundList().
        if (league.minCompletionRate > league.maxCompletionRate) {
            file.fail(at, "minCompletionRate", "must not exceed maxCompletionRate");
        }
        leagues.push_back(std::move(league));
    }
    return leagues;
}

// Fills the database through a mutable pointer and returns it as a pointer to const, so holders
// can share it but not change it through that pointer.
std::shared_ptr<const OnBoardingLevelDatabase> SceneData::levelList(const ConfigFile& file,
                                                                    std::string_view field) {
    const nlohmann::json& list = file.array(file.root(), field);
    if (list.empty()) {
        file.fail("", field, "must hold at least one level");
    }
    auto database = std::make_shared<OnBoardingLevelDatabase>();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = itemPath(field, i);
        OnBoardingLevel level;
        level.categoryIds = file.get<std::vector<std::int32_t>>(list[i], "categoryIds", at);
        for (const auto& letter : file.get<std::vector<std::string>>(list[i], "startLetters", at)) {
            // size() counts bytes, so a letter that takes two bytes in UTF-8, such as "É", is
            // refused along with "AB" and an empty entry. That makes front() below the whole
            // letter.
            if (letter.size() != 1) {
                file.fail(at, "startLetters", "must hold single letters");
            }
            level.startLetters.push_back(letter.front());
        }
        if (level.categoryIds.empty()) {
            file.fail(at, "categoryIds", "must name at least one category");
        }
        if (level.startLetters.empty()) {
            file.fail(at, "startLetters", "must hold at least one letter");
        }
        database->levels.push_back(std::move(level));
    }
    return database;
}

SceneData::OnBoarding SceneData::onBoarding(const ConfigFile& file) {
    // Braced initialisation runs left to right, so a fault in the first list is reported before
    // the second is read. The order here must follow the fields of OnBoarding.
    return OnBoarding{levelList(file, "onBoardingLevelDatabase1"),
                      levelList(file, "onBoardingLevelDatabase2")};
}

SceneData::Game SceneData::game(const ConfigFile& file) {
    Game game;
    const nlohmann::json& colors = file.array(file.root(), "playerColors");
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The colours are bare strings in the array rather than named fields, so color(), which
        // looks up a field of a node, cannot read them.
        const auto text = colors[i].is_string() ? colors[i].get<std::string>() : std::string();
        const auto parsed = engine::Color::fromHex(text);
        if (!parsed) {
            file.fail("", itemPath("playerColors", i), "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        game.playerColors.push_back(*parsed);
    }
    // Five is a minimum, not an exact count: further colours are kept in file order. The cast
    // keeps the comparison between signed numbers.
    if (static_cast<int>(game.playerColors.size()) < MIN_PLAYER_COLORS) {
        file.fail("", "playerColors", "must hold at least five colours, one per lane");
    }
    game.questionCount = file.get<int>(file.root(), "questionCount");
    if (game.questionCount < 1) {
        file.fail("", "questionCount", "must be at least 1");
    }
    game.rewardedAdMultiplier = file.get<int>(file.root(), "rewardedAdMultiplier");
    const nlohmann::json& countdown = file.member(file.root(), "countdown");
    // Both curves are required, and curve() refuses one without keys.
    game.countdownNumberCurve = curve(file, countdown, "numberCurve", "countdown");
    game.countdownTextCurve = curve(file, countdown, "textCurve", "countdown");
    return game;
}

} // namespace lanes

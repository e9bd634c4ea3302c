#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "src/game/Round.h"
#include "src/progression/LeagueInfo.h"
#include "src/progression/OnBoardingLevelDatabase.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace lanes {

class ConfigFile;

// The game flow's scene data, read from assets/config the way an editor would have stored it on the
// scene objects: the tournaments, the leagues, the tutorial levels, the racer colours and counts, and
// the curves and colours of the banner and the countdown. Every reader throws ConfigError naming the
// file and the field when something is missing or malformed.
class SceneData {
public:
    // rounds.json
    struct Tournament {
        std::vector<Round> rounds;
        std::vector<Round> roundsB;
        engine::Color backgroundColor{0, 0, 1, 1};
        engine::Color bandColor{1, 1, 1, 1};
        engine::AnimationCurve fadeInCurve;
    };
    // onboarding.json
    struct OnBoarding {
        std::shared_ptr<const OnBoardingLevelDatabase> list1;
        std::shared_ptr<const OnBoardingLevelDatabase> list2;
    };
    // game.json
    struct Game {
        std::vector<engine::Color> playerColors;
        int questionCount = 4;
        int rewardedAdMultiplier = 3;
        engine::AnimationCurve countdownNumberCurve;
        engine::AnimationCurve countdownTextCurve;
    };

    // A race has at most five racers, each on a lane of its own colour.
    static constexpr int MIN_PLAYER_COLORS = 5;

    static Tournament tournament(const ConfigFile& file);
    static std::vector<LeagueInfo> leagues(const ConfigFile& file);
    static OnBoarding onBoarding(const ConfigFile& file);
    static Game game(const ConfigFile& file);

    // "#RRGGBB" or "#RRGGBBAA" at `field` of `node`.
    static engine::Color color(const ConfigFile& file, const nlohmann::json& node, std::string_view field,
                               std::string_view where = {});
    // A list of keys {"time", "value", "inTangent", "outTangent"} at `field` of `node`.
    static engine::AnimationCurve curve(const ConfigFile& file, const nlohmann::json& node,
                                        std::string_view field, std::string_view where = {});
    // The theme named `field` of `node` ("FlyingPlatforms", "WaterLevel" ...).
    static LevelTheme levelTheme(const ConfigFile& file, const nlohmann::json& node, std::string_view field,
                                 std::string_view where = {});

private:
    static std::vector<Round> roundList(const ConfigFile& file, std::string_view field);
    static std::shared_ptr<const OnBoardingLevelDatabase> levelList(const ConfigFile& file,
                                                                    std::string_view field);
};

} // namespace lanes

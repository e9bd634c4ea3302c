#pragma once

#include "engine/math/Color.h"
#include "src/progression/LevelTheme.h"

#include <fmt/format.h>
#include <string>

namespace lanes {

// One league of the start screen: its name and icon, the level theme its races are played in and
// the band of category completion rates (percent) that sets how hard its categories are.
struct LeagueInfo {
    std::string title;
    // Sprite name of the league icon.
    std::string icon;
    // Scale factor of the icon on the start screen.
    float iconSize = 1;
    // The icon's colour: the league's metal or stone, so each league's badge is its own.
    engine::Color iconColor = engine::Color::white();
    LevelTheme levelTheme = LevelTheme::FlyingPlatforms;
    float minCompletionRate = 0;
    float maxCompletionRate = 0;
};

// The league's name as the start screen shows it: "{0} League".
inline std::string leagueTitleText(const LeagueInfo& league) {
    return fmt::format("{0} League", league.title);
}

} // namespace lanes

#pragma once

#include "src/race/LevelTheme.h"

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
    LevelTheme levelTheme = LevelTheme::FlyingPlatforms;
    float minCompletionRate = 0;
    float maxCompletionRate = 0;
};

} // namespace lanes

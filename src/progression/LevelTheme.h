#pragma once

namespace lanes {

// The look of a league's races: flying platforms over the sky, or platforms over water, swamp, lava
// or slime. The values index the per-theme lists of the scene (sky materials, league data).
enum class LevelTheme : int {
    FlyingPlatforms = 0,
    WaterLevel = 1,
    SwampLevel = 2,
    LavaLevel = 3,
    SlimeLevel = 4,
};

// Number of themes; the length of every per-theme list.
inline constexpr int LEVEL_THEME_COUNT = 5;

} // namespace lanes

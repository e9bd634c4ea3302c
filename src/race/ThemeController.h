#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/progression/LevelTheme.h"

namespace lanes {

// Holds the level theme that the next race is built in and has the track builder dress the scene in
// it as soon as it changes.
class ThemeController : public engine::Component {
public:
    // The scene's theme controller, set when it wakes.
    static engine::Ref<ThemeController> instance;

    // Read by the track builder and the start screen; change it with setTheme.
    LevelTheme currentTheme = LevelTheme::FlyingPlatforms;

    // Makes `theme` current and applies it at once (sky, surface, tile spacing and tilt).
    void setTheme(LevelTheme theme);

    void awake() override;
};

} // namespace lanes

/*
 * Stores the chosen theme and has the level builder, if there is one, apply it.
 */
#include "src/race/ThemeController.h"

#include "src/race/LevelBuilder.h"

namespace lanes {

engine::Ref<ThemeController> ThemeController::instance;

void ThemeController::awake() {
    instance = this;
}

void ThemeController::setTheme(LevelTheme theme) {
    // Stored first, since setupTheme is passed no theme.
    currentTheme = theme;
    if (LevelBuilder::instance) {
        LevelBuilder::instance->setupTheme();
    }
}

} // namespace lanes

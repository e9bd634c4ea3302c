/*
 * Holds the one screen size and raises any non-positive dimension to 1, so dividing width by
 * height stays defined.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int screenWidth = Screen::DEFAULT_WIDTH;
int screenHeight = Screen::DEFAULT_HEIGHT;
} // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

void Screen::setSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

} // namespace engine

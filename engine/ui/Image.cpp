/*
 * Cuts a rectangle and its sprite picture into matching three-by-three grids, so that borders keep
 * their size while the middle stretches. Each axis gets four cut positions, and every cell pairs
 * the span between neighbouring cuts on the canvas with the same cell of the picture.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// The three spans of one axis: [start, start + low], the stretched middle, [end - high, end].
std::array<float, 4> cuts(float start, float length, float low, float high) {
    low = std::max(low, 0.0f);
    high = std::max(high, 0.0f);
    const float both = low + high;
    if (both > std::fabs(length) && both > 0) {
        // For a length of 20 with borders 30 and 10, shrink is 0.5: they become 15 and 5, and both
        // inner cuts land at start + 15.
        const float shrink = std::fabs(length) / both;
        low *= shrink;
        high *= shrink;
    }
    return {start, start + low, start + length - high, start + length};
}

} // namespace

std::vector<ImageSlice> Image::slices() const {
    return slice(rectTransform().rect(), border, spriteBorder);
}

std::vector<ImageSlice> Image::slice(const Rect& rect, Vec4 border, Vec4 spriteBorder) {
    const std::array<float, 4> xs = cuts(rect.x, rect.width, border.x, border.z);
    const std::array<float, 4> ys = cuts(rect.y, rect.height, border.y, border.w);
    const std::array<float, 4> us{0, std::clamp(spriteBorder.x, 0.0f, 1.0f),
                                  1 - std::clamp(spriteBorder.z, 0.0f, 1.0f), 1};
    const std::array<float, 4> vs{0, std::clamp(spriteBorder.y, 0.0f, 1.0f),
                                  1 - std::clamp(spriteBorder.w, 0.0f, 1.0f), 1};
    std::vector<ImageSlice> pieces;
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const Rect position{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // A zero border gives an empty row or column. With no borders at all, only the middle
            // piece remains and fills the rectangle.
            if (position.width <= 0 || position.height <= 0) {
                continue;
            }
            pieces.push_back(
                {position, {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}});
        }
    }
    return pieces;
}

} // namespace engine

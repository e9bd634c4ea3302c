/*
 * Builds a mip chain by shrinking each level from the one before it, starting at the given
 * picture, until both sides are one texel.
 */
#include "engine/sdl/MipChain.h"

#include <algorithm>
#include <stb/stb_image_resize.h>

namespace engine {

std::vector<MipChain::Level> MipChain::halvings(int width, int height, int channels,
                                                const std::vector<std::uint8_t>& pixels, bool wraps) {
    std::vector<Level> levels;
    const auto bytes = [channels](int w, int h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(channels);
    };
    // Too few bytes for the stated size would make the resize read past the end, so no levels are
    // made.
    if (width < 1 || height < 1 || channels < 1 || pixels.size() < bytes(width, height)) {
        return levels;
    }
    const std::vector<std::uint8_t>* source = &pixels;
    int sourceWidth = width;
    int sourceHeight = height;
    while (sourceWidth > 1 || sourceHeight > 1) {
        Level level;
        // Odd sides round down and neither falls below 1: 5 × 2 gives 2 × 1, then 1 × 1.
        level.width = std::max(sourceWidth / 2, 1);
        level.height = std::max(sourceHeight / 2, 1);
        level.pixels.resize(bytes(level.width, level.height));
        // A box filter halves exactly: each texel is the mean of the two by two it stands for.
        stbir_resize_uint8_generic(
            source->data(), sourceWidth, sourceHeight, 0, level.pixels.data(), level.width, level.height, 0,
            channels, channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0,
            wraps ? STBIR_EDGE_WRAP : STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
        levels.push_back(std::move(level));
        // Growing the vector can move earlier levels, so the pointer is taken anew after each push
        // and is read only before the next.
        source = &levels.back().pixels;
        sourceWidth = levels.back().width;
        sourceHeight = levels.back().height;
    }
    return levels;
}

} // namespace engine

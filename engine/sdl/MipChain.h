#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The smaller copies of a picture that keep it smooth when drawn much smaller than it is, each half
// the size of the one before down to one texel, made on the CPU. The driver's own generation draws
// into the texture, and a software renderer then pays for that texture again in every frame that
// samples it (about 1.5 ms a frame on llvmpipe for one 128 × 128 picture).
class MipChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    // Levels 1 and on of a `width` × `height` picture of `channels` bytes a texel (4: RGBA, alpha
    // weighting the colours; 1: coverage), row 0 first. `wraps` says whether the picture repeats
    // (its edges then blend with the opposite ones). Empty for a picture of one texel or none.
    static std::vector<Level> halvings(int width, int height, int channels,
                                       const std::vector<std::uint8_t>& pixels, bool wraps);
};

} // namespace engine

#pragma once

// Reading what a game window showed: its screenshots, loaded with stb_image and looked at by
// colour, loosely, so that another Mesa's rounding and smoothing pass.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <vector>

namespace lanes::testing {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

struct Rgb {
    int r, g, b;
};

// The picture saved at `shot`; an empty one when none was written.
inline Picture load(const std::filesystem::path& shot) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels != nullptr) {
        picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width * picture.height * 4));
        stbi_image_free(pixels);
    }
    return picture;
}

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline Rgb at(const Picture& picture, int x, int yFromTop) {
    const std::size_t i = static_cast<std::size_t>((yFromTop * picture.width + x) * 4);
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
}

inline bool near(const Rgb& p, const Rgb& colour, int tolerance) {
    return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
           std::abs(p.b - colour.b) <= tolerance;
}

// Pixels in [x0, x1) × [y0, y1) (y from the top) within `tolerance` per channel of `colour`.
inline int countNear(const Picture& picture, int x0, int y0, int x1, int y1, Rgb colour, int tolerance = 40) {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, picture.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, picture.width); ++x) {
            count += near(at(picture, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

inline bool hasXvfb() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

} // namespace lanes::testing

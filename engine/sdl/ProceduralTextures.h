#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Pixels of a picture: width × height RGBA texels, row 0 first.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The pictures the game's materials name ("checker", "water", "lava" …), drawn by code so that
// the game ships no image files. Each tiles seamlessly and is light, so the material's colour
// tints it.
class ProceduralTextures {
public:
    static constexpr int SIZE = 128;
    // The name of the soft round shadow blob (white, its opacity falling from the middle to the rim).
    static constexpr const char* SOFT_SHADOW = "soft shadow";

    // The picture of that name, or nothing for a name no picture is drawn for.
    static std::optional<TextureImage> generate(std::string_view name);

    static TextureImage checker(int squares);
    // Soft bands crossing each other, like ripples.
    static TextureImage ripples();
    // Cells with bright borders, like cooling lava crust.
    static TextureImage cells(std::uint32_t seed);
    // Smooth blotches of value noise.
    static TextureImage blotches(std::uint32_t seed);
    // A white disc, opaque in the middle and fading to clear at the rim and beyond.
    static TextureImage softDisc();
};

} // namespace engine

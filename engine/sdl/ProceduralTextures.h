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
    // The pictures of sliced images: white rounded rectangles SLICED_SIZE pixels square, each
    // corner a quarter circle of SLICED_CORNER_RADIUS inside a border of SLICED_BORDER (a share of
    // the side, what an Image's spriteBorder gives for them).
    static constexpr int SLICED_SIZE = 64;
    static constexpr float SLICED_CORNER_RADIUS = 22;
    static constexpr float SLICED_BORDER = 24.0f / 64.0f;
    // Rows of a button's darker lip along its bottom.
    static constexpr int SLICED_LIP = 6;

    // The picture of that name, or nothing for a name no picture is drawn for.
    static std::optional<TextureImage> generate(std::string_view name);

    static TextureImage checker(int squares);
    // Soft bands crossing each other, like ripples.
    static TextureImage ripples();
    // Cells with bright borders, like cooling lava crust.
    static TextureImage cells(std::uint32_t seed);
    // "sliced_panel": a plain rounded rectangle; "sliced_button" (`lip`): with a darker lip along
    // its bottom, so a button stands out from the panel it lies on.
    static TextureImage roundedPanel(bool lip);
    // Smooth blotches of value noise.
    static TextureImage blotches(std::uint32_t seed);
    // A white disc, opaque in the middle and fading to clear at the rim and beyond.
    static TextureImage softDisc();
};

} // namespace engine

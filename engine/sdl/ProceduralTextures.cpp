/*
 * Paints small RGBA pictures texel by texel in memory, chosen by name, with no file or graphics
 * call involved. A name leads to one painter, which fills an image it owns and returns it by
 * value, so nothing is kept between calls. Patterns without a direct formula draw on a seeded
 * random generator, so a given seed repeats its picture within one build. Grey patterns wrap their
 * lattices or use whole numbers of waves so that opposite edges meet, while the disc and the
 * panels carry their form in the alpha channel.
 */
#include "engine/sdl/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {
namespace {

constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;

// Starts opaque white, so a painter has to write only the channels that differ.
TextureImage blank() {
    TextureImage image;
    image.width = image.height = ProceduralTextures::SIZE;
    image.rgba.assign(static_cast<std::size_t>(image.width * image.height * 4), 255);
    return image;
}

void setGrey(TextureImage& image, int x, int y, float value) {
    // Clamping comes first because converting a float beyond the byte's range is undefined; adding
    // a half then rounds to nearest, so 0.08 gives 20.4 and is stored as 20.
    const auto level = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    const std::size_t at = static_cast<std::size_t>((y * image.width + x) * 4);
    image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = level;
    image.rgba[at + 3] = 255;
}

// Value noise on a lattice of `period` cells that wraps, so the picture tiles.
class TilingNoise {
public:
    // `cells` must be positive, since it is the divisor when lattice points wrap. The values are
    // drawn in row order, so the seed and the cell count together fix the whole pattern.
    TilingNoise(int cells, std::uint32_t seed)
        : period(cells), values(static_cast<std::size_t>(cells * cells)) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0, 1);
        for (float& value : values) {
            value = unit(random);
        }
    }

    // Noise at (u, v) in 0..1 across the picture.
    float at(float u, float v) const {
        const float x = u * static_cast<float>(period);
        const float y = v * static_cast<float>(period);
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = smooth(x - static_cast<float>(x0));
        const float fy = smooth(y - static_cast<float>(y0));
        const float top = std::lerp(lattice(x0, y0), lattice(x0 + 1, y0), fx);
        const float bottom = std::lerp(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), fx);
        return std::lerp(top, bottom, fy);
    }

private:
    // Eases the blend so its slope is zero at both ends; a plain linear blend would show creases
    // along the lattice lines. For example 0.25 becomes about 0.156, while 0, 0.5 and 1 stay put.
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    float lattice(int x, int y) const {
        // The remainder of a negative number is negative in C++, so the period is added before the
        // second remainder: with 4 cells, -1 becomes 3.
        const int wx = ((x % period) + period) % period;
        const int wy = ((y % period) + period) % period;
        return values[static_cast<std::size_t>(wy * period + wx)];
    }

    int period;
    std::vector<float> values;
};

// Samples at the pixel's centre, so the result stays strictly between 0 and 1 and the picture is
// symmetric: pixel 0 gives 0.5 / 128 and pixel 127 gives 127.5 / 128.
float coordinate(int pixel) {
    return (static_cast<float>(pixel) + 0.5f) / ProceduralTextures::SIZE;
}

} // namespace

// Names must match exactly, including case. Swamp and slime share one painter and differ only in
// their seed.
std::optional<TextureImage> ProceduralTextures::generate(std::string_view name) {
    if (name == "checker" || name == "chequer" || name == "checkered") {
        return checker(8);
    }
    if (name == "water") {
        return ripples();
    }
    if (name == "lava") {
        return cells(7);
    }
    if (name == "swamp") {
        return blotches(11);
    }
    if (name == "slime") {
        return blotches(23);
    }
    if (name == SOFT_SHADOW) {
        return softDisc();
    }
    if (name == "sliced_panel") {
        return roundedPanel(false);
    }
    if (name == "sliced_button") {
        return roundedPanel(true);
    }
    return std::nullopt;
}

TextureImage ProceduralTextures::softDisc() {
    TextureImage image = blank();
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float dx = coordinate(x) * 2 - 1;
            const float dy = coordinate(y) * 2 - 1;
            // Falls with the squared distance from the middle, which needs no square root: halfway
            // to the rim it is still 0.75. Towards the corners the sum exceeds 1, so the clamp
            // holds the opacity at zero.
            const float fade = std::clamp(1 - (dx * dx + dy * dy), 0.0f, 1.0f);
            const auto i = static_cast<std::size_t>((y * SIZE + x) * 4);
            // Colour stays white even where the texel is clear, so filtering between texels brings
            // in no dark fringe.
            image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
            image.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(fade * 255));
        }
    }
    return image;
}

TextureImage ProceduralTextures::roundedPanel(bool lip) {
    TextureImage image;
    image.width = image.height = SLICED_SIZE;
    image.rgba.assign(static_cast<std::size_t>(SLICED_SIZE * SLICED_SIZE * 4), 255);
    const float radius = SLICED_CORNER_RADIUS;
    for (int y = 0; y < SLICED_SIZE; ++y) {
        for (int x = 0; x < SLICED_SIZE; ++x) {
            // Distance outside the rounded rectangle, from the nearest corner's centre.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The nearest point of the inner square from 22 to 42. Beside a straight side only one
            // of the two coordinates is clamped, so the same distance formula serves sides and
            // corners alike.
            const float cx = std::clamp(px, radius, SLICED_SIZE - radius);
            const float cy = std::clamp(py, radius, SLICED_SIZE - radius);
            const float outside = std::hypot(px - cx, py - cy) - radius;
            // Turns the distance into a ramp one pixel wide that smooths the curved corners. A
            // texel at the middle of a side lies at -0.5 and stays fully opaque; the outermost
            // corner texel lies about 8.4 outside and is clear.
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            // Row 0 is the bottom of the drawn picture: a button's darker lip stands under it.
            const float shade = lip && y < SLICED_LIP ? 0.72f : 1.0f;
            const std::size_t at = static_cast<std::size_t>((y * SLICED_SIZE + x) * 4);
            image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] =
                static_cast<std::uint8_t>(shade * 255.0f + 0.5f);
            image.rgba[at + 3] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
        }
    }
    return image;
}

TextureImage ProceduralTextures::checker(int squares) {
    TextureImage image = blank();
    // Both limits keep the side at least one pixel and the divisor above zero. Eight squares give
    // sides of 16 pixels, and their even number lets the colours go on alternating across the seam
    // when the picture repeats.
    const int side = std::max(1, SIZE / std::max(squares, 1));
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            setGrey(image, x, y, ((x / side + y / side) % 2 == 0) ? 1.0f : 0.08f);
        }
    }
    return image;
}

TextureImage ProceduralTextures::ripples() {
    TextureImage image = blank();
    TilingNoise wobble(4, 5);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float u = coordinate(x);
            const float v = coordinate(y);
            // The noise shifts both waves by up to one full turn, which bends the straight bands;
            // it wraps itself, so the seam survives.
            const float bend = wobble.at(u, v) * TWO_PI;
            // Whole numbers of waves across the picture keep it seamless.
            const float wave =
                std::sin((u * 3 + v * 2) * TWO_PI + bend) * std::sin((v * 4 - u) * TWO_PI + bend);
            // The product of the sines lies within -1 to 1, so the grey stays between 0.64 and 1.
            setGrey(image, x, y, 0.82f + 0.18f * wave);
        }
    }
    return image;
}

// Scatters one random point in each grid cell and shades every texel by how much farther its
// second nearest point is than its nearest.
TextureImage ProceduralTextures::cells(std::uint32_t seed) {
    TextureImage image = blank();
    constexpr int GRID = 5;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<float> points(GRID * GRID * 2);
    for (float& p : points) {
        p = unit(random);
    }
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float u = coordinate(x) * GRID;
            const float v = coordinate(y) * GRID;
            // Larger than any distance met within the three by three cells searched, which stays
            // below 3, so the first point always replaces it.
            float nearest = 10;
            float second = 10;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int cx = static_cast<int>(std::floor(u)) + dx;
                    const int cy = static_cast<int>(std::floor(v)) + dy;
                    // Only the lookup wraps; the point's position below keeps the unwrapped cell.
                    // Left of the picture, cell -1 borrows the point of cell 4 but places it at -1
                    // plus its offset, so distances run on across the seam.
                    const int wx = ((cx % GRID) + GRID) % GRID;
                    const int wy = ((cy % GRID) + GRID) % GRID;
                    const float px =
                        static_cast<float>(cx) + points[static_cast<std::size_t>((wy * GRID + wx) * 2)];
                    const float py =
                        static_cast<float>(cy) + points[static_cast<std::size_t>((wy * GRID + wx) * 2 + 1)];
                    const float distance = std::hypot(u - px, v - py);
                    if (distance < nearest) {
                        // The old nearest must move down before it is overwritten, or the
                        // runner-up would be lost.
                        second = nearest;
                        nearest = distance;
                    } else if (distance < second) {
                        second = distance;
                    }
                }
            }
            // Bright where two cells meet, darker crust inside.
            const float edge = std::clamp((second - nearest) * 4, 0.0f, 1.0f);
            setGrey(image, x, y, 1.0f - 0.45f * edge);
        }
    }
    return image;
}

TextureImage ProceduralTextures::blotches(std::uint32_t seed) {
    TextureImage image = blank();
    TilingNoise coarse(4, seed);
    // Twice the cells at half the strength adds finer detail, and the next seed gives it values of
    // its own.
    TilingNoise fine(8, seed + 1);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float u = coordinate(x);
            const float v = coordinate(y);
            // Both noises lie within 0 to 1, so the grey runs from 0.7 to 1.
            setGrey(image, x, y, 0.7f + 0.2f * coarse.at(u, v) + 0.1f * fine.at(u, v));
        }
    }
    return image;
}

} // namespace engine

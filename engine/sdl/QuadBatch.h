#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/sdl/CopyIndices.h"
#include "engine/sdl/ShaderVariants.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class GlTexture;

// One corner of a flat quad: where it is, its texture point, its place in the quad's own
// rectangle (units from the centre, for outlines and fills), colour, outline and fill.
struct QuadVertex {
    Vec3 position{0, 0, 0};
    Vec2 uv{0, 0};
    Vec2 local{0, 0};
    Color color = Color::white();
    // Outline kind (a SpriteShape), corner radius, half width, half height.
    Vec4 shape{0, 0, 0, 0};
    // Fill amount (1 and above: whole), fill method, fill origin, clockwise (0 or 1).
    Vec4 fill{1, 0, 0, 0};
    // Set by the batch: 0 plain colour, 1 a colour texture, 2 a coverage texture (glyphs).
    float textureMode = 0;
    // A glyph's rim instead of the glyph: how far (in texture units) the rim reaches each way,
    // and the glyph's rectangle in the coverage texture (left, top, right, bottom), beyond which
    // no sample reaches into a neighbour. Zero reach: no rim.
    Vec2 rimReach{0, 0};
    Vec4 rimRect{0, 0, 0, 0};
};

// How a quad mixes with what is behind it.
enum class QuadBlend { Alpha, Additive };

// Collects flat textured quads (interface graphics, glyphs, particles, sprites) and draws them in
// as few calls as their textures and blending allow, in the order they were added. A colour texture
// and a glyph atlas are bound side by side, so plain rectangles, pictures and text mix in one call
// until one of the two textures changes; each call is shaded by a program with only the features
// (textures, outlined shapes, partial fills, glyph rims) its quads use; rims are drawn in calls of
// their own. Needs a current GL context for its whole life.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts drawing with this projection; quads added from now on are placed by it.
    void begin(const Mat4& viewProjection);
    // Adds a quad of four corners in turn round its edge; `texture` null draws plain colour.
    void add(const std::array<QuadVertex, 4>& corners, const GlTexture* texture, QuadBlend blend);
    // Draws what was added so far.
    void flush();
    // Draw calls issued since the counter was last reset.
    int drawCalls() const { return calls; }
    void resetDrawCalls() { calls = 0; }

private:
    ShaderVariants shaders;
    // The features of the quads waiting to be drawn, as ShaderVariants bits.
    unsigned features = 0;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    // Two triangles a quad.
    CopyIndices indices;
    // Four corners a quad.
    std::vector<QuadVertex> vertices;
    const GlTexture* currentColorTexture = nullptr;
    const GlTexture* currentCoverageTexture = nullptr;
    QuadBlend currentBlend = QuadBlend::Alpha;
    Mat4 projection{1};
    int calls = 0;
};

} // namespace engine

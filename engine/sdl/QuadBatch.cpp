#include "engine/sdl/QuadBatch.h"

#include "engine/sdl/GlTexture.h"
#include "engine/sdl/ShaderSources.h"

#include <cstddef>
#include <epoxy/gl.h>

namespace engine {
namespace {

void attribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(QuadVertex)),
                          reinterpret_cast<const void*>(offset));
}

// Bits of the quad program's features, in the order of its switches.
constexpr unsigned COLOR_TEXTURE = 1;
constexpr unsigned COVERAGE = 2;
constexpr unsigned SHAPE = 4;
constexpr unsigned FILL = 8;
constexpr unsigned RIM = 16;

} // namespace

QuadBatch::QuadBatch()
    : shaders("quad", ShaderSources::QUAD_VERTEX, ShaderSources::QUAD_FRAGMENT,
              {"COLOR_TEXTURE", "COVERAGE", "SHAPE", "FILL", "RIM"}),
      indices({0, 1, 2, 0, 2, 3}, 4) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    attribute(0, 3, offsetof(QuadVertex, position));
    attribute(1, 2, offsetof(QuadVertex, uv));
    attribute(2, 2, offsetof(QuadVertex, local));
    attribute(3, 4, offsetof(QuadVertex, color));
    attribute(4, 4, offsetof(QuadVertex, shape));
    attribute(5, 4, offsetof(QuadVertex, fill));
    attribute(6, 1, offsetof(QuadVertex, textureMode));
    attribute(7, 2, offsetof(QuadVertex, rimReach));
    attribute(8, 4, offsetof(QuadVertex, rimRect));
    glBindVertexArray(0);
    static_assert(sizeof(Color) == 4 * sizeof(float), "colours go to the GPU as four floats");
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void QuadBatch::begin(const Mat4& viewProjection) {
    flush();
    projection = viewProjection;
}

void QuadBatch::add(const std::array<QuadVertex, 4>& corners, const GlTexture* texture, QuadBlend blend) {
    const bool coverage = texture != nullptr && texture->format() == GlTexture::Format::Coverage;
    const GlTexture*& slot = coverage ? currentCoverageTexture : currentColorTexture;
    // Rims take eight samples a pixel; in one call with other quads every pixel of the call would
    // take them (the software renderer shades both sides of a branch).
    const bool rim = corners[0].rimReach.x > 0;
    if (!vertices.empty() && (blend != currentBlend || rim != ((features & RIM) != 0) ||
                              (texture != nullptr && slot != nullptr && slot != texture))) {
        flush();
    }
    if (texture != nullptr) {
        slot = texture;
    }
    currentBlend = blend;
    features |= texture == nullptr ? 0u : coverage ? COVERAGE : COLOR_TEXTURE;
    features |= corners[0].shape.x != 0 ? SHAPE : 0u;
    features |= corners[0].fill.x < 1 ? FILL : 0u;
    features |= rim ? RIM : 0u;
    const float mode = texture == nullptr ? 0.0f : coverage ? 2.0f : 1.0f;
    for (const QuadVertex& corner : corners) {
        vertices.push_back(corner);
        vertices.back().textureMode = mode;
    }
}

void QuadBatch::flush() {
    if (vertices.empty()) {
        return;
    }
    GlShader& shader = shaders.get(features);
    shader.use();
    shader.set("uViewProjection", projection);
    if (currentColorTexture != nullptr) {
        currentColorTexture->bind(0);
    }
    if (currentCoverageTexture != nullptr) {
        currentCoverageTexture->bind(1);
    }
    shader.set("uTexture", 0);
    shader.set("uCoverage", 1);
    // Flat quads are seen from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (currentBlend == QuadBlend::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(vertexArray);
    const std::size_t quads = vertices.size() / 4;
    indices.bindFor(quads);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // A fresh store each time lets the driver keep drawing from the previous one meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // Each corner is shaded once, not once for each of the two triangles it belongs to.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * indices.perCopy()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++calls;
    vertices.clear();
    features = 0;
    currentColorTexture = nullptr;
    currentCoverageTexture = nullptr;
}

} // namespace engine

/*
 * Transforms each copy of a shape on the CPU and draws them all with one indexed call. The
 * constructor records the corner layout in a vertex array; draw() then refills the corner list,
 * uploads it and draws. The list keeps its capacity between calls.
 */
#include "engine/sdl/PlacedCopies.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <utility>

namespace engine {
namespace {

void attribute(GLuint index, GLint size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

// Where the instance colour enters the mesh program, as in GlMesh.
constexpr GLuint COLOR_ATTRIBUTE = 10;

} // namespace

// `shape` is declared before `indices` and so is initialised first, which lets `indices` read it
// after the move.
PlacedCopies::PlacedCopies(MeshData mesh)
    : shape(std::move(mesh)), indices(shape.indices, shape.vertices.size()) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Each attribute remembers the buffer bound at this moment, so the vertex buffer has to be
    // bound already.
    attribute(0, 3, sizeof(Corner), offsetof(Corner, position));
    attribute(1, 3, sizeof(Corner), offsetof(Corner, normal));
    attribute(COLOR_ATTRIBUTE, 4, sizeof(Corner), offsetof(Corner, color));
    glBindVertexArray(0);
}

PlacedCopies::~PlacedCopies() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void PlacedCopies::draw(const std::vector<MeshInstance>& instances) {
    if (instances.empty()) {
        return;
    }
    corners.clear();
    corners.reserve(instances.size() * shape.vertices.size());
    for (const MeshInstance& instance : instances) {
        for (const MeshVertex& vertex : shape.vertices) {
            // The normal is not brought back to unit length, so a scaling normal matrix shows in
            // what the program receives.
            corners.push_back({Vec3(instance.model * Vec4(vertex.position, 1)),
                               instance.normalMatrix * vertex.normal, instance.color});
        }
    }
    glBindVertexArray(vertexArray);
    // The element buffer binding belongs to the vertex array, so this follows binding it.
    indices.bindFor(instances.size());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Replacing the whole store lets the driver hand out fresh memory instead of waiting for an
    // earlier draw that still reads the old corners.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)), corners.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(instances.size() * indices.perCopy()), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
}

} // namespace engine

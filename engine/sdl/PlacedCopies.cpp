#include "engine/sdl/PlacedCopies.h"

#include <cstddef>
#include <cstdint>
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

PlacedCopies::PlacedCopies(MeshData mesh) : shape(std::move(mesh)) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    attribute(0, 3, sizeof(Corner), offsetof(Corner, position));
    attribute(1, 3, sizeof(Corner), offsetof(Corner, normal));
    attribute(COLOR_ATTRIBUTE, 4, sizeof(Corner), offsetof(Corner, color));
    glBindVertexArray(0);
}

PlacedCopies::~PlacedCopies() {
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void PlacedCopies::prepareIndices(std::size_t copies) {
    if (copies <= indexedCopies) {
        return;
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(copies * shape.indices.size());
    for (std::size_t copy = 0; copy < copies; ++copy) {
        const auto first = static_cast<std::uint32_t>(copy * shape.vertices.size());
        for (std::uint32_t index : shape.indices) {
            indices.push_back(first + index);
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexedCopies = copies;
}

void PlacedCopies::draw(const std::vector<MeshInstance>& instances) {
    if (instances.empty()) {
        return;
    }
    corners.clear();
    corners.reserve(instances.size() * shape.vertices.size());
    for (const MeshInstance& instance : instances) {
        for (const MeshVertex& vertex : shape.vertices) {
            corners.push_back({Vec3(instance.model * Vec4(vertex.position, 1)),
                               instance.normalMatrix * vertex.normal, instance.color});
        }
    }
    glBindVertexArray(vertexArray);
    prepareIndices(instances.size());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)), corners.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(instances.size() * shape.indices.size()),
                   GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

} // namespace engine

/*
 * Uploads a mesh's vertices and indices once and records in a vertex array how the shader reads
 * them, together with a second buffer of per-instance values. The constructor leaves that instance
 * buffer empty; each draw fills it anew and issues one instanced call.
 */
#include "engine/sdl/GlMesh.h"

#include <cstddef>
#include <epoxy/gl.h>

namespace engine {
namespace {

void vertexAttribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(MeshVertex)),
                          reinterpret_cast<const void*>(offset));
}

void instanceAttribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(MeshInstance)),
                          reinterpret_cast<const void*>(offset));
    // Moves on once per instance instead of once per vertex, so all vertices of a copy read the
    // same values.
    glVertexAttribDivisor(index, 1);
}

} // namespace

GlMesh::GlMesh(const MeshData& data) : count(static_cast<int>(data.indices.size())) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so draw need not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    vertexAttribute(0, 3, offsetof(MeshVertex, position));
    vertexAttribute(1, 3, offsetof(MeshVertex, normal));
    vertexAttribute(2, 2, offsetof(MeshVertex, uv));

    // An attribute pointer takes the buffer bound at the time of the call, so this switch must
    // come after the vertex attributes and before the instance ones.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // An attribute holds at most four floats, so a matrix takes one location per column: the model
    // 3 to 6, the normal matrix 7 to 9. Column 2 of the model is location 5.
    for (GLuint column = 0; column < 4; ++column) {
        instanceAttribute(3 + column, 4, offsetof(MeshInstance, model) + column * sizeof(Vec4));
    }
    for (GLuint column = 0; column < 3; ++column) {
        instanceAttribute(7 + column, 3, offsetof(MeshInstance, normalMatrix) + column * sizeof(Vec3));
    }
    instanceAttribute(10, 4, offsetof(MeshInstance, color));
    instanceAttribute(11, 4, offsetof(MeshInstance, uvTransform));
    instanceAttribute(12, 2, offsetof(MeshInstance, split));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void GlMesh::draw(const std::vector<MeshInstance>& instances) const {
    if (instances.empty()) {
        return;
    }
    glBindVertexArray(vertexArray);
    // The array buffer binding is not part of the vertex array, so it is set again before the
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    // The null pointer is an offset of 0 into the bound index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

} // namespace engine

#include "engine/sdl/GlMesh.h"

#include "engine/sdl/MeshMerger.h"

#include <algorithm>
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
    glVertexAttribDivisor(index, 1);
}

void mergedAttribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(MergedVertex)),
                          reinterpret_cast<const void*>(offset));
}

// The corners of the merged copy being drawn, shared by every mesh: drawing happens on one thread,
// and the storage stays from frame to frame.
std::vector<MergedVertex>& mergedCorners() {
    static std::vector<MergedVertex> corners;
    return corners;
}

// Buffers grow by half again, so a crowd that grows by a few copies a frame does not reallocate
// each frame.
std::size_t grown(std::size_t needed) {
    return needed + needed / 2;
}

} // namespace

GlMesh::GlMesh(const MeshData& data) : source(data), count(static_cast<int>(data.indices.size())) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    vertexAttribute(0, 3, offsetof(MeshVertex, position));
    vertexAttribute(1, 3, offsetof(MeshVertex, normal));
    vertexAttribute(2, 2, offsetof(MeshVertex, uv));

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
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
    if (mergedArray != 0) {
        glDeleteBuffers(1, &mergedIndexBuffer);
        glDeleteBuffers(1, &mergedVertexBuffer);
        glDeleteVertexArrays(1, &mergedArray);
    }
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
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

bool GlMesh::mergesBetter(std::size_t copies) const {
    return MeshMerger::pays(source.vertices.size(), copies);
}

void GlMesh::growMergedIndices(std::size_t copies) const {
    if (mergedArray == 0) {
        glGenVertexArrays(1, &mergedArray);
        glGenBuffers(1, &mergedVertexBuffer);
        glGenBuffers(1, &mergedIndexBuffer);
        glBindVertexArray(mergedArray);
        glBindBuffer(GL_ARRAY_BUFFER, mergedVertexBuffer);
        mergedAttribute(0, 3, offsetof(MergedVertex, position));
        mergedAttribute(1, 3, offsetof(MergedVertex, normal));
        mergedAttribute(2, 2, offsetof(MergedVertex, uv));
        mergedAttribute(3, 4, offsetof(MergedVertex, color));
        mergedAttribute(4, 3, offsetof(MergedVertex, split));
    }
    glBindVertexArray(mergedArray);
    if (copies > mergedIndexCopies) {
        // The triangles of n copies do not change from frame to frame: only the corners are streamed.
        mergedIndexCopies = grown(copies);
        std::vector<std::uint32_t> indices;
        MeshMerger::repeatIndices(source, mergedIndexCopies, indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
}

void GlMesh::drawMerged(const std::vector<MeshInstance>& instances) const {
    if (instances.empty()) {
        return;
    }
    growMergedIndices(instances.size());
    std::vector<MergedVertex>& corners = mergedCorners();
    MeshMerger::placeCopies(source, instances, corners);
    const std::size_t bytes = corners.size() * sizeof(MergedVertex);
    glBindBuffer(GL_ARRAY_BUFFER, mergedVertexBuffer);
    if (bytes > mergedVertexBytes) {
        mergedVertexBytes = grown(bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedVertexBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), corners.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(static_cast<std::size_t>(count) * instances.size()),
                   GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

} // namespace engine

/*
 * Indices are built on the CPU and uploaded only when a call asks for more copies than any before
 * it; other calls just bind the buffer. It has no storage until the first call with a non-zero
 * count.
 */
#include "engine/sdl/CopyIndices.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <utility>

namespace engine {

CopyIndices::CopyIndices(std::vector<std::uint32_t> oneCopy, std::size_t cornersPerCopy)
    : shape(std::move(oneCopy)), corners(cornersPerCopy) {
    glGenBuffers(1, &buffer);
}

CopyIndices::~CopyIndices() {
    glDeleteBuffers(1, &buffer);
}

void CopyIndices::bindFor(std::size_t copies) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    if (copies <= held) {
        return;
    }
    // Room for twice as many, so that a growing batch does not rebuild them every frame.
    const std::size_t room = std::max(copies, held * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(room * shape.size());
    for (std::size_t copy = 0; copy < room; ++copy) {
        // With 4 corners a copy, copy 2 starts at corner 8, so shape index 3 becomes 11.
        const auto first = static_cast<std::uint32_t>(copy * corners);
        for (const std::uint32_t index : shape) {
            indices.push_back(first + index);
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    held = room;
}

} // namespace engine

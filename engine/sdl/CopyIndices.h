#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An index buffer for many copies of one shape drawn from one stream of corners: copy n's indices
// are the shape's, counted on from the corners of the n copies before it. Grown, to room for twice
// as many, when more copies are drawn than it holds. Needs a current GL context for its whole life.
class CopyIndices {
public:
    // `shape` indexes one copy's `cornersPerCopy` corners.
    CopyIndices(std::vector<std::uint32_t> shape, std::size_t cornersPerCopy);
    ~CopyIndices();
    CopyIndices(const CopyIndices&) = delete;
    CopyIndices& operator=(const CopyIndices&) = delete;

    // Binds the buffer as the element buffer, of the vertex array bound, holding at least `copies`
    // copies.
    void bindFor(std::size_t copies);
    // Indices one copy takes.
    std::size_t perCopy() const { return shape.size(); }

private:
    std::vector<std::uint32_t> shape;
    std::size_t corners;
    std::size_t held = 0;
    unsigned buffer = 0;
};

} // namespace engine

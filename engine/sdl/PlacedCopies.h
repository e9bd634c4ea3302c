#pragma once

#include "engine/sdl/CopyIndices.h"
#include "engine/sdl/GlMesh.h"
#include "engine/sdl/PrimitiveMeshes.h"

#include <vector>

namespace engine {

// Copies of one small mesh placed in the world on the CPU and drawn as a single stream of corners:
// attribute 0 the placed position, 1 the placed normal, 10 the copy's colour. A software renderer
// runs its whole pipeline once per copy of an instanced draw, which for a mesh of a few corners
// costs more than placing them here. Needs a current GL context for its whole life.
class PlacedCopies {
public:
    explicit PlacedCopies(MeshData shape);
    ~PlacedCopies();
    PlacedCopies(const PlacedCopies&) = delete;
    PlacedCopies& operator=(const PlacedCopies&) = delete;

    // Draws every copy of the shape with the program and state in use; only placement and colour
    // of each instance count.
    void draw(const std::vector<MeshInstance>& instances);
    // Triangles of one copy.
    int trianglesPerCopy() const { return static_cast<int>(shape.indices.size() / 3); }

private:
    struct Corner {
        Vec3 position;
        Vec3 normal;
        Color color;
    };

    MeshData shape;
    std::vector<Corner> corners;
    CopyIndices indices;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
};

} // namespace engine

#pragma once

#include "engine/sdl/GlMesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// One corner of a merged copy, already as the instanced program would take it to the lights: placed
// in the world, facing its world direction, with the copy's colour, texture placement and split.
struct MergedVertex {
    Vec3 position{0, 0, 0};
    // Of unit length, turned and scaled as the copy's normal matrix turns it.
    Vec3 normal{0, 1, 0};
    // The texture point with the copy's scale and offset applied.
    Vec2 uv{0, 0};
    Color color = Color::white();
    // The corner's height along the shape's own y axis, the copy's split height and whether it splits.
    Vec3 split{0, 0, 0};
};

// Lays many copies of one small mesh out as a single list of world-space corners, so that the driver
// shades and assembles them in one plain draw instead of running its whole front end once per copy.
class MeshMerger {
public:
    // Replaces the contents of `into` with the copies of `mesh` that `instances` place, in their
    // order, each copy's corners in the mesh's order; keeps `into`'s storage for the next frame.
    static void placeCopies(const MeshData& mesh, const std::vector<MeshInstance>& instances,
                            std::vector<MergedVertex>& into);
    // Replaces the contents of `into` with `mesh`'s triangles repeated for `copies` copies laid one
    // after the other as placeCopies lays them.
    static void repeatIndices(const MeshData& mesh, std::size_t copies, std::vector<std::uint32_t>& into);
    // True when `copies` copies of a mesh of `vertexCount` corners draw faster merged than instanced
    // on a renderer that shades vertices on the CPU.
    static bool pays(std::size_t vertexCount, std::size_t copies);
};

} // namespace engine

#pragma once

#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace engine {

// One corner of a triangle: where it is, which way the surface faces there and its texture point.
struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

// Triangles over shared vertices; each three indices make one triangle whose corners, taken in
// order, turn counter-clockwise about the outward normal ((b - a) × (c - a) points outwards).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The geometry of the built-in shapes, in the sizes MeshRenderer promises: cube and sphere one unit
// across, cylinder and capsule one unit wide and two tall, the plane 10 by 10 facing up, the quad
// one by one facing -z. All are centred on the origin.
class PrimitiveMeshes {
public:
    // Rings and segments of the round shapes: enough to look round on a phone-sized view, few
    // enough that a crowd of characters stays cheap on software renderers.
    static constexpr int ROUND_SEGMENTS = 24;
    static constexpr int SPHERE_RINGS = 12;
    // The round shapes again with a quarter of the corners, for shapes seen only a few pixels tall.
    static constexpr int COARSE_SEGMENTS = 12;
    static constexpr int COARSE_RINGS = 6;

    // The triangles of `mesh`; empty for PrimitiveMesh::None. `coarse` uses fewer segments and
    // rings for the round shapes (the others have no detail to lose).
    static MeshData build(PrimitiveMesh mesh, bool coarse = false);
    // The round shapes with `segments` round the axis and half as many rings, a capsule at least
    // four unless it is square (the others as build gives them): a shape seen small needs few
    // corners to look round.
    static MeshData buildWithSegments(PrimitiveMesh mesh, int segments);
    // The fewest segments round the axis that still look round for a shape about `pixels` across:
    // its outline's straight pieces stay about a dozen pixels long at most, and a shape only a few
    // pixels across takes 6 or 4. One of 4, 6, 8, 12, 16 or ROUND_SEGMENTS.
    static int segmentsForPixels(float pixels);
    // True when a solid shape whose bounding ball shows `pixels` across is too small to be seen:
    // under UNSEEN_SHAPE it colours a pixel or two at most, often none, and is left out.
    static bool tooSmallToSee(float pixels) { return pixels < UNSEEN_SHAPE; }
    static constexpr float UNSEEN_SHAPE = 1.0f;
    // True when the shape is round, so that its coarse form differs.
    static bool hasDetail(PrimitiveMesh mesh);
    // The height range (min, max) of the shape along its own y axis, which split-colour materials
    // measure their split against.
    static Vec2 heightRange(PrimitiveMesh mesh);

    static MeshData cube();
    // The cube with each corner shared by the three faces that meet there, a third as many corners
    // for the renderer to transform, for flat colours only: each triangle's last corner carries its
    // face's normal (OpenGL takes a flat output from the last corner) and no corner a texture point.
    static MeshData sharedCornerCube();
    static MeshData sphere(int segments = ROUND_SEGMENTS, int rings = SPHERE_RINGS);
    static MeshData cylinder(int segments = ROUND_SEGMENTS);
    static MeshData capsule(int segments = ROUND_SEGMENTS, int rings = SPHERE_RINGS);
    static MeshData plane();
    static MeshData quad();
};

} // namespace engine

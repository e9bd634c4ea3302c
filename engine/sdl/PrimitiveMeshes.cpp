#include "engine/sdl/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {
namespace {

constexpr float RADIUS = 0.5f;
constexpr float PI = std::numbers::pi_v<float>;
// Across this many pixels or fewer a round shape looks the same with six segments (or four) as with
// eight.
constexpr float SMALL_SHAPE = 14;
constexpr float TINY_SHAPE = 4.5f;

std::uint32_t nextIndex(const MeshData& mesh) {
    return static_cast<std::uint32_t>(mesh.vertices.size());
}

// A flat four-cornered face about `center` spanned by `u` and `v`, where u × v is its normal, so
// that the corners taken in the order -u-v, u-v, u+v, -u+v turn counter-clockwise about it.
void addFace(MeshData& mesh, Vec3 center, Vec3 u, Vec3 v) {
    const Vec3 normal = glm::normalize(glm::cross(u, v));
    const std::uint32_t first = nextIndex(mesh);
    const std::array<Vec3, 4> corners{center - u - v, center + u - v, center + u + v, center - u + v};
    const std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        mesh.vertices.push_back({corners[i], normal, uvs[i]});
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Joins rows of vertices that run round the y axis, each row `columns` long, from the lowest row
// up. With `poles` the first and last rows are single points, where one of each pair of triangles
// would have no area and is left out.
void stitchRows(MeshData& mesh, std::uint32_t first, int rows, int columns, bool poles) {
    auto at = [&](int row, int column) { return first + static_cast<std::uint32_t>(row * columns + column); };
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            // Going up a row before going round keeps the turn counter-clockwise seen from outside.
            if (!(poles && row + 2 == rows)) {
                mesh.indices.insert(mesh.indices.end(),
                                    {at(row, column), at(row + 1, column), at(row + 1, column + 1)});
            }
            if (!(poles && row == 0)) {
                mesh.indices.insert(mesh.indices.end(),
                                    {at(row, column), at(row + 1, column + 1), at(row, column + 1)});
            }
        }
    }
}

// A ring of vertices round the y axis at `latitude` (radians, -pi/2 at the bottom) of a ball of
// RADIUS whose centre is lifted by `lift`; the seam is doubled so its texture wraps cleanly.
void addLatitudeRow(MeshData& mesh, int segments, float latitude, float lift, float v) {
    for (int column = 0; column <= segments; ++column) {
        const float u = static_cast<float>(column) / static_cast<float>(segments);
        const float longitude = u * 2 * PI;
        // The poles are exact points, so the rows meeting there close without slivers.
        const float ring = std::fabs(std::fabs(latitude) - PI / 2) < 1e-6f ? 0.0f : std::cos(latitude);
        const Vec3 normal =
            glm::normalize(Vec3(ring * std::cos(longitude), std::sin(latitude), ring * std::sin(longitude)));
        mesh.vertices.push_back({normal * RADIUS + Vec3(0, lift, 0), normal, {u, v}});
    }
}

// A flat disc closing the end of a cylinder at `height`, facing up or down.
void addCap(MeshData& mesh, int segments, float height, bool facingUp) {
    const Vec3 normal{0, facingUp ? 1.0f : -1.0f, 0};
    const std::uint32_t center = nextIndex(mesh);
    mesh.vertices.push_back({{0, height, 0}, normal, {0.5f, 0.5f}});
    for (int column = 0; column <= segments; ++column) {
        const float angle = static_cast<float>(column) / static_cast<float>(segments) * 2 * PI;
        const float x = std::cos(angle);
        const float z = std::sin(angle);
        mesh.vertices.push_back({{x * RADIUS, height, z * RADIUS}, normal, {0.5f + x / 2, 0.5f + z / 2}});
    }
    for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(segments); ++column) {
        const std::uint32_t here = center + 1 + column;
        if (facingUp) {
            mesh.indices.insert(mesh.indices.end(), {center, here + 1, here});
        } else {
            mesh.indices.insert(mesh.indices.end(), {center, here, here + 1});
        }
    }
}

} // namespace

MeshData PrimitiveMeshes::build(PrimitiveMesh mesh, bool coarse) {
    const int segments = coarse ? COARSE_SEGMENTS : ROUND_SEGMENTS;
    const int rings = coarse ? COARSE_RINGS : SPHERE_RINGS;
    switch (mesh) {
    case PrimitiveMesh::Cube:
        return cube();
    case PrimitiveMesh::Sphere:
        return sphere(segments, rings);
    case PrimitiveMesh::Cylinder:
        return cylinder(segments);
    case PrimitiveMesh::Capsule:
        return capsule(segments, rings);
    case PrimitiveMesh::Plane:
        return plane();
    case PrimitiveMesh::Quad:
        return quad();
    case PrimitiveMesh::None:
        break;
    }
    return {};
}

MeshData PrimitiveMeshes::buildWithSegments(PrimitiveMesh mesh, int segments) {
    segments = std::max(segments, 4);
    const int rings = std::max(segments / 2, 2);
    switch (mesh) {
    case PrimitiveMesh::Sphere:
        return sphere(segments, rings);
    case PrimitiveMesh::Cylinder:
        return cylinder(segments);
    case PrimitiveMesh::Capsule:
        // Two rings a hemisphere at least, or its ends would be cones; only round a square, whose
        // corners stray as far, do cones do.
        return capsule(segments, segments <= 4 ? 2 : std::max(rings, 4));
    default:
        return build(mesh);
    }
}

int PrimitiveMeshes::segmentsForPixels(float pixels) {
    // Four straight pieces stray from the round outline by 29% of the radius, six by 13%, eight by
    // 8%: under TINY_SHAPE and SMALL_SHAPE pixels across that is less than half a pixel apart.
    if (pixels <= TINY_SHAPE) {
        return 4;
    }
    if (pixels <= SMALL_SHAPE) {
        return 6;
    }
    // A round outline of n straight pieces round a shape d pixels across has pieces of pi d / n.
    constexpr float LONGEST_PIECE = 12;
    for (int segments : {8, 12, 16}) {
        if (pixels * PI / static_cast<float>(segments) <= LONGEST_PIECE) {
            return segments;
        }
    }
    return ROUND_SEGMENTS;
}

bool PrimitiveMeshes::hasDetail(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Capsule;
}

Vec2 PrimitiveMeshes::heightRange(PrimitiveMesh mesh) {
    if (mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Capsule) {
        return {-1, 1};
    }
    return {-RADIUS, RADIUS};
}

MeshData PrimitiveMeshes::cube() {
    MeshData mesh;
    const Vec3 x{RADIUS, 0, 0};
    const Vec3 y{0, RADIUS, 0};
    const Vec3 z{0, 0, RADIUS};
    addFace(mesh, x, y, z);
    addFace(mesh, -x, z, y);
    addFace(mesh, y, z, x);
    addFace(mesh, -y, x, z);
    addFace(mesh, z, x, y);
    addFace(mesh, -z, y, x);
    return mesh;
}

MeshData PrimitiveMeshes::sharedCornerCube() {
    // Each face owns one corner, no two faces the same one, and ends both its triangles there.
    struct Face {
        Vec3 normal;
        Vec3 owned;
    };
    const std::array<Face, 6> faces{{{{1, 0, 0}, {1, 1, 1}},
                                     {{-1, 0, 0}, {-1, -1, -1}},
                                     {{0, 1, 0}, {-1, 1, 1}},
                                     {{0, -1, 0}, {1, -1, -1}},
                                     {{0, 0, 1}, {1, -1, 1}},
                                     {{0, 0, -1}, {-1, 1, -1}}}};
    const auto cornerOf = [](Vec3 signs) {
        return static_cast<std::uint32_t>((signs.x > 0 ? 1 : 0) | (signs.y > 0 ? 2 : 0) |
                                          (signs.z > 0 ? 4 : 0));
    };
    MeshData mesh;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 signs{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                         (corner & 4) != 0 ? 1.0f : -1.0f};
        mesh.vertices.push_back({signs * RADIUS, glm::normalize(signs), {0, 0}});
    }
    for (const Face& face : faces) {
        mesh.vertices[cornerOf(face.owned)].normal = face.normal;
        // The face's corners counter-clockwise about its normal: u and v span it, u x v = normal.
        const Vec3 u{face.normal.z, face.normal.x, face.normal.y};
        const Vec3 v = glm::cross(face.normal, u);
        const std::array<std::uint32_t, 4> ring{cornerOf(face.normal - u - v), cornerOf(face.normal + u - v),
                                                cornerOf(face.normal + u + v), cornerOf(face.normal - u + v)};
        const auto first = static_cast<std::size_t>(
            std::find(ring.begin(), ring.end(), cornerOf(face.owned)) - ring.begin());
        const auto at = [&](std::size_t step) { return ring[(first + step) % ring.size()]; };
        mesh.indices.insert(mesh.indices.end(), {at(1), at(2), at(0), at(2), at(3), at(0)});
    }
    return mesh;
}

MeshData PrimitiveMeshes::sphere(int segments, int rings) {
    MeshData mesh;
    for (int row = 0; row <= rings; ++row) {
        const float v = static_cast<float>(row) / static_cast<float>(rings);
        addLatitudeRow(mesh, segments, -PI / 2 + v * PI, 0, v);
    }
    stitchRows(mesh, 0, rings + 1, segments + 1, true);
    return mesh;
}

MeshData PrimitiveMeshes::cylinder(int segments) {
    MeshData mesh;
    for (int row = 0; row < 2; ++row) {
        const float height = row == 0 ? -1.0f : 1.0f;
        for (int column = 0; column <= segments; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(segments);
            const Vec3 normal{std::cos(u * 2 * PI), 0, std::sin(u * 2 * PI)};
            mesh.vertices.push_back(
                {normal * RADIUS + Vec3(0, height, 0), normal, {u, static_cast<float>(row)}});
        }
    }
    stitchRows(mesh, 0, 2, segments + 1, false);
    addCap(mesh, segments, 1, true);
    addCap(mesh, segments, -1, false);
    return mesh;
}

MeshData PrimitiveMeshes::capsule(int segments, int rings) {
    // A ball cut at its equator, the halves pushed half a unit apart; the doubled equator rows make
    // the straight middle.
    MeshData mesh;
    const int half = rings / 2;
    int rows = 0;
    for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
        const float lift = hemisphere == 0 ? -RADIUS : RADIUS;
        for (int step = 0; step <= half; ++step) {
            const float latitude =
                -PI / 2 + static_cast<float>(hemisphere * half + step) / static_cast<float>(2 * half) * PI;
            const float height = std::sin(latitude) * RADIUS + lift;
            addLatitudeRow(mesh, segments, latitude, lift, (height + 1) / 2);
            ++rows;
        }
    }
    stitchRows(mesh, 0, rows, segments + 1, true);
    return mesh;
}

MeshData PrimitiveMeshes::plane() {
    MeshData mesh;
    addFace(mesh, {0, 0, 0}, {0, 0, 5}, {5, 0, 0});
    return mesh;
}

MeshData PrimitiveMeshes::quad() {
    MeshData mesh;
    addFace(mesh, {0, 0, 0}, {0, RADIUS, 0}, {RADIUS, 0, 0});
    // Seen from the front (-z) with x to the right, the texture stands upright.
    for (MeshVertex& vertex : mesh.vertices) {
        vertex.uv = Vec2(vertex.position.x, vertex.position.y) + Vec2(0.5f);
    }
    return mesh;
}

} // namespace engine

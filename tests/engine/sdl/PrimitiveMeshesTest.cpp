/*
 * Builds the primitive meshes and checks their geometry without drawing anything. The SHAPES table
 * feeds both the parametrised tests and the search for holes: each row says which mesh to build
 * and what box, closedness and detail to expect, and meshOf turns the row into vertices and
 * indices. The remaining tests call the builders directly to compare levels of detail, height
 * ranges and the choice of segment count from a size in pixels.
 */
#include "engine/sdl/PrimitiveMeshes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace engine;

namespace {

struct Shape {
    PrimitiveMesh mesh;
    const char* name;
    Vec3 min;
    Vec3 max;
    // A closed convex surface: every edge has two faces and every face looks away from the middle.
    bool closed;
    bool coarse = false;
    // The cube whose faces share their corners: only a triangle's last corner tells its normal.
    bool sharedCorners = false;
};

// The shared-corner cube has a builder of its own, so for its row the mesh and coarse fields play
// no part in what is built.
MeshData meshOf(const Shape& shape) {
    return shape.sharedCorners ? PrimitiveMeshes::sharedCornerCube()
                               : PrimitiveMeshes::build(shape.mesh, shape.coarse);
}

// The values follow the field order of Shape, and the two trailing flags default to false. Names
// become test names, so they must be unique and hold only letters and digits. A new row is picked
// up by the parametrised tests and, if closed, by the hole test as well.
const Shape SHAPES[] = {
    {PrimitiveMesh::Cube, "Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {PrimitiveMesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {PrimitiveMesh::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false},
    {PrimitiveMesh::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    {PrimitiveMesh::Sphere, "CoarseSphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, true},
    {PrimitiveMesh::Cylinder, "CoarseCylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, true},
    {PrimitiveMesh::Capsule, "CoarseCapsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, true},
    {PrimitiveMesh::Cube, "SharedCornerCube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, false, true},
};

class PrimitiveMeshesTest : public ::testing::TestWithParam<Shape> {};

// Positions rounded so that the doubled seam vertices of round shapes count as one.
std::tuple<long, long, long> welded(Vec3 p) {
    // Rounding to steps of 0.0001 turns 0.5 and 0.500001 both into 5000, and whole numbers also
    // make 0 and -0 the same map key.
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

} // namespace

TEST_P(PrimitiveMeshesTest, FillsItsDocumentedBoxWithValidTriangles) {
    const Shape& shape = GetParam();
    const MeshData mesh = meshOf(shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // The box starts inside out, so the first vertex replaces both corners whatever its position.
    Vec3 low(1e9f);
    Vec3 high(-1e9f);
    for (const MeshVertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        EXPECT_NEAR(glm::length(vertex.normal), 1, 1e-4);
        EXPECT_GE(vertex.uv.x, 0);
        EXPECT_LE(vertex.uv.x, 1);
        EXPECT_GE(vertex.uv.y, 0);
        EXPECT_LE(vertex.uv.y, 1);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Checked from both sides: a mesh that falls short of its box fails just as one that
        // sticks out of it.
        EXPECT_NEAR(low[axis], shape.min[axis], 1e-4) << shape.name << " axis " << axis;
        EXPECT_NEAR(high[axis], shape.max[axis], 1e-4) << shape.name << " axis " << axis;
    }
    // A single index past the end would make a reader of the mesh run off the vertex array, so the
    // test stops at the first one.
    for (std::uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
}

TEST_P(PrimitiveMeshesTest, EveryTriangleTurnsCounterClockwiseAboutItsOutwardNormal) {
    const Shape& shape = GetParam();
    const MeshData mesh = meshOf(shape);
    // The boxes with closed shapes are centred, so this is a point inside the shape and outward
    // can be measured from it.
    const Vec3 middle = (shape.min + shape.max) / 2.0f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area. A length near zero means that corners coincide or
        // lie in a line, and normalizing it below would give no usable direction.
        const Vec3 turn = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(turn), 1e-8f) << shape.name << " triangle " << i / 3 << " is degenerate";
        if (shape.sharedCorners) {
            // The flat colour of the face comes from the last corner, lit by its normal.
            EXPECT_GT(glm::dot(glm::normalize(turn), c.normal), 0.999f)
                << shape.name << " triangle " << i / 3;
        } else {
            // Smooth shapes have normals that lean away from the flat triangle, so the average of
            // the three is compared loosely: 0.5 is the cosine of 60 degrees. The shared-corner
            // case above demands 0.999, less than 3 degrees.
            const Vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
            EXPECT_GT(glm::dot(glm::normalize(turn), normal), 0.5f) << shape.name << " triangle " << i / 3;
        }
        // An open shape cannot pass this: the plane's middle lies in the plane itself, so the dot
        // product would be 0 for each of its triangles.
        if (shape.closed) {
            const Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(turn, centroid - middle), 0) << shape.name << " triangle " << i / 3;
        }
    }
}

// Without this generator the cases would be numbered; with it a failure names the shape, such as
// CoarseSphere.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshesTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& testInfo) { return testInfo.param.name; });

TEST(PrimitiveMeshes, ClosedShapesHaveNoHoles) {
    for (const Shape& shape : SHAPES) {
        if (!shape.closed) {
            continue;
        }
        const MeshData mesh = meshOf(shape);
        // Each directed edge of a closed surface appears once, and its reverse once.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            // The remainder closes the triangle: the edges run 0 to 1, 1 to 2 and, for k = 2, back
            // to corner 0.
            for (int k = 0; k < 3; ++k) {
                const Vec3 from = mesh.vertices[mesh.indices[i + k]].position;
                const Vec3 to = mesh.vertices[mesh.indices[i + (k + 1) % 3]].position;
                // Edges are keyed by position and not by index, because two faces meeting at a
                // hard edge or a texture seam may use different vertices there. Compared by index,
                // such an edge would look like a hole.
                ++edges[{welded(from), welded(to)}];
            }
        }
        for (const auto& [edge, count] : edges) {
            // Neighbours that turn the same way run along their common edge in opposite
            // directions. If one of them is flipped, both add the same directed edge and its count
            // becomes 2.
            EXPECT_EQ(count, 1) << shape.name << ": an edge is shared by two faces turning the same way";
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << shape.name << ": an edge borders a hole";
        }
    }
}

TEST(PrimitiveMeshes, CoarseRoundShapesHaveFewerCornersAndFlatOnesNoCoarseForm) {
    for (PrimitiveMesh round : {PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule}) {
        EXPECT_TRUE(PrimitiveMeshes::hasDetail(round));
        // Multiplying both sides keeps the comparison in whole numbers: coarse must stay below two
        // thirds of full, so with 600 full indices 399 pass and 400 do not.
        EXPECT_LT(PrimitiveMeshes::build(round, true).indices.size() * 3,
                  PrimitiveMeshes::build(round).indices.size() * 2);
    }
    for (PrimitiveMesh flat : {PrimitiveMesh::Cube, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        EXPECT_FALSE(PrimitiveMeshes::hasDetail(flat));
        // Asking for the coarse form of a flat shape is allowed and gives as many vertices as the
        // full one.
        EXPECT_EQ(PrimitiveMeshes::build(flat, true).vertices.size(),
                  PrimitiveMeshes::build(flat).vertices.size());
    }
}

TEST(PrimitiveMeshes, NoneHasNoTrianglesAndTallShapesSplitOverTheirFullHeight) {
    EXPECT_TRUE(PrimitiveMeshes::build(PrimitiveMesh::None).vertices.empty());
    // The capsule and the cube differ here, so a fixed range of half a unit up and down would cut
    // a capsule in the wrong places.
    EXPECT_EQ(PrimitiveMeshes::heightRange(PrimitiveMesh::Capsule), Vec2(-1, 1));
    EXPECT_EQ(PrimitiveMeshes::heightRange(PrimitiveMesh::Cube), Vec2(-0.5f, 0.5f));
}

TEST(PrimitiveMeshes, RoundShapesSeenSmallGetFewerSegmentsAndLargeOnesTheFullCount) {
    // The sizes sit close to both sides of several steps: 4.5 still gets 4 segments and 5 gets 6,
    // 30.5 gets 8 and 31 gets 12, 61 gets 16 and 62 the full count. Size 0 still gives 4 segments.
    const std::pair<float, int> sizes[] = {{0, 4},
                                           {4.5f, 4},
                                           {5, 6},
                                           {14, 6},
                                           {14.5f, 8},
                                           {20, 8},
                                           {30.5f, 8},
                                           {31, 12},
                                           {45, 12},
                                           {50, 16},
                                           {61, 16},
                                           {62, PrimitiveMeshes::ROUND_SEGMENTS},
                                           {2000, PrimitiveMeshes::ROUND_SEGMENTS}};
    for (const auto& [pixels, segments] : sizes) {
        EXPECT_EQ(PrimitiveMeshes::segmentsForPixels(pixels), segments) << pixels << " pixels";
    }
    EXPECT_LT(PrimitiveMeshes::buildWithSegments(PrimitiveMesh::Sphere, 8).indices.size(),
              PrimitiveMeshes::buildWithSegments(PrimitiveMesh::Sphere, 16).indices.size());
    // A segment count means nothing to a cube, so it is ignored and not refused.
    EXPECT_EQ(PrimitiveMeshes::buildWithSegments(PrimitiveMesh::Cube, 8).indices.size(),
              PrimitiveMeshes::build(PrimitiveMesh::Cube).indices.size());
}

TEST(PrimitiveMeshes, ACapsuleOfFewSegmentsKeepsRoundEnds) {
    const MeshData capsule = PrimitiveMeshes::buildWithSegments(PrimitiveMesh::Capsule, 6);
    // A cone would go straight from the rim of the straight middle (y 0.5) to the tip (y 1).
    bool between = false;
    for (const MeshVertex& vertex : capsule.vertices) {
        // A cone would have vertices at heights 0.5 and 1 but none between. The band stays clear
        // of both ends, so neither the rim nor the tip can satisfy it.
        between = between || (vertex.position.y > 0.6f && vertex.position.y < 0.95f);
    }
    EXPECT_TRUE(between);
    EXPECT_LT(capsule.indices.size(),
              PrimitiveMeshes::buildWithSegments(PrimitiveMesh::Capsule, 8).indices.size());
}

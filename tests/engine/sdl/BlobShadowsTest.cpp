#include "engine/sdl/BlobShadows.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A tile whose top is at height 0, 4 units square round the origin.
const WorldBox TILE{{-2, -1, -2}, {2, 0, 2}};
const Vec3 EYE{0, 5, -8};
const Vec3 OVERHEAD{0, 1, 0};

// A body of a character standing on the tile at (x, z), 1.8 units tall.
BlobShadows::Caster body(float x, float z, const void* root, float raised = 0) {
    return {{{x - 0.3f, raised, z - 0.3f}, {x + 0.3f, raised + 1.8f, z + 0.3f}}, root};
}

} // namespace

TEST(BlobShadows, AnObjectOnASurfaceGetsOneSoftBlobUnderItOnTheSurfacesTop) {
    const int character = 0;
    // The head's part sits on the body: the two make one object, so one blob.
    const std::vector<BlobShadows::Caster> casters{body(0.5f, 0, &character),
                                                   {{{0.3f, 1.8f, -0.2f}, {0.7f, 2.2f, 0.2f}}, &character}};
    const auto blobs = BlobShadows::place(casters, {TILE}, EYE, 50, OVERHEAD);
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_NEAR(blobs[0].center.x, 0.5f, 1e-4f);
    EXPECT_NEAR(blobs[0].center.z, 0, 1e-4f);
    EXPECT_NEAR(blobs[0].center.y, BlobShadows::LIFT, 1e-4f);
    EXPECT_GE(blobs[0].halfSize.x, 0.3f);
    EXPECT_FLOAT_EQ(blobs[0].strength, 1);
}

TEST(BlobShadows, ObjectsOutOfReachOrWithoutASurfaceOrUnlikeABodyCastNone) {
    const int root = 0;
    struct Case {
        const char* what;
        BlobShadows::Caster caster;
        float distance;
    };
    const std::vector<Case> cases{
        {"beyond the shadow distance", body(0, 0, &root), 5},
        {"no shadows at all", body(0, 0, &root), 0},
        {"beside the tile, over nothing", body(6, 0, &root), 50},
        {"floating too high over the tile", body(0, 0, &root, BlobShadows::MAX_HEIGHT + 1), 50},
        {"a kerb lying on the tile", {{{-1, 0, -0.1f}, {1, 0.1f, 0.1f}}, &root}, 50},
        {"wider than a blob suits", {{{-3, 0, -0.5f}, {3, 1, 0.5f}}, &root}, 50},
        {"under the tile", {{{-0.3f, -3, -0.3f}, {0.3f, -1.5f, 0.3f}}, &root}, 50},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(BlobShadows::place({c.caster}, {TILE}, EYE, c.distance, OVERHEAD).empty()) << c.what;
    }
}

TEST(BlobShadows, EachObjectHasItsOwnBlobOnTheHighestSurfaceUnderIt) {
    const int first = 0;
    const int second = 0;
    // A step on the tile, 0.5 high, under the second object only.
    const WorldBox step{{1, 0, -1}, {2, 0.5f, 1}};
    const auto blobs = BlobShadows::place({body(-1, 0, &first), body(1.5f, 0, &second, 0.5f)}, {TILE, step},
                                          EYE, 50, OVERHEAD);
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_NEAR(blobs[0].center.y, BlobShadows::LIFT, 1e-4f);
    EXPECT_NEAR(blobs[1].center.y, 0.5f + BlobShadows::LIFT, 1e-4f);
}

TEST(BlobShadows, AFloatingObjectsBlobFallsAwayFromASlantedLightAndFades) {
    const int root = 0;
    // The light stands up and to the right (+x): the shadow falls to the left.
    const auto blobs = BlobShadows::place({body(0, 0, &root, 1)}, {TILE}, EYE, 50, {1, 2, 0});
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_NEAR(blobs[0].center.x, -0.5f, 1e-4f);
    EXPECT_LT(blobs[0].strength, 1);
    EXPECT_GT(blobs[0].strength, 0);
}

TEST(BlobShadows, ASurfaceIsInReachOnlyWhereSomeCastersBlobCouldFallOnIt) {
    // Casters whose bottoms stand from 1 to 3 above the ground; a surface's top at `top`.
    struct Case {
        float top;
        bool inReach;
    };
    const Case cases[] = {
        {0, true},                            // under them all
        {3, true},                            // at the highest bottom
        {3.2f, false},                        // above every bottom
        {1 - BlobShadows::MAX_HEIGHT, false}, // a blob's full height under the lowest
        {1.5f - BlobShadows::MAX_HEIGHT, true},
    };
    for (const Case& c : cases) {
        const WorldBox surface{{-2, c.top - 1, -2}, {2, c.top, 2}};
        EXPECT_EQ(BlobShadows::anySurfaceInReach({surface}, 1, 3), c.inReach) << "top " << c.top;
        // Whatever is out of reach gets no blob from place either.
        if (!c.inReach) {
            const int root = 0;
            EXPECT_TRUE(
                BlobShadows::place({body(0, 0, &root, 1), body(1, 0, &root, 3)}, {surface}, EYE, 50, OVERHEAD)
                    .empty())
                << "top " << c.top;
        }
    }
    EXPECT_FALSE(BlobShadows::anySurfaceInReach({}, 1, 3));
}

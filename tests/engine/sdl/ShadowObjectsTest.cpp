/*
 * Checks which transform ShadowObjects picks as the root of each shadow caster, so that the shapes
 * of one character share an object. The pick climbs from the shape to the farthest parent that is
 * within reach and whose shapes together stay narrow enough. Each test builds a small hierarchy,
 * adds boxes with addCaster or addDistant, then reads casters, which lists them in the order they
 * were added.
 */
#include "engine/sdl/ShadowObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ShadowObjectsTest : public engine::testing::EngineFixture {
protected:
    static Transform& object(const char* name, Transform* parent = nullptr) {
        Transform& transform = GameObject::create(name).transform();
        if (parent != nullptr) {
            transform.setParent(parent);
        }
        return transform;
    }

    // A body 0.6 wide and 1.8 tall standing at (x, z).
    static WorldBox body(float x, float z) { return {{x - 0.3f, 0, z - 0.3f}, {x + 0.3f, 1.8f, z + 0.3f}}; }

    // GoogleTest builds a new fixture for each test, so every test starts with no shapes.
    ShadowObjects objects;
};

} // namespace

TEST_F(ShadowObjectsTest, TheShapesOfACharacterShareItAndTheWideTrackUnderThemTakesNone) {
    Transform& track = object("Track");
    Transform& floor = object("Floor", &track);
    Transform& runner = object("Runner", &track);
    Transform& bodyShape = object("Body", &runner);
    Transform& head = object("Head", &runner);
    Transform& other = object("Other", &track);
    // Ten wide and a hundred long: this box alone rules out Track as a root for everything below
    // it.
    objects.addCaster(floor, {{-5, -1, -50}, {5, 0, 50}});
    objects.addCaster(bodyShape, body(0, 0));
    // The head's footprint lies inside the body's, so Runner as a whole is still only 0.6 wide.
    objects.addCaster(head, {{-0.2f, 1.8f, -0.2f}, {0.2f, 2.2f, 0.2f}});
    objects.addCaster(other, body(3, 10));

    const auto& casters = objects.casters();
    ASSERT_EQ(casters.size(), 4u);
    EXPECT_EQ(casters[0].root, &floor) << "too wide for any parent: the floor is its own object";
    EXPECT_EQ(casters[1].root, &runner);
    EXPECT_EQ(casters[2].root, &runner);
    EXPECT_EQ(casters[3].root, &other) << "the shape itself when it has no parent of its own";
}

TEST_F(ShadowObjectsTest, ADistantShapeUnderTheSameParentKeepsTwoNearCharactersApart) {
    // Two characters side by side would fit one blob together; a third far away under the same
    // parent makes that parent too wide, so each keeps its own.
    Transform& crowd = object("Crowd");
    Transform& left = object("Left", &crowd);
    Transform& right = object("Right", &crowd);
    Transform& far = object("Far", &crowd);
    // The two bodies together span x from -1.3 to 1.3, which is 2.6 wide and still fits one
    // object.
    objects.addCaster(left, body(-1, 0));
    objects.addCaster(right, body(1, 0));

    ASSERT_EQ(objects.casters().size(), 2u);
    EXPECT_EQ(objects.casters()[0].root, &crowd) << "alone, the two fit one object";

    // Forgets the first round, so the same two shapes are judged again from nothing.
    objects.clear();
    objects.addCaster(left, body(-1, 0));
    objects.addCaster(right, body(1, 0));
    // Added after both casters and still changes their roots, so a root cannot be settled for good
    // at the moment its caster is added.
    objects.addDistant(far);
    const auto& casters = objects.casters();
    ASSERT_EQ(casters.size(), 2u);
    EXPECT_EQ(casters[0].root, &left);
    EXPECT_EQ(casters[1].root, &right);
}

TEST_F(ShadowObjectsTest, DistantShapesElsewhereChangeNothingAndGiveNoCasters) {
    Transform& runner = object("Runner");
    Transform& bodyShape = object("Body", &runner);
    for (int i = 0; i < 200; ++i) {
        Transform& stranger = object("Stranger");
        // Each part hangs under a Stranger of its own and shares no parent with Runner.
        objects.addDistant(object("Part", &stranger));
    }
    objects.addCaster(bodyShape, body(0, 0));
    const auto& casters = objects.casters();
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_EQ(casters[0].root, &runner);
}

TEST_F(ShadowObjectsTest, AShapeDeeperThanTheObjectDepthBelongsToAParentWithinReach) {
    // A chain of narrow parents longer than a shape's reach: the object is the farthest parent
    // the shape still reaches, not the chain's root.
    std::vector<Transform*> chain{&object("Level0")};
    // The chain ends up with MAX_OBJECT_DEPTH + 4 transforms, four more than a shape can reach.
    for (int level = 1; level < ShadowObjects::MAX_OBJECT_DEPTH + 4; ++level) {
        chain.push_back(&object("Level", chain.back()));
    }
    objects.addCaster(*chain.back(), body(0, 0));
    const auto& casters = objects.casters();
    ASSERT_EQ(casters.size(), 1u);
    // This index is 4, because the shape counts as the first step of its own reach: entries 4 to
    // MAX_OBJECT_DEPTH + 3 are exactly MAX_OBJECT_DEPTH transforms.
    EXPECT_EQ(casters[0].root, chain[chain.size() - ShadowObjects::MAX_OBJECT_DEPTH]);
}

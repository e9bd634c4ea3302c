/*
 * Compares the type lookups of components with the answers of dynamic_cast, over a small class
 * tree with a second base and a derived Transform. One test asks every component for each type
 * twice, so that first and repeated answers must agree; the other checks which component an object
 * returns when several fit.
 */
#include "engine/core/GameObject.h"
#include "tests/engine/core/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

class Shape : public Component {};
class Square : public Shape {};
class Circle : public Shape {};

// A second base after Component, so that the T inside a component sits at an offset.
class Tagged {
public:
    virtual ~Tagged() = default;
    // A value to read through a converted pointer: one that missed the base's offset would point
    // at other memory and not find 7 there.
    int mark = 7;
};
class TaggedSquare : public Square, public Tagged {};
class MarkedTransform : public Transform {};

class ComponentTypes : public EngineFixture {};

// Answers that a class's record learnt from one component must hold for the next one and must not
// leak into another class's record.
TEST_F(ComponentTypes, LookupsByTypeAnswerAsDynamicCastsDo) {
    GameObject& object = GameObject::create("Shapes");
    std::vector<Component*> components;
    // Two components of each class, so that the second is looked up after its class has already
    // been met.
    for (int round = 0; round < 2; ++round) {
        components.push_back(&object.addComponent<Square>());
        components.push_back(&object.addComponent<Circle>());
        components.push_back(&object.addComponent<TaggedSquare>());
    }
    components.push_back(&object.transform());
    // Beside the plain transform above, this one makes a lookup of MarkedTransform succeed for one
    // component and fail for the other.
    components.push_back(
        &GameObject::create("Marked", nullptr, std::make_unique<MarkedTransform>()).transform());
    for (Component* component : components) {
        SCOPED_TRACE(typeid(*component).name());
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(component->as<Shape>(), dynamic_cast<Shape*>(component));
            EXPECT_EQ(component->as<Square>(), dynamic_cast<Square*>(component));
            EXPECT_EQ(component->as<Circle>(), dynamic_cast<Circle*>(component));
            EXPECT_EQ(component->as<Tagged>(), dynamic_cast<Tagged*>(component));
            EXPECT_EQ(component->as<const Square>(), dynamic_cast<const Square*>(component));
            EXPECT_EQ(component->as<Transform>(), dynamic_cast<Transform*>(component));
            EXPECT_EQ(component->as<MarkedTransform>(), dynamic_cast<MarkedTransform*>(component));
        }
    }
    // Index 2 is the first round's TaggedSquare, after its Square and Circle.
    ASSERT_NE(components[2]->as<Tagged>(), nullptr);
    EXPECT_EQ(components[2]->as<Tagged>()->mark, 7);
}

TEST_F(ComponentTypes, GetComponentFindsTheFirstOfATypeOrADerivedOne) {
    GameObject& object = GameObject::create("Shapes");
    Circle& circle = object.addComponent<Circle>();
    TaggedSquare& tagged = object.addComponent<TaggedSquare>();
    Square& square = object.addComponent<Square>();
    EXPECT_EQ(object.getComponent<Shape>(), &circle);
    // Order of adding decides, not closeness of type: the derived tagged was added before the
    // exact Square.
    EXPECT_EQ(object.getComponent<Square>(), &tagged);
    EXPECT_EQ(object.getComponent<Tagged>(), &tagged);
    EXPECT_EQ(object.getComponents<Square>(), (std::vector<Square*>{&tagged, &square}));
    EXPECT_EQ(object.getComponent<Transform>(), &object.transform());
}

} // namespace

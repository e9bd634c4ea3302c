#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::test {

// Remembers the names of the objects whose colliders entered its object's colliders.
class TriggerRecorder : public Component {
public:
    std::vector<std::string> entered;
    void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

// An object at `position` with a box collider of `size`.
inline GameObject& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false,
                       Transform* parent = nullptr) {
    GameObject& object = GameObject::create(name, parent);
    object.transform().setPosition(position);
    auto& collider = object.addComponent<BoxCollider>();
    collider.size = size;
    collider.isTrigger = trigger;
    return object;
}

inline TriggerRecorder& recorderOn(GameObject& object) {
    return object.addComponent<TriggerRecorder>();
}

// A fresh scene and physics world for every test.
class PhysicsTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset();
        Physics::reset();
    }
    void TearDown() override {
        SceneManager::reset();
        Physics::reset();
    }
};

} // namespace engine::test

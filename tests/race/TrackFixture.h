#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "src/app/prefabs/TrackPrefabs.h"
#include "src/race/LevelBuilder.h"
#include "src/race/ThemeController.h"
#include "tests/progression/SceneFixture.h"

#include <string>
#include <vector>

namespace lanes::testing {

// A scene with the track builder and the theme controller set up from the game's own prefabs, as
// the game scene has them, with trigger detection running and a seeded random stream.
class TrackFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Physics::attachToEngineLoop();
        engine::Random::initState(20240611);

        engine::GameObject& controllers = engine::GameObject::create("Level");
        theme = &controllers.addComponent<ThemeController>();
        builder = &controllers.addComponent<LevelBuilder>();
        container = &engine::GameObject::create("Level Container").transform();
        floor = &TrackPrefabs::floor(nullptr);
        TrackPrefabs::setUp(*builder, *container, *floor);
        frame(); // the builder starts (and hides the floor)
    }

    static std::vector<Category> categories(int count) {
        std::vector<Category> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(
                Category{-(i + 1), "Category " + std::to_string(i + 1), "", "tag" + std::to_string(i + 1)});
        }
        return list;
    }

    static std::vector<std::string> words(int count) { return std::vector<std::string>(count, "BANANA"); }

    // Builds `laneCount` lanes of `categoryCount` walls in the current theme.
    void buildLanes(int laneCount, int categoryCount) {
        for (int lane = 0; lane < laneCount; ++lane) {
            builder->buildPlatform(lane, engine::Color(0.9f, 0.6f, 0.1f), categories(categoryCount), 'B',
                                   words(categoryCount));
        }
    }

    ThemeController* theme = nullptr;
    LevelBuilder* builder = nullptr;
    engine::Transform* container = nullptr;
    engine::GameObject* floor = nullptr;
};

} // namespace lanes::testing

// What trigger detection and ground ray casts cost in a race: five lanes of 50 tiles, four wall
// triggers and a wall per lane, the finish line, a water surface under everything and five
// running characters (capsule and rigid body) -- 297 colliders.

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Vec3;

constexpr int LANES = 5;
constexpr int TILES_PER_LANE = 50;
constexpr float STEP = 2;
constexpr float TRACK_LENGTH = STEP * (TILES_PER_LANE - 1);

BoxCollider& addBox(const std::string& name, Vec3 position, Vec3 size, bool trigger) {
    GameObject& object = GameObject::create(name);
    object.transform().setPosition(position);
    auto& box = object.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

std::vector<GameObject*> buildRace() {
    engine::SceneManager::reset();
    engine::Physics::reset();
    for (int lane = 0; lane < LANES; ++lane) {
        const float x = STEP * static_cast<float>(lane);
        for (int tile = 0; tile < TILES_PER_LANE; ++tile) {
            addBox("Tile", {x, -0.25f, STEP * static_cast<float>(tile)}, {2, 0.5f, 2}, false);
        }
        for (int wall = 1; wall <= 4; ++wall) {
            const float z = 20.0f * static_cast<float>(wall);
            addBox("WallTrigger", {x, 1, z - 0.5f}, {2, 2, 0.5f}, true);
            addBox("Wall", {x, 1.5f, z}, {2, 3, 0.2f}, false);
        }
    }
    addBox("FinishLine", {4, 1, TRACK_LENGTH}, {10, 2, 2}, true);
    // Deep enough to overlap every tile: the worst case for the sweep.
    addBox("Water", {4, -1, TRACK_LENGTH / 2}, {60, 1.5f, 200}, true);

    std::vector<GameObject*> runners;
    for (int lane = 0; lane < LANES; ++lane) {
        GameObject& runner = GameObject::create("Runner");
        runner.setTag("Character");
        runner.transform().setPosition({STEP * static_cast<float>(lane), 0, 0});
        runner.addComponent<engine::Rigidbody>().isKinematic = true;
        runner.addComponent<engine::CapsuleCollider>().center = {0, 1, 0};
        runners.push_back(&runner);
    }
    return runners;
}

// One fixed step of a race in full flow: every runner moves on by 4 units per second.
void BM_RaceFixedStep(benchmark::State& state) {
    const std::vector<GameObject*> runners = buildRace();
    float z = 0;
    for (auto _ : state) {
        z = z >= TRACK_LENGTH ? 0 : z + 0.08f;
        for (GameObject* runner : runners) {
            Vec3 position = runner->transform().position();
            position.z = z;
            runner->transform().setPosition(position);
        }
        engine::Physics::simulateStep();
    }
    state.counters["colliders"] = static_cast<double>(engine::Physics::colliderCount());
    state.counters["overlaps"] = static_cast<double>(engine::Physics::overlapCount());
    engine::SceneManager::reset();
}
BENCHMARK(BM_RaceFixedStep)->Unit(benchmark::kMicrosecond);

// The bonus stage's ground test: straight down from one unit above a runner's feet.
void BM_GroundRaycast(benchmark::State& state) {
    const std::vector<GameObject*> runners = buildRace();
    runners.front()->transform().setPosition({0, 0, 51});
    const Vec3 origin = runners.front()->transform().position() + Vec3(0, 1, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics::raycast(origin, Vec3(0, -1, 0)));
    }
    engine::SceneManager::reset();
}
BENCHMARK(BM_GroundRaycast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

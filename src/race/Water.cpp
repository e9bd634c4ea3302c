/*
 * Runs a scrolling surface that answers characters with splashes and sends up bubbles. On waking
 * it swaps in a private material, which each frame then scrolls; without a renderer or material
 * the scrolling is skipped. A bubble template, if set, starts one endless coroutine that places
 * bubbles within limits read from the current LevelBuilder.
 */
#include "src/race/Water.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/race/LevelBuilder.h"
#include "src/race/SwampBubble.h"

#include <algorithm>

namespace lanes {

namespace {

constexpr const char* CHARACTER_TAG = "Character";
// Splashes sit just above the surface so that they are not hidden inside it.
constexpr float SPLASH_LIFT = 0.01f;

} // namespace

// Doubles the track's end, adds 10 and clamps the result: an end at 12 gives 34, while 19 or more
// gives the cap of 48. Without a builder it is 0, so bubbles keep to z from -5 to 0.
float Water::bubbleMaxZ() {
    const LevelBuilder* builder = LevelBuilder::instance.get();
    if (builder == nullptr) {
        return 0;
    }
    float trackEnd =
        builder->levelLength + builder->step() * static_cast<float>(builder->platformsAfterFinish);
    return std::clamp(trackEnd * 2 + 10, 0.0f, BUBBLE_MAX_Z);
}

void Water::awake() {
    if (meshRenderer) {
        if (auto shared = meshRenderer->sharedMaterial()) {
            // Scrolling writes the texture offset every frame; a copy keeps the template's material
            // (and every other surface made from it) untouched.
            waterMaterial = shared->copy();
            meshRenderer->setSharedMaterial(waterMaterial);
        }
    }
}

void Water::start() {
    // spawnBubble() instantiates the template unchecked, so this test is what keeps an empty one
    // out.
    if (bubbleTemplate) {
        startCoroutine(spawnBubbles());
    }
}

void Water::update() {
    if (waterMaterial) {
        waterMaterial->mainTextureOffset += waterCurrent * engine::Time::deltaTime();
    }
}

void Water::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(CHARACTER_TAG) || !splashTemplate) {
        return;
    }
    engine::Vec3 where = other.transform().position();
    engine::Transform& splash = engine::Instantiate(splashTemplate, nullptr);
    // Height comes from the surface rather than the collider, which may already be below it when
    // the trigger fires.
    splash.setPosition({where.x, transform().position().y + SPLASH_LIFT, where.z});
    splash.setRotation(engine::Rotation::identity());
}

engine::Routine Water::spawnBubbles() {
    co_await engine::waitForSeconds(BUBBLE_INTERVAL_SECONDS);
    while (true) {
        spawnBubble();
        co_await engine::waitForSeconds(BUBBLE_INTERVAL_SECONDS);
    }
}

void Water::spawnBubble() {
    const LevelBuilder* builder = LevelBuilder::instance.get();
    float minX = builder ? builder->levelMinX() : 0;
    float maxX = builder ? builder->levelMaxX() : 0;
    // Lanes spanning -3 to 3 give x from -13 to 13; without a builder the span is -10 to 10.
    float x = engine::Random::range(minX - BUBBLE_SIDE_MARGIN, maxX + BUBBLE_SIDE_MARGIN);
    float z = engine::Random::range(BUBBLE_MIN_Z, bubbleMaxZ());
    SwampBubble& bubble = engine::Instantiate(bubbleTemplate, &transform());
    bubble.transform().setLocalPosition({x, 0, z});
}

} // namespace lanes

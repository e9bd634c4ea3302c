/*
 * Keeps one process-wide set of render settings behind static accessors. The set is built with its
 * defaults on first use, and every accessor reads or writes that same instance without locking.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

const Color DEFAULT_AMBIENT_LIGHT{0.21f, 0.23f, 0.26f, 1};

struct Settings {
    std::shared_ptr<Material> skybox;
    float shadowDistance = RenderSettings::DEFAULT_SHADOW_DISTANCE;
    Color ambientLight = DEFAULT_AMBIENT_LIGHT;
};

Settings& settings() {
    // Allocated once and never deleted, so code that runs during static destruction can still use
    // the settings.
    static Settings* instance = new Settings();
    return *instance;
}

} // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    return settings().skybox;
}

void RenderSettings::setSkybox(std::shared_ptr<Material> material) {
    settings().skybox = std::move(material);
}

float RenderSettings::shadowDistance() {
    return settings().shadowDistance;
}

void RenderSettings::setShadowDistance(float distance) {
    // Negative distances are stored as 0: -5 becomes 0, 30 stays 30.
    settings().shadowDistance = std::max(distance, 0.0f);
}

Color RenderSettings::ambientLight() {
    return settings().ambientLight;
}

void RenderSettings::setAmbientLight(const Color& color) {
    settings().ambientLight = color;
}

void RenderSettings::reset() {
    // Assigning a default-built set also releases this set's hold on the skybox material.
    settings() = Settings{};
}

} // namespace engine

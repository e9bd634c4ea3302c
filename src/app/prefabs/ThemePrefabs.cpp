/*
 * Makes the scenery that changes with the level theme: the surface under the track with its splash
 * trigger, the swamp's bubbles and the skies. One table, lookOf, holds a theme's colours, texture,
 * shader and drift; surface turns a row into a material and wraps it in a template, and
 * buildSurface runs later, when that template is instantiated. The templates capture values and
 * shared pointers, so instances of one surface template share its material. Objects are created
 * asleep, given their components and settings, and woken last, so that components wake with their
 * fields in place.
 */
#include "src/app/prefabs/ThemePrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/race/SwampBubble.h"
#include "src/race/Water.h"

#include <string>

namespace lanes {

namespace {

// A text that does not parse gives white instead of an error, so a mistyped colour shows up as a
// white part.
engine::Color hex(const char* text) {
    return engine::Color::fromHex(text).value_or(engine::Color::white());
}

// How one theme's surface looks and moves.
struct SurfaceLook {
    // Also the stem of the object names: Swamp becomes Swamp Surface and Swamp Splash.
    const char* name;
    const char* texture;
    engine::Color color;
    engine::ShaderKind shader;
    // Handed to Water as its waterCurrent. The swamp's 0.012 on the second axis is a fifth of the
    // water's 0.06, so it creeps where water flows.
    engine::Vec2 current;
    engine::Color splashColor;
    bool bubbles;
};

// The flying platforms break out to the neutral row at the end, as would a value outside the enum,
// so there is a look for whatever is passed. surface returns before it gets here with that theme.
SurfaceLook lookOf(LevelTheme theme) {
    switch (theme) {
    case LevelTheme::WaterLevel:
        return {"Water",        "water", hex("#2B7BB9E6"), engine::ShaderKind::Transparent, {0.02f, 0.06f},
                hex("#D6EEFF"), false};
    case LevelTheme::SwampLevel:
        return {"Swamp",        "swamp", hex("#4E6B3A"), engine::ShaderKind::Standard, {0.004f, 0.012f},
                hex("#9DB86F"), true};
    case LevelTheme::LavaLevel:
        // Lava gives its own light, so it is drawn unlit and never looks dull in shadow.
        return {"Lava",          "lava",         hex("#F25C05"), engine::ShaderKind::Unlit,
                {0.01f, 0.025f}, hex("#FFC15E"), false};
    case LevelTheme::SlimeLevel:
        return {"Slime",         "slime",        hex("#8EE04A"), engine::ShaderKind::Standard,
                {0.008f, 0.02f}, hex("#D4FF9E"), false};
    case LevelTheme::FlyingPlatforms:
        break;
    }
    return {"Sky", "", engine::Color::white(), engine::ShaderKind::Standard, {0, 0}, engine::Color::white(),
            false};
}

// The surface reaches far beyond the longest track and the widest field of lanes, and well behind
// the start, so that the camera never sees its edge.
const engine::Vec3 SURFACE_CENTER{5, 0, 60};
const engine::Vec3 SURFACE_SCALE{16, 1, 30};
// Below the surface, out of reach of racers on the tiles: only a racer that falls touches it.
const engine::Vec3 SPLASH_TRIGGER_CENTER{5, -1.0f, 60};
// Centred at y = -1 and 1.6 high, the box spans y from -1.8 to -0.2, a gap of 0.2 below the
// surface at y = 0. It runs from x = -75 to 85 and from z = -90 to 210, about the same x and z as
// the plane, so move the two together.
const engine::Vec3 SPLASH_TRIGGER_SIZE{160, 1.6f, 300};

// Makes a one-shot spray: with no steady rate and a single burst at time 0, all `count` drops
// leave together. It comes back still asleep; the caller chooses playOnAwake first and activates
// it afterwards.
engine::ParticleSystem& droplets(engine::Transform* parent, const std::string& name, engine::Color color,
                                 int count, float speed, float size) {
    engine::GameObject& object = engine::GameObject::create(name, parent);
    object.setActive(false);
    auto& particles = object.addComponent<engine::ParticleSystem>();
    particles.loop = false;
    particles.duration = 1;
    particles.startLifetime = 0.8f;
    particles.startSpeed = speed;
    particles.startSize = size;
    particles.startColor = color;
    particles.gravityModifier = 1;
    particles.rateOverTime = 0;
    particles.bursts = {engine::ParticleBurst{0, count}};
    particles.shape = engine::ParticleShape::Sphere;
    particles.shapeRadius = 0.2f;
    // In world space, drops already in the air keep their own paths if the emitter moves.
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    particles.material = engine::Material::create(name, engine::ShaderKind::Transparent, color);
    return particles;
}

engine::Template<engine::Transform> splashOf(const SurfaceLook& look) {
    // Colour and name are copied out of `look`, because Water keeps the template after
    // buildSurface has returned and its local look is gone.
    const engine::Color color = look.splashColor;
    const std::string name = std::string(look.name) + " Splash";
    return engine::Template<engine::Transform>(
        [color, name](engine::Transform* parent) -> engine::Transform& {
            engine::ParticleSystem& splash = droplets(parent, name, color, 30, 4, 0.25f);
            splash.playOnAwake = true;
            splash.gameObject().setActive(true);
            return splash.transform();
        });
}

// Runs for each instantiated surface. It looks the theme up again for the names and the current,
// while the material and the bubble template come ready made from surface.
engine::Transform& buildSurface(engine::Transform* parent, LevelTheme theme,
                                const std::shared_ptr<engine::Material>& material,
                                const engine::Template<SwampBubble>& bubbles) {
    const SurfaceLook look = lookOf(theme);
    engine::GameObject& root = engine::GameObject::create(std::string(look.name) + " Surface", parent);
    root.setActive(false);

    engine::GameObject& plane = engine::GameObject::create("Plane", &root.transform());
    plane.transform().setLocalPosition(SURFACE_CENTER);
    plane.transform().setLocalScale(SURFACE_SCALE);
    auto& renderer = plane.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::PrimitiveMesh::Plane;
    renderer.castShadows = false;
    renderer.setSharedMaterial(material);

    // The trigger sits on the unscaled root, not on the plane, so its centre and size are not
    // multiplied by the plane's 16 and 30.
    auto& trigger = root.addComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = SPLASH_TRIGGER_CENTER;
    trigger.size = SPLASH_TRIGGER_SIZE;

    auto& water = root.addComponent<Water>();
    water.meshRenderer = &renderer;
    water.waterCurrent = look.current;
    water.splashTemplate = splashOf(look);
    if (look.bubbles) {
        water.bubbleTemplate = bubbles;
    }
    root.setActive(true);
    return root.transform();
}

std::shared_ptr<engine::Material> sky(const char* name, const char* top, const char* bottom, float exposure) {
    auto material = engine::Material::create(name, engine::ShaderKind::Skybox);
    material->setColor("_SkyTint", hex(top));
    material->setColor("_GroundColor", hex(bottom));
    material->setFloat("_Exposure", exposure);
    return material;
}

} // namespace

engine::Template<engine::Transform> ThemePrefabs::surface(LevelTheme theme) {
    if (theme == LevelTheme::FlyingPlatforms) {
        return {};
    }
    const SurfaceLook look = lookOf(theme);
    // Every surface of a theme starts from this material; Water copies it before scrolling.
    auto material = engine::Material::create(look.name, look.shader, look.color);
    material->mainTexture = look.texture;
    // The repeats follow the plane's scale, 16 by 30, so a larger plane gets more repeats and not
    // a stretched texture.
    material->mainTextureScale = {SURFACE_SCALE.x, SURFACE_SCALE.z};
    engine::Template<SwampBubble> bubbles = look.bubbles ? swampBubble() : engine::Template<SwampBubble>();
    return engine::Template<engine::Transform>(
        [theme, material, bubbles](engine::Transform* parent) -> engine::Transform& {
            return buildSurface(parent, theme, material, bubbles);
        });
}

// The skin and the burst template are made once and shared by the bubbles of the returned
// template; each burst still gets a material of its own from droplets.
engine::Template<SwampBubble> ThemePrefabs::swampBubble() {
    auto skin = engine::Material::create("Swamp Bubble", engine::ShaderKind::Transparent, hex("#7F9C5AB3"));
    const engine::Color dropletColor = hex("#B5CC8E");
    auto burst = engine::Template<engine::ParticleSystem>(
        [dropletColor](engine::Transform* parent) -> engine::ParticleSystem& {
            engine::ParticleSystem& particles =
                droplets(parent, "Bubble Burst", dropletColor, 12, 1.5f, 0.08f);
            // Unlike the splash, the burst stays silent when it wakes and waits to be played.
            particles.playOnAwake = false;
            particles.gameObject().setActive(true);
            return particles;
        });
    return engine::Template<SwampBubble>([skin, burst](engine::Transform* parent) -> SwampBubble& {
        engine::GameObject& object = engine::GameObject::create("Swamp Bubble", parent);
        object.setActive(false);
        // Born at nothing, so that it never shows at full size before it starts growing.
        object.transform().setLocalScale(engine::Vec3(0));
        auto& renderer = object.addComponent<engine::MeshRenderer>();
        renderer.mesh = engine::PrimitiveMesh::Sphere;
        renderer.castShadows = false;
        renderer.setSharedMaterial(skin);
        auto& bubble = object.addComponent<SwampBubble>();
        bubble.burstParticleSystem = burst;
        object.setActive(true);
        return bubble;
    });
}

// The list is positional and carries no theme value, so a new theme needs its sky inserted at the
// matching place.
std::vector<std::shared_ptr<engine::Material>> ThemePrefabs::skyboxes() {
    return {
        sky("Sky Flying Platforms", "#7EC8F5", "#E3F3FD", 1.2f),
        sky("Sky Water", "#8FD3FE", "#2B7BB9", 1.1f),
        sky("Sky Swamp", "#A7B89A", "#3C4F2E", 0.9f),
        sky("Sky Lava", "#FF9A5A", "#3B1A12", 1.0f),
        sky("Sky Slime", "#C6F5A0", "#3E7A2A", 1.05f),
    };
}

} // namespace lanes

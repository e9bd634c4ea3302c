#include "src/app/prefabs/CharacterPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "src/presentation/NameLabelFade.h"
#include "src/race/Character.h"

namespace lanes {

namespace {

// The racer stands on its origin and is about two units tall, like the skin models.
constexpr float BODY_HEIGHT = 2.0f;
constexpr float BODY_RADIUS = 0.5f;
// Above the tallest hat (the wizard's reaches about 2.7).
constexpr engine::Vec3 NAME_POSITION{0, 2.9f, 0};
constexpr engine::Vec3 INDICATOR_POSITION{0, 3.6f, 0};
constexpr engine::Color INDICATOR_COLOR{1.0f, 0.84f, 0.1f, 1};
constexpr engine::Color SPEED_TRAIL_COLOR{0.55f, 0.9f, 1.0f, 0.8f};
// Names take their racer's colour, the colour of the lane under them too: a dark rim (in glyph
// pixels) keeps them apart from it.
constexpr engine::Color NAME_OUTLINE{0.118f, 0.141f, 0.251f, 0.85f};
constexpr float NAME_OUTLINE_WIDTH = 3;

engine::TextMesh& addNameText(engine::Transform& root) {
    engine::GameObject& object = engine::GameObject::create("NameText", &root);
    object.transform().setLocalPosition(NAME_POSITION);
    auto& text = object.addComponent<engine::TextMesh>();
    text.fontSize = 48;
    text.characterSize = 0.05f;
    text.anchor = engine::TextMesh::Anchor::LowerCenter;
    text.alignment = engine::TextMesh::Alignment::Center;
    text.outlineColor = NAME_OUTLINE;
    text.outlineWidth = NAME_OUTLINE_WIDTH;
    // A camera gliding over the racer's head would otherwise pass through the name.
    object.addComponent<NameLabelFade>();
    return text;
}

void addShape(engine::Transform& parent, const char* name, engine::PrimitiveMesh mesh, engine::Vec3 position,
              engine::Vec3 scale, engine::Vec3 angles, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    object.transform().setLocalEulerAngles(angles);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.castShadows = false;
    renderer.setSharedMaterial(material);
}

// A bright arrow over the player's racer pointing down at it, so the player finds themself at once.
engine::GameObject& addUserIndicator(engine::Transform& root) {
    engine::GameObject& indicator = engine::GameObject::create("UserIndicator", &root);
    indicator.transform().setLocalPosition(INDICATOR_POSITION);
    auto material = engine::Material::create("UserIndicator", engine::ShaderKind::Unlit, INDICATOR_COLOR);
    addShape(indicator.transform(), "Shaft", engine::PrimitiveMesh::Cube, {0, 0.35f, 0}, {0.18f, 0.5f, 0.18f},
             {0, 0, 0}, material);
    // A square turned on its corner reads as the arrow's head from behind and from the side.
    addShape(indicator.transform(), "Head", engine::PrimitiveMesh::Cube, {0, 0, 0}, {0.38f, 0.38f, 0.18f},
             {0, 0, 45}, material);
    indicator.setActive(false);
    return indicator;
}

engine::ParticleSystem& addSpeedParticles(engine::Transform& root) {
    engine::GameObject& object = engine::GameObject::create("SpeedParticles", &root);
    object.transform().setLocalPosition({0, 1.0f, -0.45f});
    // Emitted backwards, so the streaks trail behind the running racer.
    object.transform().setLocalEulerAngles({0, 180, 0});
    auto& particles = object.addComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = true;
    particles.duration = 1;
    particles.startLifetime = 0.35f;
    particles.startSpeed = 3;
    particles.startSize = 0.12f;
    particles.startColor = SPEED_TRAIL_COLOR;
    particles.rateOverTime = 40;
    particles.maxParticles = 60;
    particles.shape = engine::ParticleShape::Cone;
    particles.shapeRadius = 0.4f;
    particles.shapeAngle = 12;
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    particles.material =
        engine::Material::create("SpeedTrail", engine::ShaderKind::Additive, SPEED_TRAIL_COLOR);
    return particles;
}

} // namespace

Character& CharacterPrefab::build(engine::Transform* parent) {
    engine::GameObject& root = engine::GameObject::create("Character", parent);
    root.setTag("Character");

    auto& body = root.addComponent<engine::CapsuleCollider>();
    body.center = {0, BODY_HEIGHT / 2, 0};
    body.height = BODY_HEIGHT;
    body.radius = BODY_RADIUS;
    body.direction = 1;
    auto& rigidbody = root.addComponent<engine::Rigidbody>();
    rigidbody.isKinematic = true;
    rigidbody.useGravity = false;
    rigidbody.setFreezeRotation(true);

    auto& character = root.addComponent<Character>();
    character.capsuleCollider = engine::Ref<engine::CapsuleCollider>(body);
    character.characterRigidbody = engine::Ref<engine::Rigidbody>(rigidbody);
    character.nameText = engine::Ref<engine::TextMesh>(addNameText(root.transform()));
    character.userIndicator = engine::Ref<engine::GameObject>(addUserIndicator(root.transform()));
    character.speedParticles = engine::Ref<engine::ParticleSystem>(addSpeedParticles(root.transform()));
    return character;
}

engine::Template<Character> CharacterPrefab::characterTemplate() {
    return engine::Template<Character>([](engine::Transform* parent) -> Character& { return build(parent); });
}

} // namespace lanes

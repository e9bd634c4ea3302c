/*
 * Builds each skin's character from primitive meshes hung on a common bone tree. A table pairs a
 * skin key with a look function, and key listing, model templates, direct building and the check
 * of the skins config all go through that table. While a look function runs, a file-level pointer
 * leads to a palette through which the model's parts share materials. Every model root gets an
 * animator on one shared controller, whose states and transitions are set up here on first use. A
 * skin's swatch colour is read back from a throwaway model, so it depends on the part names used
 * here.
 */
#include "src/app/prefabs/SkinModels.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/app/ConfigFile.h"
#include "src/progression/CharacterDatabase.h"

#include <fmt/format.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace lanes {

namespace {

using engine::Color;
using engine::PrimitiveMesh;
using engine::Transform;
using engine::Vec3;

constexpr Color SKIN_TONE{0.96f, 0.78f, 0.62f, 1};
constexpr Color WHITE{0.97f, 0.97f, 0.95f, 1};
constexpr Color INK{0.08f, 0.08f, 0.1f, 1};
constexpr Color GOLD{0.95f, 0.75f, 0.2f, 1};

// The skeleton every model shares. The bonus stage carries blocks in the right hand, so that chain
// must be exactly these names; the renderer poses the bones from the animator's state.
struct Skeleton {
    // The thighs hang here, and so does the fox's tail, so these parts follow the hips rather than
    // the chest.
    Transform* pelvis = nullptr;
    Transform* chest = nullptr; // spine.002
    Transform* neck = nullptr;  // spine.003: head pieces hang here
    // In this and the other pairs index 0 is the right side, at positive x, and index 1 the left.
    Transform* upperArm[2] = {nullptr, nullptr};
    Transform* forearm[2] = {nullptr, nullptr};
    Transform* hand[2] = {nullptr, nullptr};
    // There is no knee bone: a leg is one capsule on its thigh and swings as a whole.
    Transform* thigh[2] = {nullptr, nullptr};
};

// The position is relative to the parent bone, so moving one bone in the tree carries everything
// below it.
Transform& bone(Transform& parent, const std::string& name, Vec3 position) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setLocalPosition(position);
    return object.transform();
}

Skeleton buildSkeleton(Transform& root) {
    Skeleton skeleton;
    Transform& metarig = bone(root, "metarig", {0, 0, 0});
    skeleton.pelvis = &bone(metarig, "pelvis", {0, 0.75f, 0});
    Transform& spine1 = bone(*skeleton.pelvis, "spine.001", {0, 0.2f, 0});
    skeleton.chest = &bone(spine1, "spine.002", {0, 0.2f, 0});
    skeleton.neck = &bone(*skeleton.chest, "spine.003", {0, 0.2f, 0});
    const char* sides[2] = {"R", "L"};
    for (int side = 0; side < 2; ++side) {
        // Mirrors the left side: the same offsets are used with x negated.
        const float x = side == 0 ? 1.0f : -1.0f;
        Transform& shoulder =
            bone(*skeleton.neck, fmt::format("shoulder.{0}", sides[side]), {0.2f * x, 0.12f, 0});
        skeleton.upperArm[side] =
            &bone(shoulder, fmt::format("upper_arm.{0}", sides[side]), {0.14f * x, 0, 0});
        skeleton.forearm[side] =
            &bone(*skeleton.upperArm[side], fmt::format("forearm.{0}", sides[side]), {0, -0.3f, 0});
        skeleton.hand[side] =
            &bone(*skeleton.forearm[side], fmt::format("hand.{0}", sides[side]), {0, -0.28f, 0});
        skeleton.thigh[side] =
            &bone(*skeleton.pelvis, fmt::format("thigh.{0}", sides[side]), {0.16f * x, 0, 0});
    }
    return skeleton;
}

// The materials of the model being built, one for each shader and colour: a crowd of characters
// then brings the renderer a few materials a character instead of one a part. Nothing changes a
// character's materials once it is built.
using PaletteKey = std::tuple<engine::ShaderKind, float, float, float, float>;
// Null except while a PaletteScope lives. It doesn't own the map, and there is one pointer for the
// whole file, so models have to be built one after another.
std::map<PaletteKey, std::shared_ptr<engine::Material>>* buildingPalette = nullptr;

// Makes the parts built while it lives share their materials.
struct PaletteScope {
    // Scopes must not be nested: the end of an inner one sets the pointer to null instead of
    // restoring the outer palette, and later parts would each get a material of their own.
    PaletteScope() { buildingPalette = &materials; }
    ~PaletteScope() { buildingPalette = nullptr; }
    // The global pointer holds the address of this object's own map. A copy would not be the
    // registered palette, yet its destructor would still clear the pointer.
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;
    std::map<PaletteKey, std::shared_ptr<engine::Material>> materials;
};

// Looks the material up by shader and colour and creates it on the first miss. The name isn't part
// of the key, so the first part to ask names the material: the ninja's legs, arms, torso and head
// are one colour and share the one named "Leg.R".
std::shared_ptr<engine::Material> paletteMaterial(const std::string& name, engine::ShaderKind shader,
                                                  Color color) {
    // With no scope open there is nothing to share with, so each call makes a new material.
    if (buildingPalette == nullptr) {
        return engine::Material::create(name, shader, color);
    }
    // The components are compared exactly, so two parts share only when their colours are written
    // with the same numbers. The shader separates them too: the fox's unlit eyes and its standard
    // nose are both INK but use two materials.
    const PaletteKey key{shader, color.r, color.g, color.b, color.a};
    auto found = buildingPalette->find(key);
    if (found == buildingPalette->end()) {
        found = buildingPalette->emplace(key, engine::Material::create(name, shader, color)).first;
    }
    return found->second;
}

// Adds one visible part to a bone. Position, scale and angles (in degrees) are local to that bone,
// so the part follows its pose. The shader comes last, so a caller that wants another one has to
// write out the angles even when they are zero.
Transform& shape(Transform& parent, const std::string& name, PrimitiveMesh mesh, Vec3 position, Vec3 scale,
                 Color color, Vec3 angles = {0, 0, 0},
                 engine::ShaderKind shader = engine::ShaderKind::Standard) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    object.transform().setLocalEulerAngles(angles);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    // A character casts its blob on the ground and takes none itself.
    renderer.receiveShadows = false;
    renderer.setSharedMaterial(paletteMaterial(name, shader, color));
    return object.transform();
}

// Colours and shapes of the common figure: legs, torso, head, arms and a pair of eyes.
struct Figure {
    // The looks fill this struct with designated initialisers, which must follow the order of
    // declaration, so reordering the fields can stop them compiling.
    Color body;
    // Also colours the hands, which is why a skin-toned head comes with skin-toned hands.
    Color head;
    Color limbs;
    Color eyeColor = INK;
    PrimitiveMesh torso = PrimitiveMesh::Capsule;
    // Suits the default capsule. The looks that pick another torso mesh give their own scale with
    // it.
    Vec3 torsoScale{0.62f, 0.42f, 0.42f};
    PrimitiveMesh headMesh = PrimitiveMesh::Sphere;
    Vec3 headScale{0.62f, 0.62f, 0.62f};
    // Height of the head's centre above the neck bone. The common eyes move with it.
    float headHeight = 0.45f;
    // Turned off by looks that make their own eyes or cover the face with a visor.
    bool drawEyes = true;
};

// The base of every look: each look function calls this first and then adds its own pieces on the
// same bones.
void buildFigure(const Skeleton& skeleton, const Figure& figure) {
    const char* sides[2] = {"R", "L"};
    for (int side = 0; side < 2; ++side) {
        shape(*skeleton.thigh[side], fmt::format("Leg.{0}", sides[side]), PrimitiveMesh::Capsule,
              {0, -0.38f, 0}, {0.22f, 0.38f, 0.22f}, figure.limbs);
        shape(*skeleton.upperArm[side], fmt::format("UpperArm.{0}", sides[side]), PrimitiveMesh::Capsule,
              {0, -0.15f, 0}, {0.16f, 0.17f, 0.16f}, figure.limbs);
        shape(*skeleton.forearm[side], fmt::format("Forearm.{0}", sides[side]), PrimitiveMesh::Capsule,
              {0, -0.14f, 0}, {0.14f, 0.15f, 0.14f}, figure.limbs);
        shape(*skeleton.hand[side], fmt::format("Hand.{0}", sides[side]), PrimitiveMesh::Sphere, {0, 0, 0},
              {0.16f, 0.16f, 0.16f}, figure.head);
    }
    // The name matters: the swatch lookup searches for a part called "Torso" and takes its colour.
    shape(*skeleton.chest, "Torso", figure.torso, {0, 0, 0}, figure.torsoScale, figure.body);
    shape(*skeleton.neck, "Head", figure.headMesh, {0, figure.headHeight, 0}, figure.headScale, figure.head);
    if (figure.drawEyes) {
        // The eyes follow the head's size. With the default head they sit at height 0.45 + 0.05 =
        // 0.5 and depth 0.62 * 0.45 = 0.279, a little short of half the head's depth, 0.31, so
        // they show at its front. Positive z is the front of the figure.
        const float eyeHeight = figure.headHeight + 0.05f;
        const float eyeDepth = figure.headScale.z * 0.45f;
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? 0.12f : -0.12f;
            shape(*skeleton.neck, fmt::format("Eye.{0}", sides[side]), PrimitiveMesh::Sphere,
                  {x, eyeHeight, eyeDepth}, {0.1f, 0.12f, 0.06f}, figure.eyeColor, {0, 0, 0},
                  engine::ShaderKind::Unlit);
        }
    }
}

// A boxy figure: cubes replace the rounded torso and head, and the visor stands in for the eyes.
void buildRobo(const Skeleton& s) {
    buildFigure(s, {.body = {0.55f, 0.62f, 0.72f, 1},
                    .head = {0.78f, 0.8f, 0.84f, 1},
                    .limbs = {0.32f, 0.35f, 0.4f, 1},
                    .torso = PrimitiveMesh::Cube,
                    .torsoScale = {0.62f, 0.78f, 0.45f},
                    .headMesh = PrimitiveMesh::Cube,
                    .headScale = {0.56f, 0.48f, 0.5f},
                    .drawEyes = false});
    // A glowing visor, a chest light and an antenna with a red bulb.
    shape(*s.neck, "Visor", PrimitiveMesh::Cube, {0, 0.5f, 0.25f}, {0.42f, 0.11f, 0.04f}, {0.2f, 0.95f, 1, 1},
          {0, 0, 0}, engine::ShaderKind::Unlit);
    // Turned 90 degrees about x so that the flat disc faces forward instead of up. Its z of 0.23
    // lies just past half the torso's depth, 0.45 / 2 = 0.225.
    shape(*s.chest, "ChestLight", PrimitiveMesh::Cylinder, {0, 0.08f, 0.23f}, {0.16f, 0.02f, 0.16f},
          {1, 0.6f, 0.1f, 1}, {90, 0, 0}, engine::ShaderKind::Unlit);
    // Uses exactly the colour of the limbs, so it shares their material.
    shape(*s.neck, "Antenna", PrimitiveMesh::Cylinder, {0, 0.82f, 0}, {0.04f, 0.14f, 0.04f},
          {0.32f, 0.35f, 0.4f, 1});
    shape(*s.neck, "AntennaBulb", PrimitiveMesh::Sphere, {0, 0.98f, 0}, {0.11f, 0.11f, 0.11f},
          {0.95f, 0.2f, 0.2f, 1}, {0, 0, 0}, engine::ShaderKind::Unlit);
}

// Body, head and limbs take one cloth colour, so the whole base figure needs a single material.
void buildNinja(const Skeleton& s) {
    const Color cloth{0.14f, 0.14f, 0.18f, 1};
    buildFigure(s, {.body = cloth, .head = cloth, .limbs = cloth, .drawEyes = false});
    // The mask leaves a band of face with two sharp eyes; a red headband with trailing tails.
    shape(*s.neck, "FaceBand", PrimitiveMesh::Cube, {0, 0.5f, 0.24f}, {0.44f, 0.13f, 0.1f}, SKIN_TONE);
    // The face band reaches forward to 0.24 + 0.05 = 0.29, so eyes centred at 0.3 stand out from
    // it. The common eyes are off, which leaves these as the only parts with their names.
    shape(*s.neck, "Eye.R", PrimitiveMesh::Cube, {0.1f, 0.5f, 0.3f}, {0.09f, 0.04f, 0.02f}, INK);
    shape(*s.neck, "Eye.L", PrimitiveMesh::Cube, {-0.1f, 0.5f, 0.3f}, {0.09f, 0.04f, 0.02f}, INK);
    const Color red{0.86f, 0.12f, 0.15f, 1};
    // Slightly wider than the head, 0.65 against 0.62, so the band shows all the way round.
    shape(*s.neck, "Headband", PrimitiveMesh::Cylinder, {0, 0.62f, 0}, {0.65f, 0.04f, 0.65f}, red);
    shape(*s.neck, "BandTail.R", PrimitiveMesh::Cube, {0.06f, 0.56f, -0.36f}, {0.06f, 0.2f, 0.03f}, red,
          {35, 0, 15});
    shape(*s.neck, "BandTail.L", PrimitiveMesh::Cube, {-0.06f, 0.54f, -0.36f}, {0.06f, 0.22f, 0.03f}, red,
          {40, 0, -10});
    shape(*s.chest, "Belt", PrimitiveMesh::Cylinder, {0, -0.28f, 0}, {0.64f, 0.04f, 0.44f}, red);
}

// Keeps the common round figure and eyes; the muzzle, ears and tail make the animal.
void buildFox(const Skeleton& s) {
    const Color orange{0.93f, 0.48f, 0.13f, 1};
    buildFigure(s, {.body = orange, .head = orange, .limbs = {0.35f, 0.2f, 0.12f, 1}});
    shape(*s.chest, "Belly", PrimitiveMesh::Sphere, {0, -0.02f, 0.14f}, {0.4f, 0.55f, 0.2f}, WHITE);
    shape(*s.neck, "Snout", PrimitiveMesh::Sphere, {0, 0.37f, 0.28f}, {0.24f, 0.17f, 0.26f}, WHITE);
    shape(*s.neck, "Nose", PrimitiveMesh::Sphere, {0, 0.41f, 0.41f}, {0.07f, 0.06f, 0.06f}, INK);
    // Multiplying by x mirrors both the position and the tilt, so the two ears lean outwards by
    // the same 18 degrees.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 1.0f : -1.0f;
        const std::string suffix = side == 0 ? "R" : "L";
        shape(*s.neck, "Ear." + suffix, PrimitiveMesh::Cube, {0.17f * x, 0.8f, 0}, {0.15f, 0.24f, 0.06f},
              orange, {0, 0, -18 * x});
        // Has the ear's tilt but is a little thicker, 0.065 against 0.06, so that its front and
        // back faces don't coincide with the ear's.
        shape(*s.neck, "EarTip." + suffix, PrimitiveMesh::Cube, {0.2f * x, 0.9f, 0}, {0.08f, 0.08f, 0.065f},
              {0.25f, 0.14f, 0.08f, 1}, {0, 0, -18 * x});
    }
    shape(*s.pelvis, "Tail", PrimitiveMesh::Capsule, {0, 0.05f, -0.42f}, {0.2f, 0.3f, 0.2f}, orange,
          {-55, 0, 0});
    shape(*s.pelvis, "TailTip", PrimitiveMesh::Sphere, {0, 0.25f, -0.66f}, {0.18f, 0.18f, 0.18f}, WHITE);
}

// A wider, deeper torso than the default, with white shapes pushed forward out of the black body
// and head.
void buildPenguin(const Skeleton& s) {
    const Color black{0.1f, 0.12f, 0.16f, 1};
    const Color beak{1, 0.6f, 0.1f, 1};
    buildFigure(s, {.body = black, .head = black, .limbs = black, .torsoScale = {0.72f, 0.46f, 0.5f}});
    shape(*s.chest, "Belly", PrimitiveMesh::Sphere, {0, -0.05f, 0.14f}, {0.52f, 0.75f, 0.3f}, WHITE);
    shape(*s.neck, "Face", PrimitiveMesh::Sphere, {0, 0.43f, 0.14f}, {0.46f, 0.42f, 0.38f}, WHITE);
    // The turn of 45 degrees about y points an edge of the cube forward, which gives the beak its
    // wedge shape.
    shape(*s.neck, "Beak", PrimitiveMesh::Cube, {0, 0.4f, 0.35f}, {0.12f, 0.07f, 0.16f}, beak, {10, 45, 0});
    // The feet hang on the thighs and swing with the legs. At rest they are 0.75 - 0.72 = 0.03
    // above the model's root, so changing the pelvis height means changing this offset as well.
    shape(*s.thigh[0], "Foot.R", PrimitiveMesh::Cube, {0, -0.72f, 0.12f}, {0.2f, 0.05f, 0.28f}, beak);
    shape(*s.thigh[1], "Foot.L", PrimitiveMesh::Cube, {0, -0.72f, 0.12f}, {0.2f, 0.05f, 0.28f}, beak);
}

// The helmet is the head itself, made larger and raised to 0.5 so that it still clears the torso.
void buildAstronaut(const Skeleton& s) {
    buildFigure(s, {.body = WHITE,
                    .head = {0.92f, 0.93f, 0.95f, 1},
                    .limbs = {0.86f, 0.87f, 0.9f, 1},
                    .headScale = {0.74f, 0.74f, 0.74f},
                    .headHeight = 0.5f,
                    .drawEyes = false});
    // A dark, slightly transparent visor over the helmet's front, the air pack and a mission patch.
    shape(*s.neck, "Visor", PrimitiveMesh::Sphere, {0, 0.52f, 0.17f}, {0.56f, 0.4f, 0.42f},
          {0.08f, 0.16f, 0.35f, 0.9f}, {0, 0, 0}, engine::ShaderKind::Transparent);
    // Spans z from -0.41 to -0.19 and the torso's back is at -0.21, so the pack sinks in slightly
    // and leaves no gap.
    shape(*s.chest, "AirPack", PrimitiveMesh::Cube, {0, 0.06f, -0.3f}, {0.5f, 0.62f, 0.22f},
          {0.7f, 0.72f, 0.76f, 1});
    shape(*s.chest, "Patch", PrimitiveMesh::Cylinder, {0.15f, 0.15f, 0.21f}, {0.14f, 0.02f, 0.14f},
          {0.95f, 0.45f, 0.1f, 1}, {90, 0, 0});
}

// A cube torso and a cylinder for the helmet; the dark slit takes the place of the eyes.
void buildKnight(const Skeleton& s) {
    const Color steel{0.68f, 0.7f, 0.74f, 1};
    buildFigure(s, {.body = steel,
                    .head = steel,
                    .limbs = {0.5f, 0.52f, 0.56f, 1},
                    .torso = PrimitiveMesh::Cube,
                    .torsoScale = {0.64f, 0.78f, 0.46f},
                    .headMesh = PrimitiveMesh::Cylinder,
                    .headScale = {0.56f, 0.3f, 0.56f},
                    .drawEyes = false});
    shape(*s.neck, "VisorSlit", PrimitiveMesh::Cube, {0, 0.52f, 0.27f}, {0.4f, 0.05f, 0.04f}, INK);
    shape(*s.neck, "Plume", PrimitiveMesh::Capsule, {0, 0.86f, -0.05f}, {0.1f, 0.22f, 0.3f},
          {0.85f, 0.1f, 0.15f, 1}, {-20, 0, 0});
    shape(*s.chest, "Belt", PrimitiveMesh::Cube, {0, -0.3f, 0}, {0.66f, 0.08f, 0.48f}, GOLD);
    // Turned 45 degrees to make a diamond. It is centred at 0.235, just outside the breastplate's
    // front at 0.23, so its back edge is sunk in and its front stands clear.
    shape(*s.chest, "Crest", PrimitiveMesh::Cube, {0, 0.08f, 0.235f}, {0.18f, 0.18f, 0.02f},
          {0.85f, 0.1f, 0.15f, 1}, {0, 0, 45});
    // The shield rides on the left arm, leaving the right hand free to carry.
    shape(*s.forearm[1], "Shield", PrimitiveMesh::Cylinder, {-0.1f, -0.1f, 0}, {0.42f, 0.03f, 0.5f},
          {0.2f, 0.3f, 0.7f, 1}, {0, 0, 90});
}

// A wide, flat head whose top is at 0.38 + 0.48 / 2 = 0.62.
void buildFrog(const Skeleton& s) {
    const Color green{0.3f, 0.72f, 0.25f, 1};
    buildFigure(s, {.body = green,
                    .head = green,
                    .limbs = {0.24f, 0.6f, 0.2f, 1},
                    .headScale = {0.74f, 0.48f, 0.62f},
                    .headHeight = 0.38f,
                    .drawEyes = false});
    shape(*s.chest, "Belly", PrimitiveMesh::Sphere, {0, -0.04f, 0.14f}, {0.44f, 0.6f, 0.22f},
          {0.86f, 0.92f, 0.6f, 1});
    shape(*s.neck, "Mouth", PrimitiveMesh::Cube, {0, 0.3f, 0.3f}, {0.36f, 0.03f, 0.03f},
          {0.8f, 0.3f, 0.4f, 1});
    // The eyeballs are centred at 0.64, just above the top of the head, so they bulge out of it.
    // Each pupil is set 0.1 further forward, close to the eyeball's front at 0.12 + 0.11 = 0.23,
    // and so pokes through the white.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 0.17f : -0.17f;
        const std::string suffix = side == 0 ? "R" : "L";
        shape(*s.neck, "EyeBall." + suffix, PrimitiveMesh::Sphere, {x, 0.64f, 0.12f}, {0.22f, 0.22f, 0.22f},
              WHITE);
        shape(*s.neck, "Pupil." + suffix, PrimitiveMesh::Sphere, {x, 0.66f, 0.22f}, {0.1f, 0.12f, 0.06f}, INK,
              {0, 0, 0}, engine::ShaderKind::Unlit);
    }
}

// Both common eyes are kept, and the patch is laid over the left one.
void buildPirate(const Skeleton& s) {
    const Color shirt{0.92f, 0.92f, 0.9f, 1};
    const Color red{0.75f, 0.12f, 0.12f, 1};
    buildFigure(s, {.body = shirt, .head = SKIN_TONE, .limbs = {0.22f, 0.2f, 0.35f, 1}});
    // Red stripes across the shirt, a sash, the tricorn hat, an eye patch and a gold earring.
    for (int stripe = 0; stripe < 3; ++stripe) {
        // The stripes sit at heights 0.22, 0.04 and -0.14. At 0.63 by 0.43 they are a hair larger
        // than the torso's 0.62 by 0.42, so they show as thin bands around it.
        shape(*s.chest, fmt::format("Stripe{0}", stripe), PrimitiveMesh::Cylinder,
              {0, 0.22f - 0.18f * static_cast<float>(stripe), 0}, {0.63f, 0.035f, 0.43f}, red);
    }
    shape(*s.chest, "Sash", PrimitiveMesh::Cube, {0, -0.32f, 0}, {0.66f, 0.09f, 0.46f},
          {0.2f, 0.2f, 0.5f, 1});
    const Color hat{0.12f, 0.1f, 0.1f, 1};
    shape(*s.neck, "HatBrim", PrimitiveMesh::Cylinder, {0, 0.72f, 0}, {0.8f, 0.03f, 0.62f}, hat);
    shape(*s.neck, "HatCrown", PrimitiveMesh::Cylinder, {0, 0.82f, 0}, {0.5f, 0.1f, 0.5f}, hat);
    shape(*s.neck, "Skull", PrimitiveMesh::Sphere, {0, 0.84f, 0.25f}, {0.1f, 0.1f, 0.02f}, WHITE);
    // Lies over the left eye at x -0.12 and is turned to face forward. At 0.15 across it covers
    // the eye's 0.1 by 0.12.
    shape(*s.neck, "EyePatch", PrimitiveMesh::Cylinder, {-0.12f, 0.5f, 0.285f}, {0.15f, 0.02f, 0.15f}, INK,
          {90, 0, 0});
    shape(*s.neck, "PatchStrap", PrimitiveMesh::Cube, {0, 0.56f, 0.2f}, {0.64f, 0.025f, 0.44f}, INK,
          {0, 0, -15});
    shape(*s.neck, "Earring", PrimitiveMesh::Sphere, {0.31f, 0.36f, 0}, {0.07f, 0.07f, 0.07f}, GOLD);
}

// The cylinder torso in the colour of the limbs reads as a robe; the common eyes stay on.
void buildWizard(const Skeleton& s) {
    const Color robe{0.38f, 0.22f, 0.62f, 1};
    buildFigure(s, {.body = robe,
                    .head = SKIN_TONE,
                    .limbs = robe,
                    .torso = PrimitiveMesh::Cylinder,
                    .torsoScale = {0.7f, 0.45f, 0.6f}});
    // A tall pointed hat made of narrowing rings with a gold band, a long white beard and stars.
    const float widths[5] = {0.8f, 0.48f, 0.36f, 0.24f, 0.12f};
    // Ring 0 is the brim, wide and thin; the other four form the cone. Each ring is 0.16 higher
    // and 0.02 further back than the last, so heights run from 0.72 to 1.36 and the tip leans back
    // by 0.08.
    for (int ring = 0; ring < 5; ++ring) {
        const float height = ring == 0 ? 0.03f : 0.09f;
        shape(*s.neck, fmt::format("Hat{0}", ring), PrimitiveMesh::Cylinder,
              {0, 0.72f + 0.16f * static_cast<float>(ring), -0.02f * static_cast<float>(ring)},
              {widths[ring], height, widths[ring]}, robe);
    }
    // Sits between the brim at 0.72 and the first cone ring at 0.88, and is slightly wider than
    // that ring, 0.5 against 0.48, so the gold isn't hidden.
    shape(*s.neck, "HatBand", PrimitiveMesh::Cylinder, {0, 0.8f, 0}, {0.5f, 0.03f, 0.5f}, GOLD);
    shape(*s.neck, "Beard", PrimitiveMesh::Capsule, {0, 0.2f, 0.22f}, {0.34f, 0.24f, 0.18f}, WHITE);
    shape(*s.chest, "Star", PrimitiveMesh::Cube, {0.14f, 0.1f, 0.29f}, {0.1f, 0.1f, 0.02f}, GOLD, {0, 0, 45});
}

// The common pair of eyes is off because this face has three, placed by hand.
void buildAlien(const Skeleton& s) {
    const Color lime{0.55f, 0.88f, 0.3f, 1};
    buildFigure(s, {.body = {0.72f, 0.74f, 0.8f, 1},
                    .head = lime,
                    .limbs = lime,
                    .headScale = {0.74f, 0.8f, 0.68f},
                    .headHeight = 0.52f,
                    .drawEyes = false});
    // Three big dark eyes and two antennae with glowing tips.
    shape(*s.neck, "Eye.R", PrimitiveMesh::Sphere, {0.16f, 0.56f, 0.28f}, {0.16f, 0.22f, 0.08f}, INK,
          {0, 0, -20}, engine::ShaderKind::Unlit);
    // The tilt is the opposite of the right eye's, which keeps the face symmetrical.
    shape(*s.neck, "Eye.L", PrimitiveMesh::Sphere, {-0.16f, 0.56f, 0.28f}, {0.16f, 0.22f, 0.08f}, INK,
          {0, 0, 20}, engine::ShaderKind::Unlit);
    shape(*s.neck, "Eye.Middle", PrimitiveMesh::Sphere, {0, 0.74f, 0.27f}, {0.11f, 0.14f, 0.06f}, INK,
          {0, 0, 0}, engine::ShaderKind::Unlit);
    // Each antenna leans outwards by 20 degrees, so its tip is placed further out, at 0.22 against
    // 0.16, to meet the top end. Moving or tilting the antenna means moving the tip too.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 1.0f : -1.0f;
        const std::string suffix = side == 0 ? "R" : "L";
        shape(*s.neck, "Antenna." + suffix, PrimitiveMesh::Cylinder, {0.16f * x, 1.0f, 0},
              {0.035f, 0.14f, 0.035f}, lime, {0, 0, -20 * x});
        shape(*s.neck, "AntennaTip." + suffix, PrimitiveMesh::Sphere, {0.22f * x, 1.15f, 0},
              {0.1f, 0.1f, 0.1f}, {1, 0.35f, 0.85f, 1}, {0, 0, 0}, engine::ShaderKind::Unlit);
    }
    shape(*s.chest, "Collar", PrimitiveMesh::Cylinder, {0, 0.36f, 0}, {0.5f, 0.04f, 0.4f}, lime);
}

using Look = void (*)(const Skeleton&);

// In the order of the default roster.
const std::vector<std::pair<std::string, Look>>& looks() {
    // The single list of skins: an entry added here is at once known to the key list, the
    // templates and the config check. It is created on the first call and kept until the program
    // ends, so references to it stay valid.
    static const std::vector<std::pair<std::string, Look>> all{
        {"Robo", buildRobo},       {"Ninja", buildNinja},   {"Fox", buildFox},
        {"Penguin", buildPenguin}, {"Pirate", buildPirate}, {"Astronaut", buildAstronaut},
        {"Frog", buildFrog},       {"Knight", buildKnight}, {"Wizard", buildWizard},
        {"Alien", buildAlien},
    };
    return all;
}

// Exact, case-sensitive match. An unknown key gives null, which callers must check before calling
// the result.
Look findLook(std::string_view key) {
    for (const auto& [name, look] : looks()) {
        if (name == key) {
            return look;
        }
    }
    return nullptr;
}

// The one place a whole model is put together, used both by templates and by direct builds. The
// root object is named after the skin's key.
engine::GameObject& buildModel(const std::string& key, Look look, Transform* parent) {
    engine::GameObject& root = engine::GameObject::create(key, parent);
    auto& animator = root.addComponent<engine::Animator>();
    animator.setController(SkinModels::animatorController());
    {
        // Must be open before the look function runs and closed right after it, so that the next
        // model starts with an empty palette and shares no materials with this one.
        const PaletteScope palette;
        // The skeleton is a temporary that lasts until this call ends, so a look function must not
        // keep a reference to it. The bones themselves stay in the scene under the root.
        look(buildSkeleton(root.transform()));
    }
    return root;
}

// States of the racer's state machine and the clips the renderer poses them with.
void addStates(engine::AnimatorController& controller) {
    using engine::AnimatorState;
    controller.addState(AnimatorState{"Idle", "Idle", 2.0f, true});
    // Transitions refer to the first name, "Ready"; the second names the clip, and here the two
    // differ.
    controller.addState(AnimatorState{"Ready", "ReadyToRun", 1.0f, true});
    // Makes Run0 to Run4. The transitions loop over the same five styles, so the counts have to
    // change together.
    for (int style = 0; style < 5; ++style) {
        controller.addState(
            AnimatorState{fmt::format("Run{0}", style), fmt::format("Run{0}", style), 0.6f, true});
    }
    controller.addState(AnimatorState{"CarryRun", "CarryRun", 0.6f, true});
    controller.addState(AnimatorState{"Think", "Think", 2.0f, true});
    controller.addState(AnimatorState{"Cheer", "Cheer", 0.8f, false});
    controller.addState(AnimatorState{"Celebrate", "Celebrate", 1.5f, true});
    controller.addState(AnimatorState{"Lose", "Lose", 2.0f, true});
    controller.addState(AnimatorState{"TournamentWon", "TournamentWon", 1.5f, true});
    controller.addState(AnimatorState{"Jump", "Jump", 0.5f, false});
    controller.addState(AnimatorState{"Falling", "Falling", 0.5f, true});
    controller.addState(AnimatorState{"Land", "Land", 0.3f, false});
}

// Adds the transitions in order of priority, so where two could fire in the same frame the order
// of these calls matters. An empty source name ties a transition to no particular state.
void addTransitions(engine::AnimatorController& controller) {
    using engine::AnimatorCondition;
    using engine::AnimatorTransition;
    using Mode = engine::AnimatorConditionMode;
    const AnimatorCondition moving{"IsMoving", Mode::If, 0};
    const AnimatorCondition standing{"IsMoving", Mode::IfNot, 0};
    const AnimatorCondition carrying{"IsCarrying", Mode::If, 0};
    const AnimatorCondition notCarrying{"IsCarrying", Mode::IfNot, 0};
    // Results first: they win over whatever else is asked in the same frame.
    controller.addTransition(AnimatorTransition{"", "Celebrate", {{"Celebrate", Mode::If, 0}}, std::nullopt});
    // The trigger is called "Loser" while the state is "Lose". No transition below names Lose or
    // TournamentWon as its source, so a racer leaves them only through the ones with an empty
    // source.
    controller.addTransition(AnimatorTransition{"", "Lose", {{"Loser", Mode::If, 0}}, std::nullopt});
    controller.addTransition(
        AnimatorTransition{"", "TournamentWon", {{"IdleStyle", Mode::Equals, 4}}, std::nullopt});
    controller.addTransition(AnimatorTransition{"", "Jump", {{"Jump", Mode::If, 0}}, std::nullopt});
    // Asks for no parameter: the last argument alone decides when Jump gives way to Falling.
    // Transitions without such a wait pass nullopt there.
    controller.addTransition(AnimatorTransition{"Jump", "Falling", {}, 1.0f});
    // Falling goes on until StopFalling is set, however long the drop is.
    controller.addTransition(
        AnimatorTransition{"Falling", "Land", {{"StopFalling", Mode::If, 0}}, std::nullopt});
    controller.addTransition(
        AnimatorTransition{"Idle", "Ready", {{"IdleStyle", Mode::Equals, 1}}, std::nullopt});
    // Also asks that the racer stands still, so one who sets off as the idle style returns to 0
    // goes straight to a run and not through Idle.
    controller.addTransition(
        AnimatorTransition{"Ready", "Idle", {{"IdleStyle", Mode::Equals, 0}, standing}, std::nullopt});
    std::vector<std::string> runStates;
    for (int style = 0; style < 5; ++style) {
        runStates.push_back(fmt::format("Run{0}", style));
    }
    // Must come after the numbered runs: below, runStates[style] relies on index 0 to 4 being Run0
    // to Run4.
    runStates.push_back("CarryRun");
    for (const std::string& run : runStates) {
        // Added before the way back to Idle, so a racer who stops and thinks in the same frame
        // goes to Think.
        controller.addTransition(AnimatorTransition{run, "Think", {{"Think", Mode::If, 0}}, std::nullopt});
        controller.addTransition(AnimatorTransition{run, "Idle", {standing}, std::nullopt});
    }
    // Think has no way back to Idle or to a run of its own; it goes on through Cheer.
    controller.addTransition(AnimatorTransition{"Think", "Cheer", {{"Cheer", Mode::If, 0}}, std::nullopt});
    // Every standing or landing state starts the run that the racer's style (or its load) asks for.
    for (const char* from : {"Idle", "Ready", "Cheer", "Land", "Celebrate"}) {
        // A carrying racer has one run whatever the style. The numbered runs ask for the opposite
        // flag, so the two kinds can't both match.
        controller.addTransition(AnimatorTransition{from, "CarryRun", {moving, carrying}, std::nullopt});
        // The style conditions exclude one another, so at most one run matches. A RunningStyle
        // outside 0 to 4 matches none, and an unladen racer then stays in the state it is in.
        for (int style = 0; style < 5; ++style) {
            // Leaving Cheer for a numbered run carries the 1.0 wait, while the other sources pass
            // nullopt. The source is wrapped in a string_view because comparing the bare pointer
            // would compare addresses, not text.
            controller.addTransition(AnimatorTransition{
                from,
                runStates[style],
                {moving, notCarrying, {"RunningStyle", Mode::Equals, static_cast<float>(style)}},
                std::string_view(from) == "Cheer" ? std::optional<float>(1.0f) : std::nullopt});
        }
    }
    // Land and Cheer fall back to Idle if the racer isn't moving. Celebrate has no such transition
    // and holds until the racer moves or another result takes over.
    controller.addTransition(AnimatorTransition{"Land", "Idle", {standing}, 1.0f});
    controller.addTransition(AnimatorTransition{"Cheer", "Idle", {standing}, 1.0f});
}

} // namespace

// Copied from the look table once, on the first call, so the keys come in roster order and the
// reference stays valid.
const std::vector<std::string>& SkinModels::keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names;
        for (const auto& [name, look] : looks()) {
            names.push_back(name);
        }
        return names;
    }();
    return all;
}

// Gives a template that builds a new model each time it is used; nothing is built here. An unknown
// key gives nullopt.
std::optional<CharacterModelTemplate> SkinModels::model(std::string_view key) {
    Look look = findLook(key);
    if (look == nullptr) {
        return std::nullopt;
    }
    // The template can run long after this call, when the text behind the string_view may be gone,
    // so the lambda captures a string of its own.
    std::string name(key);
    return CharacterModelTemplate(
        name, engine::Template<engine::GameObject>([name, look](Transform* parent) -> engine::GameObject& {
            return buildModel(name, look, parent);
        }));
}

// Builds a model at once under the parent, or returns null for an unknown key without creating
// anything.
engine::GameObject* SkinModels::build(std::string_view key, Transform* parent) {
    Look look = findLook(key);
    return look ? &buildModel(std::string(key), look, parent) : nullptr;
}

// Finds the colour of the part named "Torso": the fox gives its orange, {0.93, 0.48, 0.13}. An
// unknown key gives white.
engine::Color SkinModels::swatch(std::string_view key) {
    // Read once from a model built out of sight: the look functions are the one place its colours live.
    static std::map<std::string, engine::Color, std::less<>> known;
    // The map's std::less<> lets find take the string_view directly, so a hit needs no temporary
    // string.
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    engine::Color colour = engine::Color::white();
    engine::GameObject& probe = engine::GameObject::create("SkinSwatchProbe");
    // Has to come before the build, so that the model is created under an inactive parent and
    // doesn't come to life in the scene.
    probe.setActive(false);
    if (build(key, &probe.transform()) != nullptr) {
        // The probe is inactive, so the search is passed true to take in inactive objects;
        // otherwise the torso would be missed.
        for (const engine::MeshRenderer* renderer :
             probe.getComponentsInChildren<engine::MeshRenderer>(true)) {
            if (renderer->gameObject().name() == "Torso" && renderer->sharedMaterial()) {
                colour = renderer->sharedMaterial()->color();
                break;
            }
        }
    }
    // The colour was copied into a local first, so nothing read from the probe is needed after
    // this.
    engine::Destroy(&probe);
    // White for an unknown key is stored as well, so asking again doesn't build another probe.
    known.emplace(std::string(key), colour);
    return colour;
}

// Every model uses this one controller, so it is handed out as const. It is filled completely on
// the first call, before anyone else can see it.
std::shared_ptr<const engine::AnimatorController> SkinModels::animatorController() {
    static const std::shared_ptr<const engine::AnimatorController> shared = [] {
        using engine::AnimatorParameterType;
        auto controller = std::make_shared<engine::AnimatorController>("Racer");
        // Code that drives the animator and the conditions in addTransitions both find parameters
        // by these names, so a rename has to be made in all of them.
        controller->addParameter("IsMoving", AnimatorParameterType::Bool);
        controller->addParameter("RunningStyle", AnimatorParameterType::Int);
        controller->addParameter("IdleStyle", AnimatorParameterType::Int);
        controller->addParameter("IsCarrying", AnimatorParameterType::Bool);
        for (const char* trigger : {"Think", "Cheer", "Celebrate", "Loser", "Jump", "StopFalling"}) {
            controller->addParameter(trigger, AnimatorParameterType::Trigger);
        }
        addStates(*controller);
        addTransitions(*controller);
        return controller;
    }();
    return shared;
}

// Turns the config's skin list into character stubs in file order, checking each entry as it goes.
// The checks rely on fail not returning: the lines after them use the model and the unlock type
// without testing them again.
std::shared_ptr<CharacterDatabase> SkinModels::characterDatabase(const ConfigFile& skins) {
    auto database = std::make_shared<CharacterDatabase>();
    const nlohmann::json& list = skins.array(skins.root(), "skins");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Names the entry in error messages, counting from 0: the third skin is "skins[2]".
        const std::string where = fmt::format("skins[{0}]", i);
        const nlohmann::json& entry = list[i];
        const auto key = skins.get<std::string>(entry, "key", where);
        std::optional<CharacterModelTemplate> skinModel = model(key);
        if (!skinModel) {
            skins.fail(where, "key", fmt::format("names no skin model ('{0}')", key));
        }
        // insert reports false in second when the key is already in the set, so the second entry
        // with the same key is the one reported.
        if (!seen.insert(key).second) {
            skins.fail(where, "key", fmt::format("repeats the skin '{0}'", key));
        }
        const auto kindName = skins.get<std::string>(entry, "unlockType", where);
        std::optional<CharacterUnlockType> kind = characterUnlockTypeFromName(kindName);
        if (!kind) {
            skins.fail(where, "unlockType", fmt::format("is not a kind of unlock ('{0}')", kindName));
        }
        CharacterStub stub;
        stub.character = *skinModel;
        stub.unlockType = *kind;
        // Title and price are optional: a missing title falls back to the key and a missing price
        // to 0.
        stub.title = skins.getOr<std::string>(entry, "title", key, where);
        stub.price = skins.getOr<std::int32_t>(entry, "price", 0, where);
        // Since a missing price reads as 0, this also catches a UseCoins skin whose price was left
        // out. Other unlock types may leave it at 0.
        if (stub.unlockType == CharacterUnlockType::UseCoins && stub.price <= 0) {
            skins.fail(where, "price", "must be above 0 for a skin sold for diamonds");
        }
        database->characterStubs.push_back(std::move(stub));
    }
    // An empty list passes through the loop without an error, so it is caught here.
    if (database->characterStubs.empty()) {
        skins.fail("", "skins", "must name at least one skin");
    }
    return database;
}

} // namespace lanes

/*
 * Assembles the bonus stage's objects from primitives, colliders and text, with sizes, colours and
 * curves taken from the scene data. World pieces are handed out as templates: the data is copied
 * and the materials are made when the template is created, and the object itself is built when the
 * template is used. Those builders keep the root inactive while they add components and fill their
 * fields, and activate it last, so that components wake with their references in place. The screen
 * parts are built at once on one canvas. The set-up step only fills in the controller and the
 * course builder, so it has to run before either of them uses a template.
 */
#include "src/app/prefabs/EndGamePrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/EndGameSceneData.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/endgame/BonusTextContainer.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/endgame/EndGameLetterBlock.h"
#include "src/endgame/EndGameOnBoarding.h"
#include "src/endgame/EndTrigger.h"
#include "src/endgame/LetterBlockStack.h"
#include "src/presentation/AnimateObject.h"
#include "src/presentation/CylinderShineEffect.h"
#include "src/presentation/DestroyAfterSeconds.h"
#include "src/presentation/LookAt.h"
#include "src/presentation/Rotate.h"

namespace lanes {

namespace {

// The columns reach far down, so that from above they read as pillars standing out of the void.
constexpr float COLUMN_HEIGHT = 30;
// The full thickness. It is halved where it serves as a scale, because the cylinder mesh is two
// units tall.
constexpr float TOP_THICKNESS = 0.12f;
// Measured from the cylinder's top surface, which lies at height 0 of its root.
constexpr float LABEL_HEIGHT = 1.9f;
constexpr float SHINE_SIZE = 4.5f;
// The shine object's whole lifetime: it carries a component that destroys it after this time, so a
// longer effect needs a larger value here.
constexpr float SHINE_SECONDS = 1.0f;
// The stack rests in front of the chest, centred on the body (the right hand is 0.34 to the side).
constexpr engine::Vec3 STACK_POSE_IN_HAND{-0.34f, -0.3f, 1.2f};
constexpr engine::Color LABEL_OUTLINE{0.118f, 0.141f, 0.251f, 0.9f};
constexpr engine::Color SHINE_COLOR{1, 0.95f, 0.6f, 0.9f};
constexpr engine::Color HINT_PANEL{0.1f, 0.12f, 0.2f, 0.7f};
constexpr engine::Color BANNER_YELLOW{1, 0.85f, 0.1f, 1};

// Makes one visible piece without a collider, so a part can be resized for looks without changing
// what the runner touches. The material is shared rather than copied, and the renderer is returned
// so that the caller can adjust it or keep a pointer to it.
engine::MeshRenderer& part(engine::Transform& parent, const std::string& name, engine::PrimitiveMesh mesh,
                           engine::Vec3 position, engine::Vec3 scale,
                           const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.setSharedMaterial(material);
    return renderer;
}

// The block's letter: 3D texts face the camera, so it stands on the plank's top like a sign.
engine::TextMesh& letterSign(engine::Transform& parent, float height, engine::Color color) {
    engine::GameObject& object = engine::GameObject::create("Letter", &parent);
    object.transform().setLocalPosition({0, height, 0});
    auto& text = object.addComponent<engine::TextMesh>();
    text.fontSize = 64;
    text.characterSize = 0.11f;
    text.color = color;
    text.outlineColor = engine::Color(1, 1, 1, 0.9f);
    text.outlineWidth = 4;
    text.anchor = engine::TextMesh::Anchor::LowerCenter;
    return text;
}

// Builds one block around its own centre. The collider takes the same size as the plank, and the
// letter's lower edge goes at half the height: a block 0.1 thick has its sign standing at 0.05,
// right on the top face. The root sleeps until both pointers are set.
EndGameLetterBlock& buildLetterBlock(engine::Transform* parent, engine::Vec3 size,
                                     const std::shared_ptr<engine::Material>& material,
                                     engine::Color letterColor) {
    engine::GameObject& root = engine::GameObject::create("Letter Block", parent);
    root.setActive(false);
    // The block's centre is its origin: laid 0.05 below the feet, its top is level with them.
    part(root.transform(), "Plank", engine::PrimitiveMesh::Cube, {0, 0, 0}, size, material).castShadows =
        true;
    auto& collider = root.addComponent<engine::BoxCollider>();
    collider.size = size;
    auto& block = root.addComponent<EndGameLetterBlock>();
    block.letterLabel = &letterSign(root.transform(), size.y / 2, letterColor);
    block.blockCollider = &collider;
    root.setActive(true);
    return block;
}

// Builds the stack's root with a pick-up volume but no blocks in it. The trigger is sized from a
// block, so it follows a change of block size in the scene data.
LetterBlockStack& buildStack(engine::Transform* parent, engine::Vec3 blockSize) {
    engine::GameObject& root = engine::GameObject::create("Letter Block Stack", parent);
    root.setActive(false);
    auto& trigger = root.addComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    // The volume is 0.2 wider than a block on either side and exactly as long: a block 2 wide
    // gives a trigger 2.4 wide. With its centre at 1 and a height of 2, it stands from the stack's
    // origin up to 2.
    trigger.size = {blockSize.x + 0.4f, 2, blockSize.z};
    trigger.center = {0, 1, 0};
    // An empty child that only stores a pose. The stack reads its wanted place in the arms from
    // this transform, so the hold is tuned by moving the marker and not the stack.
    engine::GameObject& marker = engine::GameObject::create("Pose In Arms", &root.transform());
    marker.transform().setLocalPosition(STACK_POSE_IN_HAND);
    auto& stack = root.addComponent<LetterBlockStack>();
    stack.wantedOrientationInArms = &marker.transform();
    root.setActive(true);
    return stack;
}

// Makes a one-shot spray that waits to be played: no start on wake, no loop, and a steady rate of
// zero, so the 40 particles of the single burst at time 0 are the whole effect.
engine::ParticleSystem& burst(engine::Transform& parent) {
    engine::GameObject& object = engine::GameObject::create("Burst", &parent);
    object.transform().setLocalPosition({0, 0.2f, 0});
    // A cone emits along its forward axis; this quarter turn stands that axis upright, and gravity
    // then bends the particles' paths.
    object.transform().setLocalRotation(engine::Rotation::fromEuler({-90, 0, 0}));
    auto& particles = object.addComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    particles.rateOverTime = 0;
    particles.bursts = {engine::ParticleBurst{0, 40}};
    particles.startLifetime = 1.2f;
    particles.startSpeed = 7;
    particles.startSize = 0.25f;
    particles.gravityModifier = 0.8f;
    particles.shape = engine::ParticleShape::Cone;
    particles.shapeAngle = 35;
    particles.shapeRadius = 1;
    // In world space the particles already in flight do not follow the cylinder's visual when it
    // moves or scales.
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    particles.material = engine::Material::create("Cylinder Burst", engine::ShaderKind::Additive);
    return particles;
}

// What the cylinders of one template have in common. A single instance is shared by them, so
// building a cylinder reads from it and must not change it.
struct CylinderLooks {
    float radius;
    std::shared_ptr<engine::Material> body;
    std::shared_ptr<engine::Material> top;
    engine::AnimationCurve appearCurve;
    engine::AnimationCurve labelBobCurve;
    engine::Template<CylinderShineEffect> shine;
};

// Builds one column with its top surface at height 0 of the root. Two colliders of the same radius
// sit on the root, one solid and one a trigger, while the things to look at hang under a separate
// pivot.
EndGameCylinder& buildCylinder(engine::Transform* parent, const CylinderLooks& looks) {
    engine::GameObject& root = engine::GameObject::create("End Game Cylinder", parent);
    root.setActive(false);
    const float diameter = 2 * looks.radius;
    // Solid, so that the runner stands on its top and lays no block there; the trigger reaches a little
    // above the top, so that running onto it or falling into it both count as a touch.
    auto& solid = root.addComponent<engine::CylinderCollider>();
    solid.radius = looks.radius;
    solid.height = COLUMN_HEIGHT;
    // Centred at -15 with a height of 30, the solid body runs from -30 up to 0.
    solid.center = {0, -COLUMN_HEIGHT / 2, 0};
    auto& touch = root.addComponent<engine::CylinderCollider>();
    touch.isTrigger = true;
    touch.radius = looks.radius;
    touch.height = COLUMN_HEIGHT + 2;
    // Centred at -14 with a height of 32, the trigger also starts at -30 but ends at 2, so it
    // covers a runner's body standing on the top.
    touch.center = {0, 1 - COLUMN_HEIGHT / 2, 0};

    // Holds the column, the top, the label and the burst, but neither collider. Scaling or moving
    // this pivot therefore changes the picture and leaves the surface the runner lands on as it
    // was.
    engine::GameObject& pivot = engine::GameObject::create("Visual", &root.transform());
    // The cylinder mesh is two units tall about its middle.
    engine::MeshRenderer& body = part(pivot.transform(), "Column", engine::PrimitiveMesh::Cylinder,
                                      {0, -COLUMN_HEIGHT / 2 - TOP_THICKNESS, 0},
                                      {diameter * 0.94f, COLUMN_HEIGHT / 2, diameter * 0.94f}, looks.body);
    // The top disc spans -0.12 to 0, and the column is lowered by the same 0.12 so that it ends
    // where the disc begins and the two do not overlap. The column is also 6% narrower: with a
    // radius of 2 the disc is 4 wide and the column 3.76, which leaves a rim of 0.12 all round.
    engine::MeshRenderer& top =
        part(pivot.transform(), "Top", engine::PrimitiveMesh::Cylinder, {0, -TOP_THICKNESS / 2, 0},
             {diameter, TOP_THICKNESS / 2, diameter}, looks.top);

    engine::GameObject& labelObject = engine::GameObject::create("Multiplier", &pivot.transform());
    labelObject.transform().setLocalPosition({0, LABEL_HEIGHT, 0});
    auto& label = labelObject.addComponent<engine::TextMesh>();
    label.fontSize = 96;
    label.characterSize = 0.14f;
    label.color = engine::Color::white();
    label.outlineColor = LABEL_OUTLINE;
    label.outlineWidth = 5;
    // 3D texts are drawn facing the camera; the sign only bobs gently.
    engine::GameObject& bobber = engine::GameObject::create("Bob", &pivot.transform());
    // The bobbing happens on a parent at the pivot's origin, so the animation moves the label up
    // and down while the label's own offset of 1.9 stays untouched.
    labelObject.transform().setParent(&bobber.transform(), false);
    auto& bob = bobber.addComponent<AnimateObject>();
    // Only the middle curve, the vertical one, is given; the empty ones leave the sideways axes
    // without movement.
    bob.setPositionCurves({}, looks.labelBobCurve, {});
    bob.startAnimation(1.2f);

    auto& cylinder = root.addComponent<EndGameCylinder>();
    cylinder.topRenderer = &top;
    cylinder.cylinderRenderer = &body;
    cylinder.materialIndex = 0;
    cylinder.multiplierLabel = &label;
    // The cylinder gets a template and not a finished shine, because a shine destroys itself and a
    // new one is needed for another showing.
    cylinder.cylinderShineEffectTemplate = looks.shine;
    cylinder.appearCurve = looks.appearCurve;
    cylinder.visualPivot = &pivot;
    cylinder.effectParticleSystem = &burst(pivot.transform());
    root.setActive(true);
    return cylinder;
}

// Builds a short-lived glow half a unit above its parent. Facing and spinning are split over two
// objects: the root carries LookAt and the child sprite carries Rotate, so the two do not
// overwrite each other's rotation.
CylinderShineEffect& buildShine(engine::Transform* parent, const EndGameSceneData& data,
                                const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& root = engine::GameObject::create("Cylinder Shine", parent);
    root.setActive(false);
    root.transform().setLocalPosition({0, 0.5f, 0});
    root.addComponent<LookAt>().lookAtDirection = {0, 0, -1};
    root.addComponent<DestroyAfterSeconds>().secondsToDestroy = SHINE_SECONDS;
    engine::GameObject& glow = engine::GameObject::create("Glow", &root.transform());
    auto& sprite = glow.addComponent<engine::SpriteRenderer>();
    sprite.sprite = "circle";
    sprite.size = {SHINE_SIZE, SHINE_SIZE};
    sprite.setSharedMaterial(material);
    glow.addComponent<Rotate>().speed = 3;
    auto& shine = root.addComponent<CylinderShineEffect>();
    shine.spriteRenderer = &sprite;
    shine.scaleAppearCurve = data.shineScaleCurve;
    shine.colorAppearCurve = data.shineColorCurve;
    root.setActive(true);
    return shine;
}

// Builds the steering hint in a band from 14% to 40% of the parent's height. Neither its group nor
// its images take touches, so the player can already steer while the hint is showing. The object
// is put to sleep at the end and has to be activated to appear.
EndGameOnBoarding& buildHint(engine::Transform& parent) {
    engine::RectTransform& area = UiRootPrefab::stretched("EndGameOnBoarding", parent, {0, 0.14f}, {1, 0.4f});
    auto& group = area.gameObject().addComponent<engine::CanvasGroup>();
    group.interactable = false;
    group.blocksRaycasts = false;
    engine::Image& backdrop =
        UiRootPrefab::image("Backdrop", area, {0.5f, 0.5f}, {900, 420}, HINT_PANEL, "panel");
    backdrop.raycastTarget = false;
    UiRootPrefab::outlined(UiRootPrefab::text("HintText", area, {0.5f, 0.72f}, {880, 200},
                                              EndGameOnBoarding::HINT_TEXT, 44, engine::Color::white()));
    engine::RectTransform& left = UiRootPrefab::pinned("LeftPoint", area, {0.5f, 0.3f}, {10, 10});
    // Both points are pinned to the same anchor as the hand and then moved 260 units outwards,
    // which gives the hand a path 520 units long, centred on its starting place.
    left.setLocalPosition(left.localPosition() + engine::Vec3(-260, 0, 0));
    engine::RectTransform& right = UiRootPrefab::pinned("RightPoint", area, {0.5f, 0.3f}, {10, 10});
    right.setLocalPosition(right.localPosition() + engine::Vec3(260, 0, 0));
    engine::Image& hand =
        UiRootPrefab::image("Hand", area, {0.5f, 0.3f}, {110, 110}, engine::Color::white(), "circle");
    hand.raycastTarget = false;
    auto& hint = area.gameObject().addComponent<EndGameOnBoarding>();
    hint.canvasGroup = &group;
    hint.hand = &hand.transform();
    hint.leftPoint = &left;
    hint.rightPoint = &right;
    area.gameObject().setActive(false);
    return hint;
}

// Builds the banner with both arrows stacked in the middle and two empty end points for them to
// travel to. The area is 1000 wide, so the ends at 0.08 and 0.92 lie 420 units to the left and
// right of the centre.
BonusTextContainer& buildBanner(engine::Transform& parent, const EndGameSceneData& data) {
    engine::RectTransform& area =
        UiRootPrefab::pinned("BonusTextContainer", parent, {0.5f, 0.7f}, {1000, 260});
    engine::RectTransform& leftEnd = UiRootPrefab::pinned("ArrowLeftEnd", area, {0.08f, 0.5f}, {10, 10});
    engine::RectTransform& rightEnd = UiRootPrefab::pinned("ArrowRightEnd", area, {0.92f, 0.5f}, {10, 10});
    engine::Image& arrowLeft =
        UiRootPrefab::image("ArrowLeft", area, {0.5f, 0.5f}, {120, 120}, BANNER_YELLOW, "play");
    // Both arrows use the same sprite; half a turn makes this one point the opposite way.
    arrowLeft.transform().setLocalRotation(engine::Rotation::fromEuler({0, 0, 180}));
    engine::Image& arrowRight =
        UiRootPrefab::image("ArrowRight", area, {0.5f, 0.5f}, {120, 120}, BANNER_YELLOW, "play");
    arrowLeft.raycastTarget = false;
    arrowRight.raycastTarget = false;
    // Created after the arrows, so the words are drawn over them while they are still in the
    // middle.
    engine::Text& text = UiRootPrefab::outlined(UiRootPrefab::text(
        "BonusText", area, {0.5f, 0.5f}, {700, 240}, EndGamePrefabs::BONUS_BANNER_TEXT, 150, BANNER_YELLOW));
    auto& banner = area.gameObject().addComponent<BonusTextContainer>();
    banner.arrowLeft = &arrowLeft.transform();
    banner.arrowRight = &arrowRight.transform();
    banner.arrowLeftEndPivot = &leftEnd;
    banner.arrowRightEndPivot = &rightEnd;
    banner.bonusText = &text;
    banner.bonusTextAppearCurve = data.bonusTextAppearCurve;
    return banner;
}

} // namespace

engine::Template<EndGameLetterBlock> EndGamePrefabs::letterBlock(const EndGameSceneData& data) {
    // Made once, outside the lambda, so the blocks of this template share one material. Changing
    // it changes their planks together.
    auto material = engine::Material::create("Letter Block", engine::ShaderKind::Standard, data.blockColor);
    const engine::Vec3 size = data.blockSize;
    const engine::Color letterColor = data.letterColor;
    return engine::Template<EndGameLetterBlock>(
        [material, size, letterColor](engine::Transform* parent) -> EndGameLetterBlock& {
            return buildLetterBlock(parent, size, material, letterColor);
        });
}

engine::Template<LetterBlockStack> EndGamePrefabs::letterBlockStack(const EndGameSceneData& data) {
    // The lambda copies only the size, so the template does not depend on the scene data staying
    // alive.
    const engine::Vec3 size = data.blockSize;
    return engine::Template<LetterBlockStack>(
        [size](engine::Transform* parent) -> LetterBlockStack& { return buildStack(parent, size); });
}

engine::Template<EndTrigger> EndGamePrefabs::endTrigger() {
    return engine::Template<EndTrigger>([](engine::Transform* parent) -> EndTrigger& {
        engine::GameObject& root = engine::GameObject::create("End Trigger", parent);
        root.setActive(false);
        auto& volume = root.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        // With its centre at 1, the volume reaches 1.2 to either side, 1 forwards and backwards,
        // and from the ground up to 2.
        volume.size = {2.4f, 2, 2};
        volume.center = {0, 1, 0};
        auto& trigger = root.addComponent<EndTrigger>();
        root.setActive(true);
        return trigger;
    });
}

engine::Template<CylinderShineEffect> EndGamePrefabs::cylinderShine(const EndGameSceneData& data) {
    auto material = engine::Material::create("Cylinder Shine", engine::ShaderKind::Additive, SHINE_COLOR);
    // The scene data is captured by value, because the curves are read from it again whenever a
    // shine is built.
    return engine::Template<CylinderShineEffect>(
        [data, material](engine::Transform* parent) -> CylinderShineEffect& {
            return buildShine(parent, data, material);
        });
}

engine::Template<EndGameCylinder> EndGamePrefabs::cylinder(const EndGameSceneData& data) {
    // Held by a shared pointer, so copies of the template refer to the same looks and materials
    // instead of duplicating the curves.
    auto looks = std::make_shared<CylinderLooks>(
        CylinderLooks{data.cylinderRadius, engine::Material::create("Cylinder Body"),
                      engine::Material::create("Cylinder Top"), data.cylinderAppearCurve, data.labelBobCurve,
                      cylinderShine(data)});
    return engine::Template<EndGameCylinder>(
        [looks](engine::Transform* parent) -> EndGameCylinder& { return buildCylinder(parent, *looks); });
}

EndGamePrefabs::Screens EndGamePrefabs::buildScreens(const EndGameSceneData& data) {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("EndGameUiCanvas", END_GAME_UI_SORTING_ORDER);
    engine::RectTransform& root = UiRootPrefab::stretched("EndGameUi", canvas.transform());
    // The banner is built after the hint on the same root, so it is drawn on top if the two
    // overlap.
    EndGameOnBoarding& hint = buildHint(root);
    BonusTextContainer& banner = buildBanner(root, data);
    return Screens{hint, banner};
}

void EndGamePrefabs::setUp(EndGameController& controller, EndGameBuilder& builder,
                           const EndGameSceneData& data) {
    // A template call makes new materials, so running this again replaces the earlier templates
    // but does not recolour objects already built from them.
    controller.endGameLetterBlockTemplate = letterBlock(data);
    controller.endGameTriggerTemplate = endTrigger();
    controller.letterBlockStackTemplate = letterBlockStack(data);
    controller.endJumpVerticalPullBackCurve = data.endJumpVerticalPullBackCurve;
    controller.swipeSensitivity = data.swipeSensitivity;
    controller.keySteeringRate = data.keySteeringRate;
    controller.endGameMovementSpeed = data.endGameMovementSpeed;
    controller.angleMovementBound = data.angleMovementBound;
    // The shine is not assigned separately: it travels inside the cylinder template.
    builder.endGameCylinderTemplate = cylinder(data);
    builder.cylinderColors = data.cylinderColors;
    builder.cylinderGap = data.cylinderGap;
    builder.numberOfCylinders = data.numberOfCylinders;
}

} // namespace lanes

#include "src/app/prefabs/WallPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/race/PlatformElement.h"
#include "src/race/PlatformWall.h"
#include "src/race/WallTrigger.h"

#include <memory>
#include <string>

namespace lanes {

namespace {

engine::Color hex(const char* text) {
    return engine::Color::fromHex(text).value_or(engine::Color::white());
}

struct WallMaterials {
    // The frame takes the lane material at initialize; this is what it shows before.
    std::shared_ptr<engine::Material> frame =
        engine::Material::create("Wall Frame", engine::ShaderKind::Standard, engine::Color::white());
    std::shared_ptr<engine::Material> leaf =
        engine::Material::create("Gate Leaf", engine::ShaderKind::Standard, hex("#F4EBDC"));
    std::shared_ptr<engine::Material> stud =
        engine::Material::create("Gate Stud", engine::ShaderKind::Standard, hex("#B08D57"));
};

const engine::Color SCREEN_COLOR = hex("#1F2A44");
const engine::Color CATEGORY_COLOR = engine::Color::white();
// A light red that reads on the dark screen.
const engine::Color REJECTION_COLOR = hex("#FF8A80");
const engine::Color ANSWER_COLOR = hex("#222831");

// Geometry of the wall, in its own units: the gate is 1.6 wide between posts 1.8 apart, 2.3 tall.
constexpr float POST_X = 0.9f;
constexpr float HINGE_X = 0.8f;
constexpr float LEAF_WIDTH = 0.8f;
constexpr float LEAF_HEIGHT = 2.3f;
// The racer stops with its body at the trigger's front face, about two units before the gate, so
// that the camera's wall view (just in front of the racer's eyes) frames the screen.
const engine::Vec3 TRIGGER_POSITION{0, 1.05f, -1.4f};
const engine::Vec3 TRIGGER_SIZE{1.6f, 1.9f, 0.4f};
// The screen hangs just in front of the closed gate at the height of the racer's eyes.
const engine::Vec3 SCREEN_POSITION{0, 1.1f, -0.25f};
// Canvas units between the answer field's ends and its text.
constexpr float ANSWER_INSET = 28;

engine::MeshRenderer& box(engine::Transform& parent, const std::string& name, engine::Vec3 position,
                          engine::Vec3 scale, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::PrimitiveMesh::Cube;
    renderer.setSharedMaterial(material);
    return renderer;
}

PlatformElement& framePart(engine::Transform& parent, const std::string& name, engine::Vec3 position,
                           engine::Vec3 scale, const WallMaterials& materials) {
    engine::MeshRenderer& renderer = box(parent, name, position, scale, materials.frame);
    return renderer.gameObject().addComponent<PlatformElement>();
}

// A leaf hangs from its hinge towards the middle: `side` is -1 for the left leaf, +1 for the right.
engine::Transform& gate(engine::Transform& wall, const std::string& name, float side,
                        const WallMaterials& materials) {
    engine::GameObject& hinge = engine::GameObject::create(name, &wall);
    hinge.transform().setLocalPosition({side * HINGE_X, 0, 0});
    box(hinge.transform(), "Leaf", {-side * LEAF_WIDTH / 2, LEAF_HEIGHT / 2 + 0.05f, 0},
        {LEAF_WIDTH - 0.02f, LEAF_HEIGHT, 0.1f}, materials.leaf);
    box(hinge.transform(), "Stud", {-side * (LEAF_WIDTH - 0.12f), LEAF_HEIGHT / 2, -0.07f},
        {0.08f, 0.08f, 0.04f}, materials.stud);
    return hinge.transform();
}

engine::RectTransform& uiNode(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                              engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::create(name, &parent);
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return rect;
}

engine::RectTransform& stretchedNode(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& rect = engine::RectTransform::create(name, &parent);
    rect.stretchToParent();
    return rect;
}

// The answer's box inside the field: clear of the field's rounded ends.
engine::RectTransform& answerBox(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& rect = stretchedNode(name, parent);
    rect.setOffsetMin({ANSWER_INSET, 0});
    rect.setOffsetMax({-ANSWER_INSET, 0});
    return rect;
}

engine::Text& answerText(engine::RectTransform& rect) {
    auto& text = rect.gameObject().addComponent<engine::Text>();
    text.fontSize = 52;
    text.color = ANSWER_COLOR;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 24;
    text.resizeTextMaxSize = 52;
    text.supportRichText = false;
    text.raycastTarget = false;
    return text;
}

// The wall's screen. Nothing on it catches touches: the game gives the field its focus itself.
void buildScreen(PlatformWall& wall) {
    engine::RectTransform& root = engine::RectTransform::create("Canvas", &wall.transform());
    auto& canvas = root.gameObject().addComponent<engine::Canvas>();
    // A panel standing above the gates in the scene; touches go through it to the race display.
    // Placed after the mode is set: a canvas added as an overlay lays itself out over the screen.
    canvas.renderMode = engine::RenderMode::WorldSpace;
    root.setLocalPosition(SCREEN_POSITION);
    root.setLocalRotation(engine::Rotation::identity());
    root.setLocalScale(engine::Vec3(WallPrefab::SCREEN_SCALE));
    root.setSizeDelta({700, 450});
    wall.canvas = &canvas;

    auto& background =
        uiNode("Background", root, {0, 0}, {700, 450}).gameObject().addComponent<engine::Image>();
    background.color = SCREEN_COLOR;
    background.sprite = "panel_rounded";
    UiRootPrefab::sliced(background);
    background.raycastTarget = false;

    auto& category =
        uiNode("CategoryText", root, {0, 105}, {660, 210}).gameObject().addComponent<engine::Text>();
    category.fontSize = 54;
    category.color = CATEGORY_COLOR;
    category.alignment = engine::TextAnchor::MiddleCenter;
    category.resizeTextForBestFit = true;
    category.resizeTextMinSize = 26;
    category.resizeTextMaxSize = 54;
    category.raycastTarget = false;
    wall.categoryText = &category;

    engine::RectTransform& container = uiNode("InputContainer", root, {0, -110}, {620, 130});
    wall.inputContainer = &container;

    auto& fieldBackground =
        stretchedNode("InputBackground", container).gameObject().addComponent<engine::Image>();
    fieldBackground.sprite = "field_rounded";
    fieldBackground.raycastTarget = false;
    wall.inputBackgroundImage = &fieldBackground;

    engine::RectTransform& fieldRect = stretchedNode("InputField", container);
    engine::Text& fieldText = answerText(answerBox("Text", fieldRect));
    auto& field = fieldRect.gameObject().addComponent<engine::InputField>();
    field.textComponent = &fieldText;
    field.characterLimit = WallPrefab::ANSWER_CHARACTER_LIMIT;
    field.transition = engine::Transition::None;
    field.onFocusSelectAll = true;
    // Escape opens the quit confirmation; what was typed stays for when the player comes back.
    field.restoreOriginalTextOnEscape = false;
    wall.inputField = &field;

    wall.displayedInputText = &answerText(answerBox("DisplayedInputText", container));

    // Why the last answer was turned down, in the strip between the field and the panel's edge.
    auto& reason =
        uiNode("RejectionText", root, {0, -200}, {660, 46}).gameObject().addComponent<engine::Text>();
    reason.fontSize = 36;
    reason.color = REJECTION_COLOR;
    reason.alignment = engine::TextAnchor::MiddleCenter;
    reason.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    reason.resizeTextForBestFit = true;
    reason.resizeTextMinSize = 18;
    reason.resizeTextMaxSize = 36;
    reason.raycastTarget = false;
    reason.gameObject().setActive(false);
    wall.rejectionText = &reason;

    engine::Ref<PlatformWall> owner(&wall);
    field.onSubmit.addListener([owner](const std::string& text) {
        if (owner) {
            owner->validate(text);
        }
    });
    field.onValueChanged.addListener([owner](const std::string& text) {
        if (owner) {
            owner->inputField_onChange(text);
        }
    });
    field.onEndEdit.addListener([owner](const std::string&) {
        if (owner) {
            owner->OnDeselectInputField();
        }
    });
}

engine::AnimationCurve shakeCurve() {
    // Out to the right, through the start to the left, and back: one shake ends where it began. The
    // wall moves the field by the curve times 0.05 canvas units, which alone would be a fraction of a
    // pixel; the curve's peak makes it about 20 canvas units, a jolt the player sees.
    const float peak = WallPrefab::SHAKE_CURVE_PEAK;
    return engine::AnimationCurve({{0, 0, 0, 0}, {0.25f, peak, 0, 0}, {0.75f, -peak, 0, 0}, {1, 0, 0, 0}});
}

PlatformWall& buildWall(engine::Transform* parent, const WallMaterials& materials) {
    engine::GameObject& root = engine::GameObject::create("Platform Wall", parent);
    root.setActive(false);
    engine::Transform& frame = root.transform();
    auto& wall = root.addComponent<PlatformWall>();

    wall.platformElements = {
        &framePart(frame, "Post Left", {-POST_X, 1.3f, 0}, {0.2f, 2.6f, 0.3f}, materials),
        &framePart(frame, "Post Right", {POST_X, 1.3f, 0}, {0.2f, 2.6f, 0.3f}, materials),
        &framePart(frame, "Lintel", {0, 2.7f, 0}, {2.0f, 0.25f, 0.35f}, materials),
    };
    wall.gateLeft = &gate(frame, "Gate Left", -1, materials);
    wall.gateRight = &gate(frame, "Gate Right", 1, materials);
    wall.gateOpenCurve = engine::AnimationCurve::easeInOut();
    wall.shakeCurve = shakeCurve();

    engine::GameObject& triggerObject = engine::GameObject::create("Wall Trigger", &frame);
    triggerObject.transform().setLocalPosition(TRIGGER_POSITION);
    auto& volume = triggerObject.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = TRIGGER_SIZE;
    triggerObject.addComponent<WallTrigger>().platformWall = &wall;

    buildScreen(wall);
    root.setActive(true);
    return wall;
}

} // namespace

PlatformWall& WallPrefab::build(engine::Transform* parent) {
    static const WallMaterials materials;
    return buildWall(parent, materials);
}

engine::Template<PlatformWall> WallPrefab::platformWall() {
    auto materials = std::make_shared<WallMaterials>();
    return engine::Template<PlatformWall>(
        [materials](engine::Transform* parent) -> PlatformWall& { return buildWall(parent, *materials); });
}

} // namespace lanes

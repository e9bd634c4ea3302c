#include "src/race/PlatformWall.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/input/InputController.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/UiController.h"
#include "src/race/AnswerCheck.h"
#include "src/race/Character.h"
#include "src/race/PlatformElement.h"
#include "src/race/RaceContext.h"
#include "src/race/RejectionReason.h"
#include "src/words/CategoryController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace lanes {

namespace {

// The flash of a wrong answer: a deep red that still reads on the field's pale lane colour.
constexpr engine::Color WRONG_ANSWER_RED{0.55f, 0.02f, 0.04f, 1};

std::string toUpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Code points, so that a letter typed with an accent counts once.
int codePointCount(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

void setShown(engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->gameObject().setActive(shown);
    }
}

bool usesLetterCircle() {
    return InputController::instance && InputController::instance->inputType == InputType::LetterCircle;
}

UiController* ui() {
    return UiController::instance.get();
}

} // namespace

void PlatformWall::start() {
    if (inputField && inputField->textComponent) {
        defaultColor = inputField->textComponent->color;
    }
}

void PlatformWall::onDisable() {
    // The fade is a routine of this wall and stops with it; the screen would stay half faded.
    if (opened && canvas) {
        engine::Destroy(&canvas->gameObject());
    }
}

PlatformWall& PlatformWall::initialize(Category wallCategory, char wallStartLetter,
                                       std::shared_ptr<engine::Material> material, std::string wallWord,
                                       int wallIndex, engine::Color platformColor) {
    category = std::move(wallCategory);
    word = std::move(wallWord);
    wallNumber = wallIndex;
    startLetter = wallStartLetter;
    if (categoryText) {
        categoryText->text = fmt::format("{0}\nwith {1}", category.Title, startLetter);
    }
    for (const auto& element : platformElements) {
        if (element) {
            element->setMaterial(material);
        }
    }
    if (inputBackgroundImage) {
        engine::HSV hsv = engine::Color::RGBToHSV(platformColor);
        inputBackgroundImage->color = engine::Color::HSVToRGB(hsv.h, INPUT_BACKGROUND_SATURATION, hsv.v);
    }
    // The screen stays dark until the race starts, so nobody reads the categories during the countdown.
    setShown(categoryText.get(), false);
    setShown(inputBackgroundImage.get(), false);
    setShown(inputField.get(), false);
    setShown(displayedInputText.get(), false);
    return *this;
}

void PlatformWall::showText() {
    setShown(categoryText.get(), true);
    setShown(inputBackgroundImage.get(), true);
    if (usesLetterCircle()) {
        setShown(displayedInputText.get(), true);
    } else {
        setShown(inputField.get(), true);
    }
}

void PlatformWall::startGuessing(Character& character) {
    guessingCharacter = &character;
    character.currentWall = this;
}

void PlatformWall::showInput() {
    if (usesLetterCircle()) {
        InputController::instance->showInput(word);
    }
    selectInputField();
}

bool PlatformWall::isPlayersWall() const {
    const Character* player = RaceContext::player();
    return player != nullptr && player->currentWall.get() == this;
}

void PlatformWall::selectInputField() {
    if (!isPlayersWall() || usesLetterCircle() || !inputField) {
        return;
    }
    inputField->select();
    inputField->activateInputField();
}

void PlatformWall::OnDeselectInputField() {}

void PlatformWall::update() {
    if (!guessingCharacter || !inputField || inputField->isFocused() || usesLetterCircle() ||
        !isPlayersWall()) {
        return;
    }
    // The wall's screen stands in the scene, where the interface's own touch handling does not
    // reach: a tap on it would only take the focus away. The interface goes first in every frame,
    // so a tap meant for one of its buttons is left to it.
    const engine::EventSystem* events = engine::EventSystem::current.get();
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase != engine::TouchPhase::Began ||
            (events != nullptr && events->isPointerOverGameObject(touch.fingerId))) {
            continue;
        }
        if (screenIsUnder(touch.position)) {
            selectInputField();
            return;
        }
    }
}

bool PlatformWall::screenIsUnder(engine::Vec2 screenPoint) const {
    const engine::Camera* camera = engine::Camera::main();
    const auto* screen = canvas ? dynamic_cast<const engine::RectTransform*>(&canvas->transform()) : nullptr;
    if (camera == nullptr || screen == nullptr) {
        return false;
    }
    // Where the ray from the eye through the tapped pixel meets the screen's plane.
    const engine::Vec3 eye = camera->transform().position();
    const engine::Vec3 direction = camera->screenToWorldPoint({screenPoint.x, screenPoint.y, 1}) - eye;
    const engine::Vec3 normal = screen->forward();
    const float approach = glm::dot(direction, normal);
    if (std::fabs(approach) < 1e-6f) {
        return false;
    }
    const float distance = glm::dot(screen->position() - eye, normal) / approach;
    if (distance <= 0) {
        return false;
    }
    const engine::Vec3 onScreen = screen->inverseTransformPoint(eye + direction * distance);
    return screen->rect().contains({onScreen.x, onScreen.y});
}

void PlatformWall::inputField_onChange(std::string text) {
    // A new try: the last one's reason goes.
    showRejection("");
    if (UiController* display = ui()) {
        display->showBonusText(codePointCount(text) - 1);
    }
}

void PlatformWall::displayInputText(std::string inputText) {
    if (displayedInputText) {
        displayedInputText->text = std::move(inputText);
    }
}

void PlatformWall::validate(std::string inputText) {
    if (!guessingCharacter) {
        return;
    }
    if (onAnswerSubmitted) {
        onAnswerSubmitted(inputText);
        return;
    }
    applyVerdict(AnswerCheck::check(category, startLetter, inputText));
}

void PlatformWall::applyVerdict(const AnswerOutcome& outcome) {
    if (!guessingCharacter) {
        return;
    }
    answerChecked.emit(outcome);
    if (RaceContext::instance) {
        RaceContext::instance->answerChecked.emit(*guessingCharacter, *this, outcome);
    }
    if (outcome.accepted()) {
        acceptAnswer(outcome.entry);
        return;
    }
    if (outcome.reason != AnswerReason::Empty) {
        rejectAnswer(outcome.reason);
    }
    if (UiController* display = ui()) {
        display->collectBonus(false);
    }
    selectInputField();
}

void PlatformWall::showRejection(const std::string& reason) {
    if (rejectionText) {
        rejectionText->text = reason;
        rejectionText->gameObject().setActive(!reason.empty());
    }
}

void PlatformWall::acceptAnswer(const std::string& entry) {
    showRejection("");
    guessingCharacter->wallCompleted();
    if (RaceContext::instance) {
        RaceContext::instance->wallAnswered.emit(*this);
    }
    if (InputController::instance) {
        InputController::instance->hideInput();
    }
    if (UiController* display = ui()) {
        display->addWordToLetterList(entry);
        display->showPositiveFeedback();
        display->collectBonus(true);
    }
    if (RaceContext::instance) {
        RaceContext::instance->wordAccepted.emit(toUpperAscii(entry));
    }
}

void PlatformWall::rejectAnswer(AnswerReason reason) {
    showRejection(RejectionReason::text(reason, startLetter, category.Title));
    if (SoundController::instance) {
        SoundController::instance->PlaySound(SoundController::instance->soundDatabase.wrongAnswer);
    }
    if (inputField && inputField->isActiveAndEnabled() && inputField->textComponent) {
        startCoroutine(flashRed(inputField->textComponent));
    } else if (displayedInputText && displayedInputText->isActiveAndEnabled()) {
        startCoroutine(flashRed(displayedInputText));
    }
    startShake(WRONG_ANSWER_SHAKES);
}

void PlatformWall::startShake(int numOfShakes) {
    // Each shake swings from where the field stands; a shake started over a running one would take
    // a swung-out place as its rest and leave the field there, creeping sideways with every quick
    // wrong answer.
    if (shaking) {
        stopCoroutine(runningShake);
        if (inputContainer) {
            inputContainer->setLocalPosition(shakeRest);
        }
    } else if (inputContainer) {
        shakeRest = inputContainer->localPosition();
    }
    shaking = true;
    runningShake = startCoroutine(shake(numOfShakes));
}

engine::Routine PlatformWall::flashRed(engine::Ref<engine::Text> text) {
    if (!text) {
        co_return;
    }
    engine::Routine toRed =
        AnimationHelper::AnimateTextColor(FLASH_IN_SECONDS, text, text->color, WRONG_ANSWER_RED);
    co_await toRed;
    if (!text) {
        co_return;
    }
    engine::Routine back =
        AnimationHelper::AnimateTextColor(FLASH_OUT_SECONDS, text, text->color, defaultColor);
    co_await back;
}

engine::Routine PlatformWall::shake(int numOfShakes) {
    for (int i = 0; i < numOfShakes && inputContainer; ++i) {
        engine::Vec3 from = inputContainer->localPosition();
        engine::Vec3 to = from + engine::Vec3(1, 0, 0) * SHAKE_DISTANCE;
        engine::Routine step =
            AnimationHelper::AnimateLocalPosition(SHAKE_SECONDS, inputContainer, from, to, shakeCurve);
        co_await step;
    }
    shaking = false;
    if (displayedInputText) {
        displayedInputText->text.clear();
    }
}

void PlatformWall::openGates() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    if (gateLeft) {
        startCoroutine(AnimationHelper::AnimateLocalRotation(
            GATE_OPEN_SECONDS, gateLeft, gateLeft->localRotation(),
            engine::Rotation::fromEuler({0, -GATE_OPEN_ANGLE, 0}), gateOpenCurve));
    }
    if (gateRight) {
        startCoroutine(AnimationHelper::AnimateLocalRotation(
            GATE_OPEN_SECONDS, gateRight, gateRight->localRotation(),
            engine::Rotation::fromEuler({0, GATE_OPEN_ANGLE, 0}), gateOpenCurve));
    }
}

void PlatformWall::destroyWall() {
    guessingCharacter.reset();
    if (opened) {
        return;
    }
    opened = true;
    // Flashes and shakes work on the screen, which is on its way out; the gates and the fade are
    // the only motion left.
    stopAllCoroutines();
    shaking = false;
    openGates();
    if (!canvas) {
        return;
    }
    // The screen stays a moment longer, but as a picture only.
    if (inputField) {
        inputField->deactivateInputField();
        inputField->interactable = false;
    }
    if (gameObject().activeInHierarchy()) {
        startCoroutine(fadeScreenOut());
    } else {
        // Nobody sees a wall that is switched off, and nothing would run its fade.
        engine::Destroy(&canvas->gameObject());
    }
}

void PlatformWall::lateUpdate() {
    // After the camera's moves of this frame: once it has pulled away from the screen, nothing of
    // the fade is seen any more.
    if (opened && canvas && !canvas->isDestroyPending() && !screenInView()) {
        engine::Destroy(&canvas->gameObject());
    }
}

bool PlatformWall::screenInView() const {
    const engine::Camera* camera = engine::Camera::main();
    const auto* screen = canvas ? dynamic_cast<const engine::RectTransform*>(&canvas->transform()) : nullptr;
    if (camera == nullptr || screen == nullptr) {
        return camera == nullptr;
    }
    const engine::Rect area = screen->rect();
    const engine::Mat4 toClip =
        camera->projectionMatrix() * camera->viewMatrix() * screen->localToWorldMatrix();
    std::array<engine::Vec4, 4> corners;
    for (int i = 0; i < 4; ++i) {
        corners[static_cast<std::size_t>(i)] =
            toClip *
            engine::Vec4(area.x + (i & 1 ? area.width : 0), area.y + (i & 2 ? area.height : 0), 0, 1);
    }
    // The rectangle is out of sight when one side of the view (left, right, bottom, top, near)
    // leaves out all four corners; otherwise some part of it may show.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            if (axis == 2 && side > 0) {
                continue; // the far side: the screen is never that far
            }
            const bool allOutside = std::all_of(corners.begin(), corners.end(),
                                                [&](const engine::Vec4& c) { return side * c[axis] > c.w; });
            if (allOutside) {
                return false;
            }
        }
    }
    return true;
}

engine::Routine PlatformWall::fadeScreenOut() {
    // The camera still frames the screen for a moment after the answer: removed at once, it would
    // leave a bare gate in the picture while the camera pulls back.
    engine::GameObject& screen = canvas->gameObject();
    auto* group = screen.getComponent<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> fading(group != nullptr ? *group
                                                             : screen.addComponent<engine::CanvasGroup>());
    // Slow at first, while the screen still fills the view, quick once the camera has risen above it.
    engine::Routine fade = AnimationHelper::Animate(SCREEN_FADE_SECONDS, [fading](float gone) {
        if (fading) {
            fading->alpha = 1 - gone * gone * gone;
        }
    });
    co_await fade;
    if (canvas) {
        engine::Destroy(&canvas->gameObject());
    }
}

} // namespace lanes

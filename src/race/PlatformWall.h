#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "src/race/AnswerCheck.h"
#include "src/words/Category.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Image;
class InputField;
class Material;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace lanes {

class Character;
class PlatformElement;

// A word wall across one lane: a two-leaf gate with a small screen above it showing the category
// and the answer field. The character that runs into it stands there until it is answered (the
// player), waited out (an opponent) or skipped; then the gates swing open and the screen fades out
// while the camera pulls back from it.
class PlatformWall : public engine::Component {
public:
    static constexpr float INPUT_BACKGROUND_SATURATION = 0.21f;
    static constexpr int WRONG_ANSWER_SHAKES = 5;
    static constexpr float SHAKE_SECONDS = 0.1f;
    static constexpr float SHAKE_DISTANCE = 0.05f;
    static constexpr float FLASH_IN_SECONDS = 0.05f;
    static constexpr float FLASH_OUT_SECONDS = 1.0f;
    static constexpr float GATE_OPEN_SECONDS = 0.5f;
    static constexpr float GATE_OPEN_ANGLE = 90.0f;
    // How long the screen stays once the wall opens, fading out: as long as the camera takes to
    // rise out of the wall view, and over before the racer running on reaches the screen.
    static constexpr float SCREEN_FADE_SECONDS = 0.2f;

    // The wall's own tiles, given the lane material.
    std::vector<engine::Ref<PlatformElement>> platformElements;
    engine::Ref<engine::Transform> gateLeft;
    engine::Ref<engine::Transform> gateRight;
    engine::AnimationCurve gateOpenCurve = engine::AnimationCurve::easeInOut();
    // The wall's screen; it fades out and goes when the wall opens.
    engine::Ref<engine::Canvas> canvas;
    // Holder of the answer field; shaken on a wrong answer.
    engine::Ref<engine::RectTransform> inputContainer;
    engine::Ref<engine::Image> inputBackgroundImage;
    // Category and letter.
    engine::Ref<engine::Text> categoryText;
    // The answer being built on the letter circle.
    engine::Ref<engine::Text> displayedInputText;
    // The answer field of the keyboard input.
    engine::Ref<engine::InputField> inputField;
    // The short line under the field that says why the last answer was turned down; hidden
    // while there is none.
    engine::Ref<engine::Text> rejectionText;
    // The answer field's text colour, taken when the wall starts; a red flash fades back to it.
    engine::Color defaultColor = engine::Color::black();
    // One shake: out to the right and back.
    engine::AnimationCurve shakeCurve;
    // The category's example word, which the letter circle lays out.
    std::string word;
    // Read-only to others: the race's start letter, the category and the wall's place in its lane.
    char startLetter = 'A';
    Category category;
    int wallNumber = 0;
    // The character standing at the wall, or none.
    engine::Ref<Character> guessingCharacter;

    // Sets the wall up for `category` and the race's `startLetter`, tints its tiles with the lane
    // `material` and its field with the lane colour, and hides the screen until the race starts.
    PlatformWall& initialize(Category category, char startLetter, std::shared_ptr<engine::Material> material,
                             std::string word, int wallNumber, engine::Color platformColor);
    // Shows the category and the answer input of the current input type.
    void showText();
    // Links the wall and the character that has reached it.
    void startGuessing(Character& character);
    // Prepares the player's answer input: the letter circle's letters, or the keyboard's focus.
    void showInput();
    // Gives the keyboard focus to the answer field, only while the player stands at this wall and
    // the keyboard is the input.
    void selectInputField();
    // Bound to the field losing focus; the wall keeps waiting, so nothing happens.
    void OnDeselectInputField();
    // Previews the speed bonus of the text being typed.
    void inputField_onChange(std::string text);
    // Shows the answer being built on the letter circle.
    void displayInputText(std::string inputText);
    // Checks the player's answer: an accepted word opens the wall, a wrong one flashes and shakes the
    // field, an empty one only drops the bonus highlight. Does nothing without a guessing character.
    // A wall whose answers are judged elsewhere hands the answer to `onAnswerSubmitted` instead.
    void validate(std::string inputText);
    // Set in a race that a rooms server runs: the server judges every answer, and its verdict comes
    // back through applyVerdict.
    std::function<void(const std::string& answer)> onAnswerSubmitted;
    // Reacts to the verdict on the player's answer as to one checked here (the signals, the opening
    // or the shake with the reason). Does nothing without a guessing character.
    void applyVerdict(const AnswerOutcome& outcome);
    // Every checked answer's outcome, with its reason, before the wall reacts to it (the wall's
    // screen may show why an answer was turned down).
    engine::Signal<const AnswerOutcome&> answerChecked;
    // Opens the wall for good: later answers are ignored at once, the gates swing open and the
    // screen, which takes no more input, fades out over SCREEN_FADE_SECONDS and goes (sooner once
    // the main camera no longer sees it). Opening an open wall changes nothing.
    void destroyWall();
    // True once the wall has opened.
    bool isOpen() const { return opened; }

    void start() override;
    // A wall switched off while its screen fades takes the screen with it at once.
    void onDisable() override;
    // The opened wall's fading screen goes as soon as the main camera no longer sees any of it.
    void lateUpdate() override;
    // While the player stands here with the keyboard as input and the field has lost its focus (a
    // tap elsewhere, the skip offer's button), a tap on the wall's screen gives the focus back.
    void update() override;

private:
    // True when `upperText` could be an answer at all: it begins with the start letter.
    void acceptAnswer(const std::string& entry);
    void rejectAnswer(AnswerReason reason);
    // Shows `reason` under the field, or hides the line when it is empty.
    void showRejection(const std::string& reason);
    bool isPlayersWall() const;
    // True when `screenPoint` (window pixels) falls on the wall's screen as the main camera sees it.
    bool screenIsUnder(engine::Vec2 screenPoint) const;
    engine::Routine flashRed(engine::Ref<engine::Text> text);
    // Starts a shake of the answer field; one still running gives way, the field back at its rest.
    void startShake(int numOfShakes);
    engine::Routine shake(int numOfShakes);
    // Swings both gate leaves open side by side.
    void openGates();
    // Fades the screen out and removes it.
    engine::Routine fadeScreenOut();
    // False once the main camera's view leaves out every part of the screen; true without a
    // main camera (nothing says it is out of sight).
    bool screenInView() const;

    engine::RoutineHandle runningShake;
    bool shaking = false;
    bool opened = false;
    // Where the answer field stood when the running shake began.
    engine::Vec3 shakeRest{0, 0, 0};
};

} // namespace lanes

/*
 * Checks how the controller picks the way of answering from the stored preference and what that
 * choice does to the letter circle. A test stores the preference first, then wakes the controller,
 * which reads it, corrects it and writes it back. Showing and hiding input afterwards either
 * leaves the circle alone or fills and empties it.
 */
#include "src/input/InputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "src/app/prefabs/LetterCirclePrefab.h"
#include "src/input/InputLetterCircle.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace lanes::testing {
namespace {

using engine::PlayerPrefs;

class InputControllerTest : public SceneFixture {
protected:
    // Builds the circle and then the controller. A preference has to be stored before this call,
    // because the controller takes its input type from it here.
    InputController& wake() {
        circle = &LetterCirclePrefab::build();
        return engine::GameObject::create("InputController").addComponent<InputController>();
    }

    InputLetterCircle* circle = nullptr;
};

// One start: the number in the preferences, or none for a first run, with the type the controller
// should take and the number it should leave behind.
struct StoredCase {
    const char* name;
    std::optional<int> stored;
    InputType expected;
    int storedAfter;
};

class InputTypeFromPreferenceTest : public InputControllerTest,
                                    public ::testing::WithParamInterface<StoredCase> {};

TEST_P(InputTypeFromPreferenceTest, TheStoredWayOfAnsweringReplacesTheSceneValueAndIsWrittenBack) {
    if (GetParam().stored) {
        PlayerPrefs::setInt(InputController::INPUT_TYPE_KEY, *GetParam().stored);
    }
    engine::LogCapture log;
    InputController& controller = wake();
    EXPECT_EQ(controller.inputType, GetParam().expected);
    // The default of -1 is no valid type, so a preference that was never written back cannot pass
    // for the keyboard's 0.
    EXPECT_EQ(PlayerPrefs::getInt(InputController::INPUT_TYPE_KEY, -1), GetParam().storedAfter);
    EXPECT_EQ(InputController::instance.get(), &controller);
}

// No stored value and an unknown one both end as the keyboard: 7 is replaced by 0 in the
// preferences, while 0 and 1 stay as they were.
INSTANTIATE_TEST_SUITE_P(Preferences, InputTypeFromPreferenceTest,
                         ::testing::Values(StoredCase{"Nothing", std::nullopt, InputType::Keyboard, 0},
                                           StoredCase{"Keyboard", 0, InputType::Keyboard, 0},
                                           StoredCase{"LetterCircle", 1, InputType::LetterCircle, 1},
                                           StoredCase{"Unknown", 7, InputType::Keyboard, 0}),
                         [](const ::testing::TestParamInfo<StoredCase>& testInfo) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(testInfo.param.name);
                         });

TEST_F(InputControllerTest, AnUnknownStoredWayIsReportedByItsNumber) {
    PlayerPrefs::setInt(InputController::INPUT_TYPE_KEY, 7);
    engine::LogCapture log;
    wake();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Unknown input type 7"));
}

// Nothing is stored here, so the controller falls back to the keyboard, and showing a word must
// not wake the circle.
TEST_F(InputControllerTest, WithTheKeyboardTheCircleStaysDisabledAndEmpty) {
    InputController& controller = wake();
    controller.showInput("BANANA");
    EXPECT_FALSE(circle->enabled());
    EXPECT_TRUE(circle->circleLetters.empty());
    controller.hideInput();
    EXPECT_FALSE(circle->enabled());
    EXPECT_FALSE(circle->circleContainer->gameObject().activeSelf());
}

TEST_F(InputControllerTest, WithTheLetterCircleEveryWallLaysOutItsWordAndHidingClearsIt) {
    PlayerPrefs::setInt(InputController::INPUT_TYPE_KEY, 1);
    InputController& controller = wake();
    controller.showInput("PEAR");
    EXPECT_TRUE(circle->enabled());
    // One disc for each letter of the word, so four for "PEAR".
    EXPECT_EQ(circle->circleLetters.size(), 4u);
    EXPECT_TRUE(circle->circleContainer->gameObject().activeSelf());
    controller.hideInput();
    // Hiding undoes all three effects of showing: the component is disabled, the discs are gone
    // and their container is inactive.
    EXPECT_FALSE(circle->enabled());
    EXPECT_TRUE(circle->circleLetters.empty());
    EXPECT_FALSE(circle->circleContainer->gameObject().activeSelf());
}

} // namespace
} // namespace lanes::testing

#pragma once

namespace engine {
class Button;
class InputField;
class RectTransform;
} // namespace engine

namespace lanes {

class CharacterLockPivot;
class StartCanvas;

// The start screen: the player's name, the skin arrows with the lock panel over a locked skin, the
// league panel with its arrows and best position, the new-league announcement and the start button
// with its notification mark. Its buttons and its name field are bound to the game flow.
class StartScreenPrefab {
public:
    static constexpr int NAME_CHARACTER_LIMIT = 20;

    // The parts the scene builder hands on to the other controllers.
    struct Parts {
        StartCanvas& startCanvas;
        engine::InputField& playerNameInputField;
        CharacterLockPivot& characterLockPivot;
        // Where the lock panel's rewarded-video button goes.
        engine::RectTransform& lockVideoButtonSlot;
        engine::Button& startButton;
        // "Play with friends": opens the room panel (bound by the scene builder).
        engine::Button& friendsButton;
    };

    // Builds the start screen on a canvas of its own. `leagueInfoList` and the lock panel's video
    // button and diamond bar are left to the caller; the screen wakes once the caller activates it
    // with `activate`.
    static Parts build();
    // Wakes the screen once the caller has wired it.
    static void activate(Parts& parts);
};

} // namespace lanes

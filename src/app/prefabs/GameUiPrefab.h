#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <string>

namespace engine {
class Canvas;
class RectTransform;
class Transform;
} // namespace engine

namespace lanes {

class ConfigFile;
class DiamondAnimator;
class DiamondBar;
class KeyboardCanvas;
class ProgressBar;
class SkipGateButton;
class UiController;
class WatchVideoButton;

// The in-race canvas and its controller: the round texts, the progress bar with its checkpoint and
// racer markers, the letter list with the found word and its flying letters, the praise and bonus
// texts, the skip-wall offer, the diamond bar and swarm, the exit button with its confirmation box,
// the result containers the game flow toggles and the (hidden) on-screen keyboard panel.
class GameUiPrefab {
public:
    static constexpr int GAME_UI_SORTING_ORDER = 20;
    // The result cards' width in reference units, centred: the portrait layout's, in a window of any
    // shape, so that a card's place, name and amount read as one row.
    static constexpr float RESULT_CARDS_WIDTH = 900;

    // The curves of the display's motions (ui.json).
    struct Looks {
        engine::AnimationCurve diamondWobbleCurve;
        engine::AnimationCurve diamondMoveCurve;
        engine::AnimationCurve diamondMoveUpCurve;
        engine::AnimationCurve diamondScaleCurve;
        engine::AnimationCurve buttonWaveCurve;
        engine::AnimationCurve buttonBreatheCurve;
    };

    struct Parts {
        UiController& uiController;
        engine::Canvas& canvas;
        ProgressBar& progressBar;
        SkipGateButton& skipGateButton;
        DiamondBar& diamondBar;
        DiamondAnimator& diamondAnimator;
        KeyboardCanvas& keyboardCanvas;
    };

    // Reads the curves from ui.json; a missing or malformed curve stops with the file and field.
    static Looks looks(const ConfigFile& file);
    // Curves that need no file (tests).
    static Looks defaultLooks();

    // Builds the canvas with its controller, wired to every part above. The start screen, its name
    // field and the skin lock panel are the caller's to set on the controller before its first frame.
    static Parts build(const Looks& looks);

    // Places the Skip offer for the way the player answers: under the wall's screen over the
    // keyboard, or smaller in the letter circle's lower left corner.
    static void placeSkipOffer(SkipGateButton& offer, bool besideLetterCircle);

    // A rewarded-video button: a coloured button with a video mark and `label`, the overlay that dims
    // it until it is active, a sweeping shine and a spinner.
    static WatchVideoButton& videoButton(const std::string& name, engine::Transform& parent,
                                         engine::Vec2 anchor, engine::Vec2 size, const std::string& label,
                                         engine::Color color, const Looks& looks);
};

} // namespace lanes

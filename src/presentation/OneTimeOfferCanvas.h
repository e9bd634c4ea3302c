#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace lanes {

class SkinProgressBar;
class WatchVideoButton;
struct CharacterStub;

// The one-time skin offer: the skin's picture fills up to full, shines and wobbles, and the player
// may claim the skin by watching a rewarded video; a decline link appears late. Every showing is
// counted in the player record before the player answers.
class OneTimeOfferCanvas : public engine::Component {
public:
    static constexpr float FILL_DELAY_SECONDS = 0.8f;
    static constexpr float FULL_HOLD_SECONDS = 0.8f;
    static constexpr float DECLINE_DELAY_SECONDS = 2.5f;
    static constexpr float DECLINE_FADE_SECONDS = 0.2f;
    static constexpr float FACING_DEGREES = 180;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The heading: the skin's title.
    engine::Ref<engine::Text> title;
    // The skin picture that wobbles once the bar is full.
    engine::Ref<engine::Transform> previewImage;
    float imageWobbleDuration = 0.6f;
    float imageWobbleScale = 1.1f;
    engine::AnimationCurve imageWobbleCurve;
    // Watching its video claims the skin.
    engine::Ref<WatchVideoButton> claimButton;
    engine::Ref<engine::Text> noThanksText;
    engine::Ref<engine::Button> noThanksTextButton;
    engine::Ref<SkinProgressBar> skinProgressBar;
    // The shine shown once the bar is full.
    engine::Ref<engine::GameObject> shimmer;
    // Told of a claimed skin, so the player's racer can wear it at once.
    std::function<void(const CharacterStub&)> onSkinClaimed;

    const CharacterStub* characterStub() const { return offered; }

    // Presents `characterStubToShow`: the heading, the filling picture, the late decline link; the
    // showing is counted and saved, and reported as "offerShown:" + the skin's key.
    void loadOneTimeOffer(const CharacterStub& characterStubToShow);
    // The claim's video was watched: the skin is unlocked and chosen, the screen fades out and
    // "offerClaimed:" + the key is reported. Only the first claim of a showing counts.
    void claimOneTimeOffer();
    // The decline link: the screen fades out; the skin stays counted as offered.
    void noThanksPressed();
    // The offered skin's key, or none.
    std::optional<std::string> GetCharacterName() const;

private:
    engine::Routine offerAnimation();
    engine::Routine declineRoutine();
    void hide();

    const CharacterStub* offered = nullptr;
    bool claimed = false;
};

} // namespace lanes

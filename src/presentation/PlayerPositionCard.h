#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace lanes {

// One racer's result card on the results screen: position, name and the diamonds won. The
// player's own card carries the reward: the bonus stage's cylinder multiplies it when the card
// appears, a rewarded video multiplies it again, and ClaimScore pays it into the player record,
// once.
class PlayerPositionCard : public engine::Component {
public:
    // The player's card stands out in this colour (189, 102, 205 of 255).
    static constexpr engine::Color USER_BACKGROUND{0.7411765f, 0.4f, 0.8039216f, 1};
    static constexpr float MULTIPLIER_HOLD_SECONDS = 1.4f;
    static constexpr float DOUBLE_SCORE_HOLD_SECONDS = 0.5f;
    static constexpr float WOBBLE_SECONDS = 0.4f;
    static constexpr float WOBBLE_SCALE = 1.2f;

    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Text> positionText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> diamondsReceivedText;
    // Where the paid diamonds start their flight.
    engine::Ref<engine::Transform> diamondPivot;
    engine::AnimationCurve wobbleScoreCurve;

    // The diamonds this card pays.
    int score = 0;
    bool isUser = false;
    // The score before any multiplier (the racer's collected letters).
    int baseScore = 0;
    // The multiplier of the bonus-stage cylinder the player's racer reached last; none when it
    // reached none (or did not play the stage). Set before the card appears.
    std::optional<int> reachedMultiplier;
    // Told the reward the player's card offers when it appears (the reward buttons' labels).
    std::function<void(int diamondReward)> onRewardKnown;

    // Fills the card: "{position}.", the name, and the base score as the score.
    void initializeCard(int position, std::string playerName, int initBaseScore, bool initIsUser);
    // Multiplies the score by the video's multiplier (after applying the cylinder's, if any); the
    // caller awaits the routine's end.
    engine::Routine giveDoubleScore(int rewardedAdMultiplier);
    // Adds the score to the player record's diamonds and saves it; only the first call pays, so a
    // second claim of the same card is refused (false).
    bool ClaimScore();
    bool claimed() const { return hasClaimed; }

    void onEnable() override;

private:
    engine::Routine applyMultiplier(int multiplier);
    engine::Routine wobble();
    void showScore();

    bool hasClaimed = false;
    engine::RoutineHandle multiplying;
};

} // namespace lanes

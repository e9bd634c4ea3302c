/*
 * Shows one racer's result and works out the reward in steps. initializeCard() must run before the
 * card is enabled, since onEnable() reads the user flag and base score it sets. Text and score
 * change at different moments, so giveDoubleScore() has to finish before ClaimScore() if the
 * video's factor is to be paid.
 */
#include "src/presentation/PlayerPositionCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimationHelper.h"
#include "src/progression/PersistableStateController.h"

#include <fmt/format.h>

namespace lanes {

void PlayerPositionCard::initializeCard(int position, std::string playerName, int initBaseScore,
                                        bool initIsUser) {
    if (positionText) {
        positionText->text = fmt::format("{0}.", position);
    }
    if (nameText) {
        nameText->text = std::move(playerName);
    }
    score = baseScore = initBaseScore;
    isUser = initIsUser;
    showScore();
    if (isUser && backgroundImage) {
        backgroundImage->color = USER_BACKGROUND;
    }
}

void PlayerPositionCard::onEnable() {
    if (!isUser) {
        return;
    }
    if (reachedMultiplier) {
        if (onRewardKnown) {
            // Told the multiplied reward at once, without waiting for the card's animation.
            onRewardKnown(baseScore * *reachedMultiplier);
        }
        multiplying = startCoroutine(applyMultiplier(*reachedMultiplier));
    } else if (onRewardKnown) {
        onRewardKnown(baseScore);
    }
}

engine::Routine PlayerPositionCard::applyMultiplier(int multiplier) {
    if (diamondsReceivedText) {
        // With a base score of 10 and a multiplier of 2 this reads "2x10", then "20" after the
        // hold.
        diamondsReceivedText->text = fmt::format("{0}x{1}", multiplier, score);
    }
    // Multiplied before the hold, so a claim made during it pays the full amount.
    score *= multiplier;
    co_await engine::waitForSeconds(MULTIPLIER_HOLD_SECONDS);
    showScore();
    engine::Routine bounce = wobble();
    co_await bounce;
}

engine::Routine PlayerPositionCard::giveDoubleScore(int rewardedAdMultiplier) {
    if (reachedMultiplier) {
        // The cylinder's routine may still be holding its "2x10": the video's factor applies to the
        // multiplied reward either way, and that routine must not write over this one.
        stopCoroutine(multiplying);
        // Computed afresh from the base score, so the result is the same whether or not the
        // stopped routine had already multiplied. Base 10 with cylinder 2 gives 20; a video factor
        // of 3 then shows "3x20" and ends at 60.
        score = *reachedMultiplier * baseScore;
        if (diamondsReceivedText) {
            diamondsReceivedText->text = fmt::format("{0}x{1}", rewardedAdMultiplier, score);
        }
    }
    co_await engine::waitForSeconds(DOUBLE_SCORE_HOLD_SECONDS);
    score *= rewardedAdMultiplier;
    showScore();
    engine::Routine bounce = wobble();
    co_await bounce;
}

bool PlayerPositionCard::ClaimScore() {
    if (hasClaimed) {
        return false;
    }
    hasClaimed = true;
    PersistableStateController* store = PersistableStateController::Instance();
    if (store) {
        store->PersistableState().diamonds += score;
        store->Save();
    }
    return true;
}

void PlayerPositionCard::showScore() {
    if (diamondsReceivedText) {
        diamondsReceivedText->text = std::to_string(score);
    }
}

engine::Routine PlayerPositionCard::wobble() {
    if (!diamondsReceivedText) {
        // Without a reward text the routine ends at once and its caller carries on.
        co_return;
    }
    const engine::Ref<engine::Transform> text(&diamondsReceivedText->transform());
    const engine::Vec3 from = text->localScale();
    engine::Routine bounce =
        AnimationHelper::AnimateLocalScale(WOBBLE_SECONDS, text, from, from * WOBBLE_SCALE, wobbleScoreCurve);
    co_await bounce;
}

} // namespace lanes

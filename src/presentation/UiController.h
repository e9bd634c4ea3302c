#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vec.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class InputField;
class Text;
class Transform;
} // namespace engine

namespace lanes {

class CharacterLockPivot;
class DiamondAnimator;
class DiamondBar;
class GameOverCanvas;
class OneTimeOfferCanvas;
class PlayerPositionCard;
class ReviveButton;
class WatchVideoButton;
class KeyboardCanvas;
class ProgressBar;
class SkipGateButton;
class StartCanvas;

// The game screen's panels and the texts shown during a race. Panels are shown and hidden through
// showCanvas, with or without a fade. During a race it shows the round number, the running count
// of collected letters with the letters of each accepted word flying into it, a word of praise
// after each valid answer and the word-length bonus while the player types; it reveals the
// skip-wall offer at walls and takes each racer's result at the finish line for the result cards.
// When the scene starts it shows the start screen and binds the rewarded-video buttons.
class UiController : public engine::Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float WORD_APPEAR_SECONDS = 0.2f;
    static constexpr float WORD_HOLD_SECONDS = 1.0f;
    static constexpr float LETTER_INTERVAL_SECONDS = 0.05f;
    static constexpr float FEEDBACK_HOLD_SECONDS = 2.0f;
    static constexpr float BONUS_COLLECT_SECONDS = 0.5f;
    static constexpr const char* INVISIBLE_COLOR_TAG = "<color=#00000000>";

    // One racer's result as it crossed the finish line, kept for the result cards.
    struct EndCard {
        // The racer's object.
        engine::Ref<engine::GameObject> character;
        int position = 0;
        std::string playerName;
        int letterCount = 0;
        bool isUser = false;
    };

    static engine::Ref<UiController> instance;

    // Round texts.
    engine::Ref<engine::Text> currentRoundNumberText;
    engine::Ref<engine::Text> roundCompleteText;
    engine::Ref<engine::Text> progressRoundNumberText;
    engine::Ref<engine::Text> positionText;
    // The best position on the eliminated screen.
    engine::Ref<engine::Text> endPositionText;
    // In-race texts.
    engine::Ref<engine::Text> feedbackText;
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::Text> wordFoundText;
    engine::Ref<engine::Text> letterListText;
    // Panels.
    engine::Ref<engine::CanvasGroup> gameCanvasGroup;
    engine::Ref<engine::CanvasGroup> letterListCanvasGroup;
    engine::Ref<engine::CanvasGroup> continueCanvasGroup;
    engine::Ref<engine::CanvasGroup> exitBox;
    engine::Ref<engine::CanvasGroup> playerPositionCanvasGroup;
    // Containers toggled by the game flow and the racers.
    engine::Ref<engine::GameObject> roundCompleteContainer;
    engine::Ref<engine::GameObject> gameWonContainer;
    engine::Ref<engine::GameObject> eliminatedContainer;
    engine::Ref<engine::GameObject> letterListContainer;
    // Reward labels of the results screen.
    engine::Ref<engine::Text> diamondsReceivedUnmodifiedText;
    engine::Ref<engine::Text> diamondsReceivedModifiedText;
    engine::Ref<engine::Text> rewardedAdMultiplierText;
    engine::Ref<engine::Text> skipBoostersOnClaimButtonText;
    engine::Ref<engine::Transform> diamondUnmodifiedPivot;
    engine::Ref<engine::Transform> diamondModifiedPivot;
    // Collaborators.
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<StartCanvas> startCanvas;
    engine::Ref<KeyboardCanvas> keyboardCanvas;
    engine::Ref<engine::InputField> playerNameInputField;
    engine::Ref<SkipGateButton> skipGateButton;
    engine::Ref<DiamondBar> diamondBar;
    engine::Ref<DiamondAnimator> diamondAnimator;
    engine::Ref<CharacterLockPivot> characterLockPivot;
    engine::Ref<engine::Button> exitButton;
    // Shown again by cleanUp for the next round's countdown.
    engine::Ref<engine::CanvasGroup> countdownCanvasGroup;

    // The game flow above the screens, connected by the scene builder; each may be left empty.
    // A skip of the wall was paid for (booster or video): the wall opens.
    std::function<void()> onGateSkipped;
    // The skip offer is over, paid or not: the opponents run on.
    std::function<void()> onOpponentsResumed;
    // A tap on a button took the keyboard focus from the wall's answer field; the field takes it back.
    std::function<void()> onAnswerFieldRefocused;
    // The video's multiplier of the reward (3 when not connected).
    std::function<int()> rewardedAdMultiplier;
    // The results screens.
    engine::Ref<GameOverCanvas> gameOverCanvas;
    engine::Ref<OneTimeOfferCanvas> oneTimeOfferCanvas;
    engine::Ref<ReviveButton> reviveButton;
    engine::Ref<WatchVideoButton> doubleRewardButton;
    engine::Template<PlayerPositionCard> playerPositionCardTemplate;
    // Room between two result cards, in canvas units.
    float playerPositionCardSpacing = 150;
    // The result card of the player's racer in the current round.
    engine::Ref<PlayerPositionCard> userPlayerPositionCard;

    // Goes on after the results: `skipGiveDiamonds` pays nothing, `doubleReward` pays the video's amount.
    std::function<void(bool skipGiveDiamonds, bool doubleReward)> onContinue;
    // The revive video was watched to its end.
    std::function<void()> onRevived;

    std::array<std::string, 6> positiveFeedbackTexts{"Awesome", "Nice",      "Cool",
                                                     "Great",   "Well Done", "Perfect"};
    // Letters collected in the current round.
    int letterCount = 0;
    // The racers' results of the current round, in crossing order, for the result cards.
    std::vector<EndCard> endCards;

    // How the player's round ended, as the results screen shows it.
    enum class RoundOutcome { Eliminated, Advanced, TournamentWon };

    // Intent operations: what the game flow and the racers tell the screens.
    // The countdown's first phase: the round number and `passRoundText` (the advancing places).
    void showAdvancingPlaces(const std::string& passRoundText);
    // The advancing places go; the round number stays for the count.
    void hideAdvancingPlaces();
    // "GO": the round number goes.
    void hideRoundNumber();
    // The race starts: the in-race display fades in with one checkpoint mark per wall.
    void showRaceDisplay(int wallCount);
    // The race is over: the in-race display fades out.
    void hideRaceDisplay();
    // The player's character stands at a wall: the skip offer shows and the letter counter goes.
    void playerReachedWall();
    // The player's character runs on from its wall: the skip offer goes and the letter counter shows.
    void playerLeftWall();
    // The results screen for `outcome`: the eliminated screen with the ordinal of `position`, the
    // round-complete screen or the tournament-won one.
    void showRoundResult(RoundOutcome outcome, int position);

    // Shows or hides a panel: at once (active, opaque, taking touches, or the opposite), or with a
    // half-second fade that takes or stops touches at once.
    void showCanvas(engine::Ref<engine::CanvasGroup> canvasGroup, bool show, bool animated);
    // "Round {0}" on the in-race and results labels.
    void setRoundNumber(int roundNumber);
    // Shows the accepted word, then flies its letters one by one, last first, into the counter.
    void addWordToLetterList(std::string word);
    // One flying letter has arrived: the count goes up by one.
    void addToLetterCount();
    // Sets the count and shows it.
    void updateLetterList(int newLetterCount);
    // Pops one of the six words of praise, picked at random.
    void showPositiveFeedback();
    // Shows "Bonus\nx{bonus}" with a pulse when the bonus is above 1, otherwise clears it.
    void showBonusText(int bonus);
    // Plays the bonus's success (grow) or failure (red shrink); nothing when no bonus is shown.
    void collectBonus(bool success);
    // Reveals the skip-wall offer at the wall the player has reached.
    void showSkipButton();
    // Takes a racer's result at the finish line and adds its result card; the player's is
    // remembered as userEndCard and userPlayerPositionCard.
    void createEndCard(EndCard card);
    // The player's result of the current round, if it has crossed the line.
    const EndCard* userEndCard() const;
    // Labels the reward buttons for `diamondReward`: the plain amount, three times it, the video's
    // multiplier and the boosters the claim gives.
    void setRewardButtonsText(int diamondReward);
    // Pays the player's card and flies its diamonds from the card into the diamond bar; `callback`
    // runs 0.8 s after they land. Ignored while a payout is under way or after the card paid.
    void claimDiamondsFromUserCard(std::function<void()> callback);
    // Pays the player's card from the win screen, the diamonds flying from the multiplied label
    // with `doubleReward`, from the plain one otherwise; ignored like claimDiamondsFromUserCard.
    void claimDiamondsFromWinScreen(std::function<void()> callback, bool doubleReward);
    // The double-reward video was watched: the card's score is multiplied, then the flow goes on
    // paying it. Ignored once a payout has begun.
    void giveDoubleRewardFromVideo();
    // A payout (the card's claim, its flight, or the double reward) is under way or done.
    bool payoutStarted() const { return payoutBegun || doublingReward; }
    // The eliminated screen's position: the ordinal of `bestPosition`.
    void setEliminatedPositionText(int bestPosition);
    // Resets the display for the next round: markers, results and letter count cleared.
    void cleanUp();
    // The quit confirmation, shown or hidden at once. While it is open the race stands still (the
    // time scale is 0, so opponents, timers and routines wait) and the answer field gives up the
    // keyboard; closing it brings back the time scale it had and the field's focus.
    void showExitBox();
    void closeExitBox();
    bool isExitBoxOpen() const { return exitBoxOpen; }
    // The analytics placement name of a video button: "Skin_" becomes "Skin_" + the offered skin's
    // name (none while no skin is offered); any other name stays.
    std::optional<std::string> GetAdEvent(const std::string& _adEvent) const;

    void awake() override;
    void start() override;
    // Escape opens the quit confirmation while the exit button can be pressed, and closes it again.
    void lateUpdate() override;

private:
    bool exitBoxOpen = false;
    float timeScaleBeforeExitBox = 1;

    void resetLetterCount();
    void refocusAnswerField();
    // The buttons that recordings must not show (the debug console's recording switch).
    void hideButtonsForRecording();
    void bindVideoButtons();
    // Credits the card and starts the swarm from `from`; false when a payout had begun already.
    bool payFromCard(engine::Vec3 from, std::function<void()> callback);
    // The player's card when a payout may begin from it, or nullptr: a payout is under way, or there
    // is no card (then nothing is paid and `callback` runs at once, so the flow goes on).
    PlayerPositionCard* cardToPayFrom(const std::function<void()>& callback);
    engine::Routine afterDiamondsLanded(std::function<void()> callback);
    engine::Routine doubleReward();
    int videoMultiplier() const;
    engine::Routine fadeCanvas(engine::Ref<engine::CanvasGroup> canvasGroup, bool show);
    engine::Routine flyLetters(std::string word);
    engine::Routine popFeedback();
    // Stops the bonus's pulse or collection and puts the text back at its resting size and colour.
    void stopBonusAnimation();
    engine::Routine pulseBonus();
    engine::Routine collectBonusRoutine(bool success);

    // A panel's fade in progress.
    struct Fade {
        engine::Ref<engine::CanvasGroup> panel;
        engine::RoutineHandle routine;
    };

    std::vector<Fade> fades;
    bool payoutBegun = false;
    bool doublingReward = false;
    engine::RoutineHandle feedbackRoutine;
    engine::RoutineHandle bonusRoutine;
};

} // namespace lanes

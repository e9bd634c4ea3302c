#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "src/endgame/EndGameController.h"
#include "src/game/GameEvents.h"
#include "src/game/GameState.h"
#include "src/progression/PersistableState.h"
#include "src/words/Category.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanes {

class AIDatabase;
class OneTimeOfferSchedule;
class Character;
class CharacterDatabase;
struct CharacterStub;
struct LeagueInfo;
struct Round;

// The spine of the game scene: it owns the race being played (start letter, categories, example
// words, the words the player typed, the racers) and drives one race from its preparation through
// the countdown and the start to the player's finish, where it records the result. It also runs the
// start screen's character select and start sequence, takes the skip-wall and revive successes,
// schedules the one-time skin offer and pauses or resumes the opponents.
// Its operations live in one file per concern: GameController.cpp (small rules, scene life),
// GameControllerPreparation.cpp (preparing a race), GameControllerCountdown.cpp (countdown and
// start), GameControllerResult.cpp (the result), GameControllerOffers.cpp (leaving, skipping,
// pausing and the one-time offer's schedule) and GameControllerStartScreen.cpp (the start screen).
class GameController : public engine::Component {
public:
    static constexpr int START_FREE_SKIP_BOOSTER_AMOUNT = 0;
    static constexpr int START_BEST_POSITION = lanes::START_BEST_POSITION;
    static constexpr int DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT = lanes::DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT;
    // Letter draws tried before a race is built with whatever categories the last draw found.
    static constexpr int MAX_LETTER_DRAWS = 16;
    // Start-screen crowd.
    static constexpr int CROWD_PLATFORM_COUNT = 150;
    static constexpr float CROWD_ANIMATION_TIME = 2.0f;
    static constexpr float CROWD_DELAY_TIME = 0.5f;
    static constexpr int MAX_PLAYER_NAME_LENGTH = 20;
    static constexpr int GAME_SCENE_INDEX = 1;

    static engine::Ref<GameController> instance;

    // Lane index of the player's character in the current race.
    int userPlayerIndex = 2;
    engine::Template<Character> characterTemplate;
    std::shared_ptr<const CharacterDatabase> characterDatabase;
    std::shared_ptr<const AIDatabase> aiDatabase;
    // Colour of lane i; at least five, since a race has at most five racers.
    std::vector<engine::Color> playerColors;
    // The racers of the current race, in lane order.
    std::vector<engine::Ref<Character>> characters;
    // What the game flow tells spectators: the race prepared, a skipped wall, the round's result.
    GameEvents events;
    // The player's racer; on the start screen, the character-select character.
    engine::Ref<Character> playerCharacter;
    std::string playerName = "Player";
    // Longest example word allowed.
    int maxWordLength = 12;
    // Categories (and so walls) asked for per race.
    int questionCount = 4;
    char startLetter = 'A';
    std::vector<Category> categories;
    // One example word per category, same order.
    std::vector<std::string> words;
    // The words the player has had accepted in this race, in order.
    std::vector<std::string> wordsTyped;
    GameState gameState = GameState::Menu;
    // The league selected on the start screen.
    int currentLeagueIndex = 0;
    // Finishing position of the player's character in this race.
    int endPosition = 0;
    // The player lost the current race and has not been revived.
    bool isEliminated = false;
    // A revive happened in the last round: replay that round.
    bool restartRound = false;
    // The skin shown on the start screen (may be a locked one).
    const CharacterStub* characterSelectCharacterStub = nullptr;
    // Factor of the double-reward video.
    int rewardedAdMultiplier = 3;
    bool closeReviewView = false;
    // What the race's bonus stage left for the results (no cylinder before a stage has ended).
    EndGameOutcome endGameOutcome;

    // The start screen's selected league.
    const LeagueInfo& currentLeague() const;

    // Builds the race for `numberOfPlayers` racers: letter, categories, words, lanes and characters.
    void prepareGame(int numberOfPlayers);
    // Enters the countdown: the advancing places, then 3, 2, 1, "GO" with the flickering letter.
    void startCountdown();
    // Starts the race: analytics, the in-race display, every racer running.
    void startGame();
    // Takes an accepted word: it joins wordsTyped and boosts the player's racer.
    void addTypedWord(std::string word);
    void setEndPosition(int position);
    // The player finished in an advancing place: the bonus stage begins with the words typed in the
    // race (without a stage in the scene, the result is recorded at once).
    void startEndGame();
    // The bonus stage has ended with `outcome`: it is kept for the results and the result follows.
    // Only the stage that this race started counts; a later report changes nothing.
    void endGameFinished(const EndGameOutcome& outcome);
    // The multiplier of the cylinder that the race's bonus stage reached, while that cylinder exists.
    std::optional<int> endGameMultiplier() const { return endGameOutcome.multiplier(); }
    // The player's result: analytics, the record's counters and best position, then the end screens.
    void gameOver();
    // The results screen's continue or claim: an interstitial, then continueButtonPressed. A second
    // press, or one while the reward is being paid or doubled, does nothing.
    void continueButton_pressed();
    // Moves on from the results: back to the start screen after an elimination; otherwise pays the
    // reward (unless `skipGiveDiamonds`; the video's multiplied one with `doubleReward`) and then
    // continueButtonPressedEnd. Only the first call of a results screen counts.
    void continueButtonPressed(bool skipGiveDiamonds = false, bool doubleReward = false);
    // After the payout: the next round, the last round again after a revive in it, or the start screen.
    void continueButtonPressedEnd();
    // The revive video was watched: the player goes on as if advancing (the last round is replayed).
    // Nothing unless the results of an elimination are up and the flow has not moved on.
    void successfullyRevived();
    // Reloads the game scene (back to the start screen).
    void restartLevel();
    // The player quits the race: analytics, the wall removed, time frozen until an interstitial.
    void quitRound();
    // The skip-wall offer succeeded: the wall opens as if answered.
    void successfullySkippedGate();
    // Stores the name the player typed on the start screen.
    void setPlayerName(std::string name);
    // Shows the next visible skin in `direction` (-1, +1), or refreshes the shown one (0).
    void changeCharacter(int direction);
    // The start button: the crowd, the camera pull-back and the first round.
    void startButtonPressed();
    void showOneTimeOfferIfPossible(bool ignoreFrequencyCheck = false);
    // Whether the results screen of the current round has been shown.
    bool resultsShown() const { return resultsScreenShown; }
    // Progress towards the next one-time offer after the record's completed rounds, in [0, 1).
    float getOneTimeOfferProgress() const;
    // The same for one completed round less.
    float getPreviousOneTimeOfferProgress() const;
    void pauseAiCharacters();
    void resumeAiCharacters();
    // The selected league is the record's highest unlocked one.
    bool isOnHighestUnlockedLeague() const;

    // "1st", "2nd", "3rd", and the number followed by "th" for every other number (11th, 21th).
    static std::string numberToOrdinal(int number);
    // Gold, silver and bronze for 1 to 3; the seven characters "black" (quotes included) otherwise.
    static std::string positionToColorString(int position);
    // Sends "endFlow:" + the record's endGamesStarted as "00000" + ":" + the step.
    static void logEndFlow(std::string_view flowStepName);

    // "Be <1st>, <2nd> or <3rd> to pass the round!" with each place in its colour.
    static std::string passRoundText(int playersAdvancing);
    // The lane of the player in a race of `numberOfPlayers`: the middle of 5 or 3, the second of 4.
    static int userPlayerIndexFor(int numberOfPlayers);
    // The name the player's racer carries: "You" for the default name in any case.
    static std::string displayNameFor(std::string_view name);
    // A typed name as stored: control characters dropped, at most 20 characters, "Player" if empty.
    static std::string sanitizePlayerName(std::string_view name);
    // The player's place in the tournament: the finishing position in the last round, otherwise a
    // place drawn among the players that the next round no longer holds.
    static int tournamentPositionFor(const Round& current, const Round& next, bool lastRound,
                                     int finalPosition);
    // Whether the one-time offer is due after `roundsCompleted` with start bias B and interval I.
    static bool isOneTimeOfferDue(int roundsCompleted, int startBias, int interval);
    // Progress towards the next offer after `roundsCompleted`, in [0, 1).
    static float oneTimeOfferProgress(int roundsCompleted, int startBias, int interval);

    void awake() override;
    void start() override;

private:
    // Start bias and interval of the one-time-offer schedule (remote integers).
    int oneTimeOfferFrequencyStartBias() const;
    int roundIntervalToShowOneTimeOffer() const;
    // The schedule of the remote values, the default one when they break interval > bias >= 0.
    OneTimeOfferSchedule oneTimeOfferSchedule() const;

    void chooseLetterAndCategories();
    void createRacers(int numberOfPlayers);
    void recordElimination(int position);
    void recordAdvance();
    bool playerStandsAtWall() const;

    void setStartCharacterInCharacterSelect();
    void createCharacterPlatform(engine::Vec3 platformPosition, int characterModelIndex, engine::Color color,
                                 bool isUser = false);
    bool shouldSpawnOnSamePlane() const;

    engine::Routine countdown();
    engine::Routine shuffleLetters();
    engine::Routine countToGo();
    engine::Routine endRoutine(bool eliminated);

    // The results screen of the current round is up.
    bool resultsScreenShown = false;
    // The continue was pressed (its interstitial may be showing).
    bool continuePressed = false;
    // The flow has moved on from the results screen.
    bool movedOn = false;
    // The round whose results are up.
    int resultsRound = 0;
    engine::Routine spawnCharacterPlatformsRandomly(int platformCount, float animationTime, float delayTime,
                                                    bool spawnOnSamePlane);
};

} // namespace lanes

/*
 * Plays the game as a simulated person: it presses buttons and types or swipes answers through the
 * GameDriver, and reads the game's state to decide what to do next. playTournament starts a race,
 * then alternates playRace and playResults until the start screen is due or a step ends with
 * something other than Finished. playRace hands each wall to clearWall, which picks an answer,
 * enters it and learns from verdictOf whether the game took it. Waiting runs game frames, during
 * which objects can vanish, so engine::Ref handles are kept across waits and tested again. The
 * random choices share one seeded generator, so adding or reordering a draw changes what follows
 * for a given seed.
 */
#include "src/app/Bot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "src/app/GameDriver.h"
#include "src/app/WholeNumber.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/input/CircleLetter.h"
#include "src/input/InputController.h"
#include "src/input/InputLetterCircle.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/SkipGateButton.h"
#include "src/presentation/UiController.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/services/HeadlessReviewPanel.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/ReviewView.h"
#include "src/services/WatchVideoButton.h"
#include "src/words/CategoryController.h"
#include "src/words/DatabaseController.h"
#include "src/words/StringCompare.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace lanes {
namespace {

// A button is named by the tail of its hierarchy path. The part after the last slash must be the
// object's own name and the rest narrows the choice; the bare names further down take the first
// button so called.
constexpr const char* START_BUTTON = "StartCanvas/StartButton";
constexpr const char* LEAGUE_UNLOCK_CLOSE_BUTTON = "LeagueUnlockBox/Panel/CloseButton";
// The pre-race sequence (crowd, round banner, countdown) takes about ten seconds.
constexpr float RACE_START_TIMEOUT_SECONDS = 60;
// Enough for a rewarded video to play to its end and the wall to open.
constexpr float SKIP_TIMEOUT_SECONDS = 45;
// A typo needs four letters and digits before the correction may fix it.
constexpr std::size_t MIN_TYPO_LENGTH = 4;
// Answers at one wall after which the bot gives up on a game that accepts none.
constexpr int MAX_TRIES_PER_WALL = 12;
// How often the bot answers with a known rather than an everyday answer.
constexpr float LESS_COMMON_ANSWER_CHANCE = 0.15f;
// A rewarded video button turns active once its advert has loaded.
constexpr float VIDEO_BUTTON_TIMEOUT_SECONDS = 5;

// Works byte by byte, so the length never changes. The unsigned char parameter is needed because
// std::toupper is undefined for negative values, which is what non-ASCII bytes become where char
// is signed.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The form in which verdictOf compares two words: differences in case or in special characters do
// not count.
std::string reduced(const std::string& text) {
    return upper(StringCompare::RemoveSpecialCharacters(text));
}

// Asks for the instance afresh at each call and may give null. waitForNextStep relies on this to
// notice that the controller it started with has been replaced.
GameController* game() {
    return GameController::instance.get();
}

int diamondBalance() {
    PersistableStateController* store = PersistableStateController::Instance();
    return store ? store->PersistableState().diamonds : 0;
}

int roundNumber() {
    return RoundController::instance ? RoundController::instance->currentRoundNumber : 0;
}

// The screens after a race, by their buttons' names.
constexpr const char* CLAIM_BUTTON = "ClaimButton";
constexpr const char* DOUBLE_REWARD_BUTTON = "DoubleRewardButton";
constexpr const char* CONTINUE_BUTTON = "ContinueButton";
constexpr const char* REVIVE_BUTTON = "ReviveVideoButton";
constexpr const char* OFFER_CLAIM_BUTTON = "ClaimOfferButton";
constexpr const char* OFFER_DECLINE_BUTTON = "NoThanksButton";
// The offer's decline link shows about six seconds after the offer.
constexpr float OFFER_DECLINE_TIMEOUT_SECONDS = 12;
// Long enough for a rewarded video, the diamonds' flight, an interstitial and the next banner.
constexpr float NEXT_STEP_TIMEOUT_SECONDS = 90;
// How long the bot looks at a screen before it presses something.
constexpr float GLANCE_SECONDS = 0.8f;
// A button not found is looked for again on every this many-th call (about every half second).
constexpr int LOOKUP_EVERY = 30;

// The place in the whole field that the eliminated screen shows ("67th"), or 0.
int shownPlace() {
    const UiController* ui = UiController::instance.get();
    // The container must be on screen, so that a text sitting in a hidden one is not taken for a
    // result. A text that does not begin with a number gives 0 as well.
    if (ui == nullptr || !ui->endPositionText || !ui->eliminatedContainer ||
        !ui->eliminatedContainer->activeInHierarchy()) {
        return 0;
    }
    return leadingWholeNumber<int>(ui->endPositionText->text).value_or(0);
}

} // namespace

// Average keeps the defaults of BotProfile, and the other two override only what they list, so a
// changed default also reaches them through the fields not set here. Expert needs no blankSeconds,
// because its blankChance is 0.
BotProfile BotProfile::forSkill(BotSkill skill) {
    BotProfile profile;
    switch (skill) {
    case BotSkill::Novice:
        profile.thinkMinSeconds = 3.0f;
        profile.thinkMaxSeconds = 6.0f;
        profile.keystrokeMinSeconds = 0.25f;
        profile.keystrokeMaxSeconds = 0.45f;
        profile.typoChance = 0.25f;
        profile.wrongWordChance = 0.2f;
        profile.blankChance = 0.15f;
        profile.blankSeconds = 8.0f;
        profile.wrongAnswersBeforeSkip = 3;
        break;
    case BotSkill::Average:
        break;
    case BotSkill::Expert:
        profile.thinkMinSeconds = 0.6f;
        profile.thinkMaxSeconds = 1.5f;
        profile.keystrokeMinSeconds = 0.07f;
        profile.keystrokeMaxSeconds = 0.14f;
        profile.typoChance = 0.05f;
        profile.wrongWordChance = 0.02f;
        profile.blankChance = 0.0f;
        profile.wrongAnswersBeforeSkip = 1;
        break;
    }
    return profile;
}

Bot::Bot(GameDriver& gameDriver, BotProfile botProfile, std::uint64_t seed)
    : driver(gameDriver), profile(botProfile), random(seed) {}

// The predicate acts as well as tests: it closes the league box while waiting and runs frames of
// its own to do so. The start button is tested after that, so one call can close the box and still
// report success.
bool Bot::waitForStartScreen() {
    // A league unlocked by the last tournament is announced in a box over the start screen.
    const auto startScreenUp = [this] {
        if (clickable(LEAGUE_UNLOCK_CLOSE_BUTTON)) {
            driver.runFor(GLANCE_SECONDS);
            driver.clickButton(*button(LEAGUE_UNLOCK_CLOSE_BUTTON));
            driver.runUntilInputApplied();
        }
        return game() != nullptr && clickable(START_BUTTON);
    };
    return waitFor(startScreenUp, RACE_START_TIMEOUT_SECONDS, "the start button");
}

// Finished here means that the race has begun, not that it is over; playTournament then goes on to
// playRace.
Bot::Outcome Bot::startRace() {
    if (!waitForStartScreen()) {
        return outcomeOfStop();
    }
    if (onStartScreen) {
        onStartScreen();
    }
    driver.runFor(random.between(profile.thinkMinSeconds, profile.thinkMaxSeconds));
    // The click is only queued at this point. The frames run by the wait below apply it, so the
    // outcome shows nothing more than that the button could be pressed.
    if (driver.clickButton(*button(START_BUTTON)) != engine::ClickOutcome::Queued) {
        return Outcome::Stalled;
    }
    if (!waitFor([] { return game() != nullptr && game()->gameState == GameState::GameStarted; },
                 RACE_START_TIMEOUT_SECONDS, "the race to start")) {
        return outcomeOfStop();
    }
    return Outcome::Finished;
}

// Goes from wall to wall. Finished from clearWall means that one wall is behind the player, while
// Finished from this method means that the player has a final position. STALL_SECONDS applies anew
// to each stretch between walls, not to the race as a whole.
Bot::Outcome Bot::playRace() {
    while (true) {
        if (!waitFor([this] { return playerWall() != nullptr || playerFinished(); }, STALL_SECONDS,
                     "a wall or the finish line")) {
            return outcomeOfStop();
        }
        if (playerFinished()) {
            return Outcome::Finished;
        }
        const Outcome wall = clearWall();
        if (wall != Outcome::Finished) {
            return wall;
        }
    }
}

Bot::Outcome Bot::clearWall() {
    PlatformWall* wall = playerWall();
    if (wall == nullptr) {
        return Outcome::Finished;
    }
    // The wall can be destroyed while frames run, so what is needed later is copied now and the
    // wall itself is reached only through the reference.
    const engine::Ref<PlatformWall> wallRef(wall);
    const int wallNumber = wall->wallNumber;
    const Category category = wall->category;
    const char letter = wall->startLetter;
    // Open means that this is no longer the player's wall: it is gone, another has taken its
    // place, or playerWall gives null because the race has left GameStarted.
    const auto wallOpen = [this, wallRef] { return !wallRef || playerWall() != wallRef.get(); };
    const double arrived = driver.secondsRun();
    bool skipped = false;

    // A blank takes the place of the thinking time and leads straight to the skip offer; the bot
    // answers only if that does not get it through.
    const bool blank = random.chance(profile.blankChance);
    driver.runFor(blank ? profile.blankSeconds
                        : random.between(profile.thinkMinSeconds, profile.thinkMaxSeconds));

    bool wantsSkip = blank;
    bool skipTried = false;
    int wrongAnswers = 0;
    // Every pass counts towards the limit, including one spent on a skip or one that found no
    // answer, so the loop ends even when no answer is ever entered.
    for (int tries = 0; !wallOpen(); ++tries) {
        if (tries == MAX_TRIES_PER_WALL) {
            if (onStall) {
                onStall(fmt::format("wall {0} to take one of {1} answers", wallNumber, MAX_TRIES_PER_WALL));
            }
            return Outcome::Stalled;
        }
        if (wantsSkip && !skipTried) {
            // A failed or cancelled video leaves the wall shut; then only an answer gets through.
            skipTried = true;
            if (takeSkipOffer(wallNumber)) {
                // The result can be ignored, because the loop condition asks wallOpen again. If
                // the wall stayed shut, skipTried makes the following passes answer without
                // deliberate mistakes.
                driver.runUntil(wallOpen, SKIP_TIMEOUT_SECONDS);
                skipped = wallOpen();
                continue;
            }
        }
        // Mistakes are made on purpose only until the skip has been tried or the allowance is used
        // up. The typo is drawn only when no wrong word was, so a Novice errs by a wrong word in
        // 20 of 100 such answers and by a typo in 0.8 * 0.25, another 20.
        const bool mayErr = !skipTried && wrongAnswers < profile.wrongAnswersBeforeSkip;
        const bool wrongWord = mayErr && random.chance(profile.wrongWordChance);
        const bool typo = mayErr && !wrongWord && random.chance(profile.typoChance);
        const std::string answer = useLetterCircle() ? circleAnswer(*wallRef, typo, wrongWord)
                                                     : chooseAnswer(category, letter, typo, wrongWord);
        // An empty answer means that the bot knows no word for this wall. The skip offer is the
        // only way left, and once that has been tried there is nothing more to do.
        if (answer.empty()) {
            if (skipTried) {
                return Outcome::Stalled;
            }
            wantsSkip = true;
            continue;
        }
        const auto given = useLetterCircle() ? swipeAnswer(*wallRef, answer) : typeAnswer(*wallRef, answer);
        if (!given) {
            return outcomeOfStop();
        }
        if (onAnswer) {
            onAnswer(*given);
        }
        // Corrected ends the loop just as Accepted does, since the game let the player through in
        // both cases.
        if (given->verdict != AnswerVerdict::Rejected) {
            break;
        }
        // The equality holds once per wall. At an allowance of 3, the third rejection asks for the
        // skip at once, while the first, the second and any after the third cost half a thinking
        // time before the next try.
        if (++wrongAnswers == profile.wrongAnswersBeforeSkip) {
            wantsSkip = true;
        } else {
            driver.runFor(random.between(profile.thinkMinSeconds, profile.thinkMaxSeconds) * 0.5f);
        }
    }
    if (!waitFor(wallOpen, SKIP_TIMEOUT_SECONDS, "the wall to open")) {
        return outcomeOfStop();
    }
    if (onWall) {
        // The time runs from the arrival at the wall and so includes thinking, typing and any
        // video. The last value is true when the wall was not opened by a skip.
        onWall(BotWall{category.Title, letter, static_cast<float>(driver.secondsRun() - arrived), !skipped});
    }
    return Outcome::Finished;
}

// Keeps each button found in a reference that empties when the button is destroyed, for instance
// with its scene; the search then starts again. Null means not found yet, which need not mean that
// the button is absent.
engine::Button* Bot::button(const std::string& name) {
    engine::Ref<engine::Button>& known = buttons[name];
    if (!known) {
        // Looking a button up walks the whole scene: a button not on screen yet is looked for again
        // only every few calls.
        int& misses = lookupsMissed[name];
        // Counts calls since the last find: call 0 searches, calls 1 to 29 return null at once and
        // call 30 searches again. The reset to 0 after a find makes the first call after losing
        // the button search immediately.
        if (misses++ % LOOKUP_EVERY != 0) {
            return nullptr;
        }
        engine::Button* found = findButtonAnywhere(name);
        if (found == nullptr) {
            return nullptr;
        }
        misses = 0;
        known = engine::Ref<engine::Button>(found);
    }
    return known.get();
}

namespace {

// Searches depth first, an object before its children, and returns the first match. The cheap
// comparison of names comes first, so the full path is built only for objects that already have
// the right name and a button.
engine::Button* findIn(engine::Transform& at, std::string_view leaf, std::string_view path) {
    engine::GameObject& object = at.gameObject();
    if (object.name() == leaf) {
        if (auto* found = object.getComponent<engine::Button>()) {
            const std::string full = engine::UiAutomation::pathOf(object);
            // The length test must come first: with a shorter full path the subtraction would wrap
            // round to a huge position and compare would throw.
            if (full.size() >= path.size() &&
                full.compare(full.size() - path.size(), path.size(), path) == 0) {
                return found;
            }
        }
    }
    for (engine::Transform* child : at.children()) {
        if (engine::Button* found = findIn(*child, leaf, path)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

engine::Button* Bot::findButtonAnywhere(const std::string& nameOrPath) {
    // Hidden buttons too: once found, a button is remembered for as long as its scene lives, and
    // whether it can be pressed is asked of it each time.
    const std::string_view path(nameOrPath);
    // "StartCanvas/StartButton" gives "StartButton"; a name without a slash is taken whole.
    const std::string_view leaf =
        path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    for (engine::Scene* scene : engine::Scene::loadedScenes()) {
        for (engine::GameObject* root : scene->rootGameObjects()) {
            if (engine::Button* found = findIn(root->transform(), leaf, path)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Because button() spaces out its searches, a button that has just appeared can still be reported
// as not clickable for up to 29 calls. Waits on this test need a timeout of more than about half a
// second.
bool Bot::clickable(const std::string& name) {
    const engine::Button* found = button(name);
    return found != nullptr && GameDriver::isClickable(*found);
}

// playResults presses continue for an eliminated player and claim for one who goes on, so either
// button shows that the results are up.
bool Bot::resultsUp() {
    return clickable(CLAIM_BUTTON) || clickable(CONTINUE_BUTTON);
}

Bot::Outcome Bot::playTournament() {
    Outcome outcome = startRace();
    while (outcome == Outcome::Finished) {
        outcome = playRace();
        if (outcome != Outcome::Finished) {
            break;
        }
        AfterResults next = AfterResults::StartScreen;
        outcome = playResults(next);
        if (outcome != Outcome::Finished || next == AfterResults::StartScreen) {
            break;
        }
        // No start button is pressed between rounds. Both NextRound and SameRound arrive here and
        // only wait for the game to start the race by itself.
        if (!waitFor([] { return game() != nullptr && game()->gameState == GameState::GameStarted; },
                     RACE_START_TIMEOUT_SECONDS, "the next race to start")) {
            return outcomeOfStop();
        }
    }
    return outcome;
}

// Sees one round through from the finish line to whatever follows it. The parameter next is
// meaningful only when Finished is returned; on other outcomes it may still hold the caller's
// value.
Bot::Outcome Bot::playResults(AfterResults& next) {
    const engine::Ref<GameController> flow(game());
    BotRoundResult round;
    // The round's data is read before any button is pressed, because afterwards the game may
    // already have moved to the next round.
    round.roundNumber = roundNumber();
    round.lastRound = RoundController::instance && RoundController::instance->isLastRound();
    round.finishPosition = flow ? flow->endPosition : 0;
    // Taken before the bonus stage, so diamondsEarned covers everything gained from the finish
    // line until the next step, including a doubled reward.
    const int diamondsBefore = diamondBalance();
    // The bonus stage plays out between the finish and the results.
    if (flow && onBonusStage &&
        driver.runUntil([flow] { return !flow || flow->gameState != GameState::GameStarted; },
                        STALL_SECONDS) &&
        flow && flow->gameState == GameState::EndGame) {
        onBonusStage();
    }
    if (!waitFor([flow] { return !flow || flow->gameState == GameState::GameOver; }, STALL_SECONDS,
                 "the end of the race")) {
        return outcomeOfStop();
    }
    // Recorded before any revival, which clears isEliminated. A revived player therefore has
    // advanced false and revived true.
    round.advanced = flow && !flow->isEliminated;
    // One deadline for the whole wait. An offer or rating prompt is still dealt with after it has
    // passed, because the loop below checks for those before it checks the time.
    const double shownBy = driver.secondsRun() + STALL_SECONDS;
    while (flow && !resultsUp()) {
        // Out of frames: the rating prompt or the offer would stay up, and the loop would never end.
        if (driver.stopped()) {
            return outcomeOfStop();
        }
        // answerOneTimeOffer sets offerShown, so the offer is answered once per round even if its
        // button stays clickable for a while.
        if (!round.offerShown && clickable(OFFER_CLAIM_BUTTON)) {
            answerOneTimeOffer(round);
        } else if (ReviewView::isShowing()) {
            closeRatingPrompt();
        } else if (driver.secondsRun() > shownBy) {
            if (onStall) {
                onStall("the results screen");
            }
            return Outcome::Stalled;
        } else if (!driver.frame()) {
            return outcomeOfStop();
        }
    }
    // The controller went away during the wait, so there are no results left to press; the round
    // ends without a call to onRound.
    if (!flow) {
        next = AfterResults::StartScreen;
        return Outcome::Finished;
    }
    driver.runFor(GLANCE_SECONDS);
    // The last round's finish position is the tournament position of a player who survived it.
    // Otherwise the place comes from the eliminated screen, "67th" giving 67, and is 0 when that
    // screen is not up.
    round.tournamentPosition = round.lastRound && round.advanced ? round.finishPosition : shownPlace();
    if (flow && flow->isEliminated) {
        // The offer grows in for a second before its button stands still.
        driver.runFor(ReviveButton::FADE_SECONDS);
        if (random.chance(profile.reviveChance) &&
            clickWhenClickable(REVIVE_BUTTON, VIDEO_BUTTON_TIMEOUT_SECONDS)) {
            driver.runUntil([flow] { return !flow || !flow->isEliminated; }, NEXT_STEP_TIMEOUT_SECONDS);
            round.revived = flow && !flow->isEliminated;
        }
        // Reached when the bot did not want to revive, when the button never became ready and when
        // the video did not pay. In each case the results have to be left by the continue button.
        if (!round.revived) {
            clickWhenClickable(CONTINUE_BUTTON, VIDEO_BUTTON_TIMEOUT_SECONDS);
        }
    } else if (random.chance(profile.doubleRewardChance) &&
               clickWhenClickable(DOUBLE_REWARD_BUTTON, VIDEO_BUTTON_TIMEOUT_SECONDS)) {
        // Records the press, not the payment. If the video does not pay, the results stay up and
        // waitForNextStep presses the plain claim.
        round.doubledReward = true;
    } else {
        clickWhenClickable(CLAIM_BUTTON, VIDEO_BUTTON_TIMEOUT_SECONDS);
    }
    const int roundBefore = round.roundNumber;
    const Outcome outcome = waitForNextStep(next);
    // After a revival the same round is run again: leaving round 2 with the number still at 2 is
    // SameRound, while a change to 3 stays NextRound.
    if (next != AfterResults::StartScreen && roundNumber() == roundBefore) {
        next = AfterResults::SameRound;
    }
    round.diamondsEarned = diamondBalance() - diamondsBefore;
    // Reported even when the wait above stalled or ran out of frames, so the listener may get a
    // round that led nowhere.
    if (onRound) {
        onRound(round);
    }
    return outcome;
}

// Recognises what comes next by the controller alone: a different or missing one means the start
// screen, and a state other than GameOver on the same one means another race.
Bot::Outcome Bot::waitForNextStep(AfterResults& next) {
    const engine::Ref<GameController> flow(game());
    const double until = driver.secondsRun() + NEXT_STEP_TIMEOUT_SECONDS;
    while (driver.secondsRun() < until) {
        // Out of frames, time stands still and the claim below would be pressed for ever, each
        // press queued and never applied.
        if (driver.stopped()) {
            return outcomeOfStop();
        }
        if (!flow || game() != flow.get()) {
            next = AfterResults::StartScreen;
            return Outcome::Finished;
        }
        if (flow->gameState != GameState::GameOver) {
            next = AfterResults::NextRound;
            return Outcome::Finished;
        }
        // A video that did not pay leaves the results screen up: the plain claim goes on.
        if (resultsUp() && !NorvikAdManager::Instance().isShowingVideo() &&
            !NorvikAdManager::Instance().isShowingInterstitial()) {
            // A timeout of 0 presses only what can be pressed at this moment. Continue is tried
            // only if claim was not pressed, so one pass never presses both.
            if (!clickWhenClickable(CLAIM_BUTTON, 0) && !clickWhenClickable(CONTINUE_BUTTON, 0)) {
                driver.frame();
            }
            driver.runFor(GLANCE_SECONDS);
            continue;
        }
        if (!driver.frame()) {
            return outcomeOfStop();
        }
    }
    if (onStall) {
        onStall("the next round or the start screen");
    }
    return Outcome::Stalled;
}

void Bot::answerOneTimeOffer(BotRoundResult& round) {
    round.offerShown = true;
    driver.runFor(GLANCE_SECONDS);
    if (random.chance(profile.offerChance) &&
        clickWhenClickable(OFFER_CLAIM_BUTTON, VIDEO_BUTTON_TIMEOUT_SECONDS)) {
        // The video plays; a claimed offer closes its screen, one that did not pay leaves it up.
        driver.runUntil([] { return !NorvikAdManager::Instance().isShowingVideo(); }, SKIP_TIMEOUT_SECONDS);
        driver.runFor(GLANCE_SECONDS);
        // Whether the video paid is read from the screen: the offer counts as taken when its claim
        // button can no longer be pressed.
        round.offerTaken = !clickable(OFFER_CLAIM_BUTTON);
        if (round.offerTaken) {
            return;
        }
    }
    // Also reached after a video that did not pay, since the offer would otherwise keep covering
    // the way to the results.
    clickWhenClickable(OFFER_DECLINE_BUTTON, OFFER_DECLINE_TIMEOUT_SECONDS);
    driver.runUntil([this] { return !clickable(OFFER_DECLINE_BUTTON); }, 2);
}

void Bot::closeRatingPrompt() {
    driver.runFor(GLANCE_SECONDS);
    // The headless panel is cancelled by a direct call; with any other presenter the cast gives
    // null and the prompt's cancel button is pressed instead.
    if (auto* headless = dynamic_cast<HeadlessReviewPanel*>(&ReviewView::presenter())) {
        headless->pressCancel();
        return;
    }
    clickWhenClickable("ReviewCancelButton", VIDEO_BUTTON_TIMEOUT_SECONDS);
}

// True means that the click was queued and the input applied, not that the button had its effect.
// The first test comes before the timeout is looked at, so a timeout of 0 still presses a button
// that is ready.
bool Bot::clickWhenClickable(const std::string& buttonName, float timeoutSeconds) {
    const auto ready = [this, &buttonName] { return clickable(buttonName); };
    if (!ready() && (timeoutSeconds <= 0 || !driver.runUntil(ready, timeoutSeconds))) {
        return false;
    }
    if (driver.clickButton(*button(buttonName)) != engine::ClickOutcome::Queued) {
        return false;
    }
    return driver.runUntilInputApplied();
}

std::string Bot::chooseAnswer(const Category& category, char letter, bool typo, bool wrongWord) {
    if (wrongWord) {
        return wrongAnswer(category, letter);
    }
    // Mostly what comes to mind first, now and then a less common answer.
    const bool lessCommon =
        random.chance(LESS_COMMON_ANSWER_CHANCE) && !knownAnswers(category, letter, true).empty();
    const std::vector<std::string>& answers = knownAnswers(category, letter, lessCommon);
    // The empty string tells clearWall to turn to the skip offer; it also keeps random.index from
    // being asked for a place in an empty list.
    if (answers.empty()) {
        return {};
    }
    std::string answer = answers[random.index(answers.size())];
    // People type in whatever case comes to hand; the game does not mind.
    if (random.chance(0.5f)) {
        answer = lower(answer);
    }
    return typo ? withTypo(answer) : answer;
}

std::string Bot::circleAnswer(const PlatformWall& wall, bool typo, bool wrongWord) {
    // Only the letters of the wall's own word lie on the circle.
    std::u32string letters = engine::Utf8::decode(wall.word);
    // With only this word's letters on the circle, a wrong word is the right one cut short: APPLE
    // becomes APPL. Working on decoded characters keeps a letter of several bytes whole.
    if (wrongWord && letters.size() > 1) {
        letters.pop_back();
    } else if (typo && letters.size() >= MIN_TYPO_LENGTH + 1) {
        // The first letter keeps its place. For five letters the position is 1 to 3, and 2 turns
        // APPLE into APLPE. Two equal neighbours swap without effect, so position 1 leaves APPLE
        // correct.
        const std::size_t position = random.wholeBetween<std::size_t>(1, letters.size() - 2);
        std::swap(letters[position], letters[position + 1]);
    }
    return engine::Utf8::encode(letters);
}

std::string Bot::withTypo(const std::string& word) {
    std::vector<std::size_t> letterPositions;
    // Starts at 1 so that the first letter, which the wall prescribes, is never changed.
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(word[i]))) {
            letterPositions.push_back(i);
        }
    }
    if (StringCompare::RemoveSpecialCharacters(word).size() < MIN_TYPO_LENGTH || letterPositions.empty()) {
        return word;
    }
    const std::size_t position = letterPositions[random.index(letterPositions.size())];
    const bool isUpper = std::isupper(static_cast<unsigned char>(word[position])) != 0;
    const char original = static_cast<char>(std::tolower(static_cast<unsigned char>(word[position])));
    // 25 choices: every letter but the original one.
    char replacement = static_cast<char>('a' + random.wholeBetween(0, 24));
    // Stepping over the original closes the gap in the alphabet. With e as the original, a draw of
    // 3 gives d, 4 lands on e and becomes f, and 24 goes from y to z.
    if (replacement >= original) {
        ++replacement;
    }
    std::string slipped = word;
    slipped[position] = isUpper ? static_cast<char>(std::toupper(replacement)) : replacement;
    return slipped;
}

// Reports a stall only while the driver still has frames. Running out of them is an ordinary stop,
// and callers tell the two apart with outcomeOfStop.
bool Bot::waitFor(const std::function<bool()>& predicate, float timeoutSeconds, const std::string& what) {
    if (driver.runUntil(predicate, timeoutSeconds)) {
        return true;
    }
    if (!driver.stopped() && onStall) {
        onStall(what);
    }
    return false;
}

Bot::Outcome Bot::outcomeOfStop() const {
    return driver.stopped() ? Outcome::Stopped : Outcome::Stalled;
}

// Gives a wall only while the race is running, so a wall still attached to the character
// afterwards is not answered.
PlatformWall* Bot::playerWall() const {
    if (game() == nullptr || !game()->playerCharacter || game()->gameState != GameState::GameStarted) {
        return nullptr;
    }
    return game()->playerCharacter->currentWall.get();
}

bool Bot::playerFinished() const {
    return game() != nullptr && game()->playerCharacter && game()->playerCharacter->finalPosition > 0;
}

// Returns nothing when the answer could not be entered: no field, no focus, or no frames left. A
// refused answer is still a result, with the verdict Rejected.
std::optional<BotAnswer> Bot::typeAnswer(PlatformWall& wall, const std::string& answer) {
    const engine::Ref<PlatformWall> wallRef(wall);
    const int wallNumber = wall.wallNumber;
    const std::string title = wall.category.Title;
    // verdictOf recognises an accepted answer by this list having grown, so the count must be
    // taken before anything is typed.
    const std::size_t wordsBefore = game()->wordsTyped.size();
    engine::InputField* field = wall.inputField.get();
    if (field == nullptr) {
        return std::nullopt;
    }
    if (!field->isFocused()) {
        // A person taps the field when the keyboard has gone.
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&field->transform())) {
            driver.press(GameDriver::screenCenter(*rect));
            driver.runUntilInputApplied();
        }
        // Frames have run since the tap, so the wall and its field are looked up again instead of
        // using the earlier pointer.
        if (!wallRef || !wallRef->inputField || !wallRef->inputField->isFocused()) {
            // Typing would go nowhere.
            if (onStall) {
                onStall(fmt::format("the answer field of wall {0} to take the keyboard focus", wallNumber));
            }
            return std::nullopt;
        }
    }
    // Whatever the last try left in the field goes first.
    for (std::size_t i = 0; wallRef && wallRef->inputField && i < wallRef->inputField->text().size(); ++i) {
        // The count relies on the presses only being queued. If the text shrank while i grew, the
        // loop would stop halfway and leave old letters in front of the answer.
        driver.pressKey(engine::KeyCode::Backspace);
    }
    for (char c : answer) {
        driver.typeText(std::string(1, c));
        if (!driver.runFor(random.between(profile.keystrokeMinSeconds, profile.keystrokeMaxSeconds))) {
            return std::nullopt;
        }
    }
    driver.pressKey(engine::KeyCode::Return);
    if (!driver.runUntilInputApplied()) {
        return std::nullopt;
    }
    // An accepted answer may already have destroyed the wall, so the pointer passed on can be
    // null; verdictOf allows for that.
    return verdictOf(wallRef.get(), wallNumber, title, answer, wordsBefore);
}

std::optional<BotAnswer> Bot::swipeAnswer(PlatformWall& wall, const std::string& answer) {
    const engine::Ref<PlatformWall> wallRef(wall);
    const int wallNumber = wall.wallNumber;
    const std::string title = wall.category.Title;
    const std::size_t wordsBefore = game()->wordsTyped.size();
    InputLetterCircle* circle = InputLetterCircle::instance.get();
    if (circle == nullptr) {
        return std::nullopt;
    }
    // One disc per letter of the answer, each disc used once, as a finger slides over them.
    std::vector<engine::Vec2> path;
    std::vector<const CircleLetter*> used;
    std::u32string swiped;
    for (char32_t letter : engine::Utf8::decode(answer)) {
        const CircleLetter* disc = nullptr;
        for (const auto& candidate : circle->circleLetters) {
            if (candidate && candidate->letter == letter &&
                std::find(used.begin(), used.end(), candidate.get()) == used.end()) {
                // The search skips discs already used, so the two Ps of APPLE go to two different
                // discs.
                disc = candidate.get();
                break;
            }
        }
        const auto* rect = disc ? dynamic_cast<const engine::RectTransform*>(&disc->transform()) : nullptr;
        // The first letter without a free disc ends the swipe. The letters before it are still
        // swiped, and swiped holds just those, so the verdict is about what was really entered.
        if (rect == nullptr) {
            break;
        }
        used.push_back(disc);
        swiped += letter;
        path.push_back(GameDriver::screenCenter(*rect));
    }
    if (path.empty()) {
        return verdictOf(wallRef.get(), wallNumber, title, "", wordsBefore);
    }
    // The finger rests on each disc for a moment, as a person's does.
    std::vector<engine::Vec2> slowPath;
    // Turns the keystroke time into frames at 60 a second: an Expert's 0.07 to 0.14 seconds become
    // 4 to 8 frames. It is drawn once per answer, so the finger moves evenly, and the minimum of 1
    // keeps every disc in the path.
    const int framesPerDisc = std::max(
        1, static_cast<int>(random.between(profile.keystrokeMinSeconds, profile.keystrokeMaxSeconds) * 60));
    for (const engine::Vec2& point : path) {
        slowPath.insert(slowPath.end(), static_cast<std::size_t>(framesPerDisc), point);
    }
    driver.drag(slowPath);
    // The drag lasts many frames, hence a longer limit than the default.
    if (!driver.runUntilInputApplied(SKIP_TIMEOUT_SECONDS)) {
        return std::nullopt;
    }
    return verdictOf(wallRef.get(), wallNumber, title, engine::Utf8::encode(swiped), wordsBefore);
}

BotAnswer Bot::verdictOf(const PlatformWall* wall, int wallNumber, const std::string& categoryTitle,
                         const std::string& typed, std::size_t wordsBefore) const {
    BotAnswer result;
    result.wallNumber = wallNumber;
    result.categoryTitle = categoryTitle;
    result.typed = typed;
    // A new word alone is not enough; the player must also have left the wall. A null wall was
    // destroyed in the meantime and counts as left.
    const bool accepted = game() != nullptr && game()->wordsTyped.size() > wordsBefore &&
                          (wall == nullptr || playerWall() != wall);
    if (!accepted) {
        result.verdict = AnswerVerdict::Rejected;
        if (wall != nullptr && wall->rejectionText && wall->rejectionText->gameObject().activeInHierarchy()) {
            result.reason = wall->rejectionText->text;
        }
        return result;
    }
    result.accepted = game()->wordsTyped.back();
    // The game's recorded word is compared with the typed one in reduced form: typing apple for
    // APPLE is Accepted, while APLPE taken as APPLE is Corrected.
    result.verdict =
        reduced(result.accepted) == reduced(typed) ? AnswerVerdict::Accepted : AnswerVerdict::Corrected;
    return result;
}

bool Bot::useLetterCircle() const {
    return InputController::instance && InputController::instance->inputType == InputType::LetterCircle &&
           InputLetterCircle::instance;
}

// True means that an offer was pressed, not that the wall is open; clearWall waits for that. False
// means that there was nothing to press, or that frames ran out before the press was applied.
bool Bot::takeSkipOffer(int wallNumber) {
    const UiController* ui = UiController::instance.get();
    const SkipGateButton* offer = ui ? ui->skipGateButton.get() : nullptr;
    if (offer == nullptr || !offer->gameObject().activeInHierarchy()) {
        return false;
    }
    // The booster is preferred, as it needs no video and can be pressed without waiting.
    if (offer->boosterButton && GameDriver::isClickable(*offer->boosterButton)) {
        driver.clickButton(*offer->boosterButton);
        if (onSkip) {
            onSkip(wallNumber, SkipKind::Booster);
        }
        return driver.runUntilInputApplied();
    }
    // Waiting for the advert runs frames, so the video button is held by reference and the lambda
    // tests it again on each call.
    const engine::Ref<WatchVideoButton> video = offer->videoButton;
    const auto videoClickable = [video] {
        return video && video->ButtonActive() && video->button && GameDriver::isClickable(*video->button);
    };
    if (!driver.runUntil(videoClickable, VIDEO_BUTTON_TIMEOUT_SECONDS)) {
        return false;
    }
    driver.clickButton(*video->button);
    if (onSkip) {
        onSkip(wallNumber, SkipKind::Video);
    }
    return driver.runUntilInputApplied();
}

const std::vector<std::string>& Bot::knownAnswers(const Category& category, char letter, bool lessCommon) {
    // A person recalls the same words at every try; the database is asked once per category.
    const auto key = std::make_tuple(category.Id, letter, lessCommon);
    if (const auto known = vocabulary.find(key); known != vocabulary.end()) {
        return known->second;
    }
    std::vector<std::string> answers;
    if (DatabaseController::instance) {
        DatabaseController& data = *DatabaseController::instance;
        auto entries = data.getCategoryEntriesOfTier(category, letter,
                                                     lessCommon ? EntryTier::Known : EntryTier::Everyday);
        if (!entries && !lessCommon) {
            // A letter without everyday answers: what the bot knows are the known ones.
            entries = data.getCategoryEntriesOfTier(category, letter, EntryTier::Known);
        }
        if (entries) {
            for (const CategoryEntry& entry : *entries) {
                answers.push_back(entry.Entry);
            }
        }
    }
    return vocabulary.emplace(key, std::move(answers)).first->second;
}

std::string Bot::wrongAnswer(const Category& category, char letter) {
    // A word of another of the race's categories is the mistake a person makes; the few words that
    // also fit this category are passed over.
    constexpr int TRIES = 8;
    std::vector<const std::vector<std::string>*> others;
    if (game() != nullptr) {
        for (const Category& other : game()->categories) {
            // Categories without a word for this letter are left out, so every list collected has
            // at least one entry to draw from.
            if (other.Id != category.Id && !knownAnswers(other, letter).empty()) {
                others.push_back(&knownAnswers(other, letter));
            }
        }
    }
    for (int attempt = 0; attempt < TRIES && !others.empty(); ++attempt) {
        const auto& words = *others[random.index(others.size())];
        const std::string& word = words[random.index(words.size())];
        // An empty result from validateAnswer means that the word does not fit this category,
        // which is what is wanted here.
        if (CategoryController::validateAnswer(category, upper(word)).empty()) {
            return word;
        }
    }
    // Used when no other category has words or all eight draws happened to fit: the letter B gives
    // Bzzqx.
    return std::string(1, letter) + "zzqx";
}

} // namespace lanes

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace lanes {

class Character;
class PlatformWall;
struct AnswerOutcome;

// The game flow as the race sees it: what the racers, walls and finish line ask of the tournament
// around them, and what they report up to it. The scene builder connects both sides to the game
// flow; a race built without one (a test of the track alone) runs outside any round and its reports
// go nowhere. A scene object that registers itself as the instance when it wakes.
class RaceContext : public engine::Component {
public:
    static engine::Ref<RaceContext> instance;

    // Asked of the tournament; an empty question gets the answer given on its reader below.
    std::function<int()> currentRoundNumber;
    std::function<int()> playersAdvancing;
    std::function<bool()> isLastRound;
    std::function<Character*()> playerCharacter;
    std::function<std::vector<std::string>()> wordsTyped;
    std::function<int()> categoryCount;

    // The player's character crossed the finish line in `position`; `advances` when that place goes
    // on to the next round.
    engine::Signal<int, bool> playerFinished;
    // The player's answer was accepted at a wall: the word in its display form, upper-cased.
    engine::Signal<const std::string&> wordAccepted;

    // What a spectator follows (the analytics, the autoplay view, tests), for every racer:
    // a racer ran into a wall and stopped;
    engine::Signal<Character&, PlatformWall&> wallReached;
    // an answer at a wall was checked, with the outcome and its reason (before the wall reacts);
    engine::Signal<Character&, PlatformWall&, const AnswerOutcome&> answerChecked;
    // a racer's wall opened (answered, skipped or waited out) as `wallNumber` (0: it stood at none);
    // an accepted answer has just opened the player's `wall`;
    engine::Signal<PlatformWall&> wallAnswered;
    engine::Signal<Character&, int> wallOpened;
    // a racer crossed the finish line in `position`.
    engine::Signal<Character&, int> racerFinished;

    // The round being played (0 outside a tournament).
    static int roundNumber();
    // The advancing places of the round being played (every place outside a round).
    static int advancingPlaces();
    // Whether the round being played is the tournament's last (false outside one).
    static bool lastRound();
    // The player's character, or nullptr.
    static Character* player();
    // The words the player has had accepted in this race (none outside one).
    static std::vector<std::string> acceptedWords();
    // The race's number of walls per lane, as categories (0 outside one).
    static int categories();

    void awake() override;
};

} // namespace lanes

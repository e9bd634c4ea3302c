#pragma once

#include "src/race/AnswerCheck.h"
#include "src/words/Category.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// The server's own run of one race, the only one that counts: racers run along their lanes at the
// game's pace, stop at each wall until it opens (an accepted answer with its speed boost, a skip,
// or the wait of a computer racer), and take their places in crossing order. Clients only ask; the
// race checks that a racer stands at the wall it answers. A function of the time it is given.
class ServerRace {
public:
    // Track and pace. The game's racers run 4 units a second; its walls stand 10 units apart.
    struct Pace {
        float runSpeed = 4.0f;
        float wallSpacing = 10.0f;
        // A computer racer waits this long at each wall (uniform, both ends included).
        float computerWaitMin = 8.0f;
        float computerWaitMax = 15.0f;
        // Walls a person may pass without an answer in one race.
        int skipsPerRace = 1;
        // After this long everyone still running is placed by how far they got.
        float timeLimit = 600.0f;
    };

    struct Racer {
        std::string name;
        bool computer = false;
        float position = 0;
        // The wall the racer stands at (1-based), 0 while running.
        int atWall = 0;
        int wallsOpened = 0;
        float computerWaitLeft = 0;
        float boost = 0;
        float boostLeft = 0;
        int skipsLeft = 0;
        // 0 until the racer crosses the finish line.
        int place = 0;
    };

    ServerRace(char startLetter, std::vector<Category> categories, std::vector<Racer> racers,
               std::uint64_t seed, AnswerCheck::Validator validate, Pace pace);

    // Raised as things happen, before their consequences.
    std::function<void(int lane, int wall)> onWallReached;
    std::function<void(int lane, int wall, const AnswerOutcome&)> onAnswerChecked;
    std::function<void(int lane, int wall, bool skipped)> onWallOpened;
    std::function<void(int lane, int place)> onRacerFinished;

    // Lets `seconds` of race time pass.
    void advance(float seconds);
    // The answer of the racer in `lane` at `wall`. Ignored (false) unless a person's racer stands
    // at that wall; otherwise the verdict is raised and true returned.
    bool submitAnswer(int lane, int wall, std::string_view text);
    // Opens `wall` for the person's racer standing at it while it has skips left; false otherwise.
    bool skipWall(int lane, int wall);
    // A computer racer takes over the lane (its person left or went silent).
    void handToComputer(int lane);
    // The person is back: the racer is theirs again where it is (a wall it stands at waits for
    // their answer).
    void handBack(int lane);

    bool finished() const;
    // The lanes in finishing order (complete once finished).
    const std::vector<int>& finishOrder() const { return order; }
    const std::vector<Racer>& racers() const { return field; }
    const std::vector<Category>& categories() const { return walls; }
    char startLetter() const { return letter; }
    float trackLength() const;
    float elapsed() const { return time; }

private:
    void advanceRacer(int lane, float seconds);
    void openWall(int lane, bool skipped);
    float wallPosition(int wall) const;
    void placeEveryoneStillRunning();

    char letter;
    std::vector<Category> walls;
    std::vector<Racer> field;
    std::mt19937_64 random;
    AnswerCheck::Validator validate;
    Pace pace;
    std::vector<int> order;
    float time = 0;
};

} // namespace lanes

/*
 * Steps a race forward in slices of time, with requests from outside opening walls between the
 * slices. advance moves the clock, then each lane; a lane is finished, standing at a wall or
 * running, and one step does the work of just one of these states. Answers, skips and computer
 * waits all end in openWall, which sets the racer running again. The finishing list and the
 * racers' places grow together, a place being the list's length just after the lane is added.
 */
#include "src/net/ServerRace.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace lanes {

ServerRace::ServerRace(char startLetter, std::vector<Category> categories, std::vector<Racer> racers,
                       std::uint64_t seed, AnswerCheck::Validator answerCheck, Pace racePace)
    : letter(startLetter), walls(std::move(categories)), field(std::move(racers)), random(seed),
      validate(std::move(answerCheck)), pace(racePace) {
    // The allowance comes from the pace, so a skipsLeft already set in a racer passed in is
    // overwritten.
    for (Racer& racer : field) {
        racer.skipsLeft = pace.skipsPerRace;
    }
}

float ServerRace::wallPosition(int wall) const {
    return pace.wallSpacing * static_cast<float>(wall);
}

float ServerRace::trackLength() const {
    // The finish lies one spacing past the last wall: four walls 10 units apart stand at 10, 20,
    // 30 and 40, and the track ends at 50.
    return pace.wallSpacing * static_cast<float>(walls.size() + 1);
}

bool ServerRace::finished() const {
    return order.size() == field.size();
}

void ServerRace::advance(float seconds) {
    if (finished() || seconds <= 0) {
        return;
    }
    time += seconds;
    // Lanes go in index order, so when two racers cross within one step the lower lane gets the
    // better place.
    for (int lane = 0; lane < static_cast<int>(field.size()); ++lane) {
        advanceRacer(lane, seconds);
    }
    if (time >= pace.timeLimit && !finished()) {
        placeEveryoneStillRunning();
    }
}

void ServerRace::advanceRacer(int lane, float seconds) {
    Racer& racer = field[static_cast<std::size_t>(lane)];
    if (racer.place != 0) {
        return;
    }
    if (racer.atWall != 0) {
        if (racer.computer) {
            racer.computerWaitLeft -= seconds;
            if (racer.computerWaitLeft <= 0) {
                openWall(lane, false);
            }
        }
        // The boost does not fade while the racer stands here; what is left of it carries on after
        // the wall opens.
        return;
    }
    // The boost fades linearly to nothing over as many seconds as its strength.
    float speed = pace.runSpeed;
    if (racer.boostLeft > 0) {
        speed += racer.boostLeft;
        racer.boostLeft = std::max(0.0f, racer.boostLeft - seconds);
    }
    racer.position += speed * seconds;
    const int nextWall = racer.wallsOpened + 1;
    if (nextWall <= static_cast<int>(walls.size()) && racer.position >= wallPosition(nextWall)) {
        // Distance run past the wall in this step is dropped, so even a long step cannot carry a
        // racer through a wall.
        racer.position = wallPosition(nextWall);
        racer.atWall = nextWall;
        if (racer.computer) {
            std::uniform_real_distribution<float> wait(pace.computerWaitMin, pace.computerWaitMax);
            racer.computerWaitLeft = wait(random);
        }
        if (onWallReached) {
            onWallReached(lane, nextWall);
        }
        return;
    }
    if (racer.position >= trackLength()) {
        racer.position = trackLength();
        order.push_back(lane);
        racer.place = static_cast<int>(order.size());
        if (onRacerFinished) {
            onRacerFinished(lane, racer.place);
        }
    }
}

void ServerRace::openWall(int lane, bool skipped) {
    Racer& racer = field[static_cast<std::size_t>(lane)];
    const int wall = racer.atWall;
    // Listeners hear of the opening while the racer still stands at the wall.
    if (onWallOpened) {
        onWallOpened(lane, wall, skipped);
    }
    racer.atWall = 0;
    racer.wallsOpened = wall;
}

bool ServerRace::submitAnswer(int lane, int wall, std::string_view text) {
    if (lane < 0 || lane >= static_cast<int>(field.size()) || finished()) {
        return false;
    }
    Racer& racer = field[static_cast<std::size_t>(lane)];
    // The wall number must match because an answer can arrive late: one for wall 2 is ignored once
    // the racer stands at wall 3.
    if (racer.computer || racer.atWall == 0 || racer.atWall != wall) {
        return false;
    }
    const Category& category = walls[static_cast<std::size_t>(wall - 1)];
    const AnswerOutcome outcome = AnswerCheck::check(category, letter, std::string(text), validate);
    if (onAnswerChecked) {
        onAnswerChecked(lane, wall, outcome);
    }
    if (outcome.accepted()) {
        // A longer word gives a longer and stronger boost: one unit a second per letter beyond the
        // first, fading over as many seconds.
        const int bonus = static_cast<int>(outcome.entry.size()) - 1;
        // An entry of five characters gives 4, so at a run speed of 4 the racer restarts at 8. A
        // new boost replaces what was left of the old one.
        if (bonus > 1) {
            racer.boost = static_cast<float>(bonus);
            racer.boostLeft = static_cast<float>(bonus);
        }
        openWall(lane, false);
    }
    // True means that a verdict was given, even if the answer was refused.
    return true;
}

bool ServerRace::skipWall(int lane, int wall) {
    if (lane < 0 || lane >= static_cast<int>(field.size()) || finished()) {
        return false;
    }
    Racer& racer = field[static_cast<std::size_t>(lane)];
    if (racer.computer || racer.atWall == 0 || racer.atWall != wall || racer.skipsLeft <= 0) {
        return false;
    }
    --racer.skipsLeft;
    openWall(lane, true);
    return true;
}

void ServerRace::handToComputer(int lane) {
    if (lane < 0 || lane >= static_cast<int>(field.size())) {
        return;
    }
    Racer& racer = field[static_cast<std::size_t>(lane)];
    // A lane already run by the computer keeps its current wait instead of drawing a new one.
    if (racer.computer) {
        return;
    }
    racer.computer = true;
    if (racer.atWall != 0) {
        std::uniform_real_distribution<float> wait(pace.computerWaitMin, pace.computerWaitMax);
        racer.computerWaitLeft = wait(random);
    }
}

void ServerRace::handBack(int lane) {
    if (lane < 0 || lane >= static_cast<int>(field.size())) {
        return;
    }
    Racer& racer = field[static_cast<std::size_t>(lane)];
    racer.computer = false;
    racer.computerWaitLeft = 0;
}

void ServerRace::placeEveryoneStillRunning() {
    std::vector<int> running;
    for (int lane = 0; lane < static_cast<int>(field.size()); ++lane) {
        if (field[static_cast<std::size_t>(lane)].place == 0) {
            running.push_back(lane);
        }
    }
    // The stable sort leaves equal positions in lane order: lanes 0, 1 and 2 at 20, 35 and 20 are
    // placed 1, 0, 2.
    std::stable_sort(running.begin(), running.end(), [this](int a, int b) {
        return field[static_cast<std::size_t>(a)].position > field[static_cast<std::size_t>(b)].position;
    });
    for (const int lane : running) {
        order.push_back(lane);
        field[static_cast<std::size_t>(lane)].place = static_cast<int>(order.size());
        if (onRacerFinished) {
            onRacerFinished(lane, field[static_cast<std::size_t>(lane)].place);
        }
    }
}

} // namespace lanes

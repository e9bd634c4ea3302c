/*
 * Plays a race that is decided elsewhere in the game's own scene. begin() builds lanes, racers and
 * walls from the session's race and lines up two lists of marks, one in the server's distances and
 * one in the scene's. After that frame() sets each racer's position through those marks, while
 * handle() applies walls, verdicts and finishes. Both can stop a racer at a wall, so they share
 * each lane's wallsOpened and the racer's currentWall to avoid doing it twice. Calls to frame()
 * and handle() before begin() or after end() do nothing.
 */
#include "src/app/RemoteRaceDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/game/GameController.h"
#include "src/input/InputController.h"
#include "src/net/RoomSession.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterStub.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "src/words/CategoryController.h"

#include <algorithm>

namespace lanes {

namespace {

constexpr int RUNNING_STYLES = 5;
// Racers run on a little past the finish line, as they do in a race of the game's own.
constexpr float PAST_THE_FINISH = 1.5f;

// One example word per category, for the letter circle; a category keeps its place even without one.
std::vector<std::string> exampleWords(const std::vector<Category>& categories, char letter, int maxLength) {
    std::vector<std::string> words;
    for (const Category& category : categories) {
        std::vector<Category> one{category};
        std::vector<std::string> found = CategoryController::getRandomWords(one, letter, maxLength);
        // The empty string holds the place, so that word and category keep the same index.
        words.push_back(found.empty() ? std::string() : found.front());
    }
    return words;
}

} // namespace

// Searches by lane number, since a lane's place in the list follows the server's racer order. The
// pointer is good only until begin() or end() changes the list.
const RemoteRaceDriver::Lane* RemoteRaceDriver::laneOf(std::uint8_t lane) const {
    for (const Lane& entry : lanes) {
        if (entry.lane == lane) {
            return &entry;
        }
    }
    return nullptr;
}

Character* RemoteRaceDriver::racer(std::uint8_t lane) const {
    const Lane* entry = laneOf(lane);
    return entry ? entry->racer.get() : nullptr;
}

// Returns nullptr for wall 0 or one past the last, so callers can pass a racer's atWall unchecked.
PlatformWall* RemoteRaceDriver::wallOf(std::uint8_t lane, int wall) const {
    const Lane* entry = laneOf(lane);
    if (entry == nullptr || wall < 1 || wall > static_cast<int>(entry->walls.size())) {
        return nullptr;
    }
    return entry->walls[static_cast<std::size_t>(wall - 1)].get();
}

// Needs the GameController and LevelBuilder instances to exist. The session is kept by pointer,
// here and in the player's walls, so it must outlive their use.
void RemoteRaceDriver::begin(RoomSession& room) {
    GameController& game = *GameController::instance;
    LevelBuilder& builder = *LevelBuilder::instance;
    const RaceStartedMessage& started = room.race();
    session = &room;
    // For a watcher this is NO_LANE, which makes the lookups for the player find no racer and no
    // wall.
    ownLane = started.yourLane;
    // The server gives one skip a race (ServerRace::Pace::skipsPerRace).
    skips = 1;
    lanes.clear();

    game.startLetter = started.letter;
    game.categories.clear();
    for (const RaceCategory& category : started.categories) {
        game.categories.push_back(Category{category.id, category.title, {}, {}});
    }
    // Follows the filling of the categories, as there must be one word for each of them in the
    // same order.
    game.words = exampleWords(game.categories, started.letter, game.maxWordLength);
    game.wordsTyped.clear();
    game.characters.clear();
    game.playerCharacter.reset();

    builder.clearLevel();
    builder.setupTheme();
    const auto& stubs = game.characterDatabase->characterStubs;
    const CharacterStub& chosen = game.characterDatabase->getPersistedChosenCharacter();
    int lanesBuilt = 0;
    for (const RaceRacerInfo& info : started.racers) {
        const engine::Color color = game.playerColors[info.lane % game.playerColors.size()];
        engine::Transform& root =
            builder.buildPlatform(info.lane, color, game.categories, started.letter, game.words);
        Character& character = engine::Instantiate(game.characterTemplate, &root);
        const bool isPlayer = info.lane == ownLane;
        // Every racer wears the skin the room gave it; the player the one chosen here.
        const CharacterStub& stub = isPlayer ? chosen : stubs[info.skin < stubs.size() ? info.skin : 0];
        character.remote = true;
        character.initialize(stub.character, info.lane % RUNNING_STYLES, color, isPlayer,
                             isPlayer ? GameController::displayNameFor(game.playerName) : info.name, true);
        // The server moves the racers and says when they reach walls and the finish: no trigger may.
        character.capsuleCollider->setEnabled(false);
        // The racer's own speed must not add to the position that frame() sets from the snapshots.
        character.setMovementSpeed(0);
        Lane entry{info.lane, &character, {}};
        game.characters.emplace_back(&character);
        if (isPlayer) {
            game.playerCharacter = &character;
            game.userPlayerIndex = info.lane;
        }
        lanes.push_back(std::move(entry));
        // Takes the highest lane number plus one and not the number of racers: lanes 0, 1 and 3
        // give 4, so the finish line is built for the outermost lane as well.
        lanesBuilt = std::max(lanesBuilt, info.lane + 1);
    }
    // The walls of each lane, in order; the player's hand their answers to the server.
    for (const engine::Ref<PlatformWall>& wall : builder.platformWalls) {
        if (!wall) {
            continue;
        }
        for (Lane& entry : lanes) {
            // A wall belongs to the racer whose transform has the same parent, the platform root
            // that the racer was created under.
            if (wall->transform().parent() == entry.racer->transform().parent()) {
                entry.walls.push_back(wall);
                if (entry.lane == ownLane) {
                    RoomSession* line = session;
                    const int number = wall->wallNumber;
                    wall->onAnswerSubmitted = [line, number](const std::string& answer) {
                        line->submitAnswer(number, answer);
                    };
                }
            }
        }
    }
    for (Lane& entry : lanes) {
        // wallOf() takes wall n from index n - 1, so the list has to be in order of number.
        std::sort(entry.walls.begin(), entry.walls.end(),
                  [](const engine::Ref<PlatformWall>& a, const engine::Ref<PlatformWall>& b) {
                      return a->wallNumber < b->wallNumber;
                  });
    }
    builder.createSurroundings();
    builder.addFinishLine(lanesBuilt);

    // The server's track: walls evenly spaced up to its finish; the scene's: where its walls stop a
    // racer and its finish line.
    const int wallCount = static_cast<int>(game.categories.size());
    const float trackLength = static_cast<float>(started.trackLength);
    // Both lists start at 0 and get one mark for each wall and one for the finish. sceneDistance()
    // pairs them by index, so they must stay equally long.
    serverMarks = {0};
    sceneMarks = {0};
    for (int k = 1; k <= wallCount; ++k) {
        // The walls split the track into wallCount + 1 equal parts: a track of 100 with 4 walls
        // has them at 20, 40, 60 and 80, and the finish mark follows at 100.
        serverMarks.push_back(trackLength * static_cast<float>(k) / static_cast<float>(wallCount + 1));
        sceneMarks.push_back(builder.wallDistance * builder.step() * static_cast<float>(k) -
                             STOP_BEFORE_WALL);
    }
    serverMarks.push_back(trackLength);
    sceneMarks.push_back(builder.levelLength + PAST_THE_FINISH);

    game.gameState = GameState::GameStarted;
    builder.showAllWallText();
    if (UiController::instance) {
        UiController::instance->showRaceDisplay(wallCount);
    }
    for (Lane& entry : lanes) {
        entry.racer->startMoving();
    }
    // Someone out of the tournament watches the round from behind its leader's lane.
    if (ownLane == RaceStartedMessage::NO_LANE && !lanes.empty() && CameraController::instance) {
        CameraController::instance->parentToCharacter(lanes.front().racer->transform());
    }
    // Set last, so that frame() and handle() act only on a finished scene.
    active = true;
}

// Maps linearly between the two marks around the progress. With server marks 0 and 20 against
// scene marks 0 and 28, a progress of 5 is a quarter of the way and gives 7. A racer at a server
// mark thus stands exactly at its stop in the scene, however differently the two tracks are
// spaced.
float RemoteRaceDriver::sceneDistance(float progress) const {
    if (serverMarks.size() < 2) {
        return 0;
    }
    if (progress <= 0) {
        return 0;
    }
    for (std::size_t i = 1; i < serverMarks.size(); ++i) {
        if (progress <= serverMarks[i]) {
            const float span = serverMarks[i] - serverMarks[i - 1];
            // Two marks at the same distance would divide by zero; the share of 1 takes the later
            // mark.
            const float share = span > 0 ? (progress - serverMarks[i - 1]) / span : 1.0f;
            return sceneMarks[i - 1] + (sceneMarks[i] - sceneMarks[i - 1]) * share;
        }
    }
    // Progress beyond the last mark stays at the finish position.
    return sceneMarks.back();
}

void RemoteRaceDriver::frame(const RoomSession& room) {
    if (!active) {
        return;
    }
    for (const SnapshotBuffer::Racer& state : room.snapshots().sample(room.drawSeconds())) {
        Character* character = racer(state.lane);
        if (character == nullptr) {
            continue;
        }
        engine::Transform& body = character->transform();
        const engine::Vec3 at = body.localPosition();
        // Only z follows the server; x and y stay as the scene has them.
        body.setLocalPosition({at.x, at.y, sceneDistance(state.progress)});
        // A racer found standing at a wall it was never seen reach (the race taken up again after a
        // lost line) stops there as if it had just reached it.
        const Lane* entry = laneOf(state.lane);
        PlatformWall* wall = wallOf(state.lane, state.atWall);
        // The drawn state runs behind the events, so it can still show a racer at a wall that has
        // been opened. Comparing with wallsOpened keeps such a racer from being stopped there
        // again, and currentWall shows that it already stands at one.
        if (entry != nullptr && wall != nullptr && state.atWall > entry->wallsOpened &&
            !character->currentWall) {
            character->wallReached(*wall);
        }
    }
}

void RemoteRaceDriver::handle(const Message& event) {
    if (!active) {
        return;
    }
    if (const auto* reached = std::get_if<WallReachedMessage>(&event)) {
        Character* character = racer(reached->lane);
        PlatformWall* wall = wallOf(reached->lane, reached->wall);
        // frame() may have stopped the racer already, in which case the event has nothing left to
        // do.
        if (character != nullptr && wall != nullptr && !character->currentWall) {
            character->wallReached(*wall);
        }
    } else if (const auto* verdict = std::get_if<AnswerVerdictMessage>(&event)) {
        // Only the player's verdicts matter here; the other lanes change through WallOpened.
        PlatformWall* wall = verdict->lane == ownLane ? wallOf(verdict->lane, verdict->wall) : nullptr;
        if (wall != nullptr) {
            const AnswerOutcome outcome{static_cast<AnswerReason>(verdict->reason), verdict->entry};
            // An accepted answer opens the wall here at once; the server's WallOpened follows.
            if (outcome.accepted()) {
                // Noted right away, without waiting for WallOpened, so that a late snapshot does
                // not bring the player back to this wall.
                for (Lane& entry : lanes) {
                    if (entry.lane == verdict->lane) {
                        entry.wallsOpened = std::max(entry.wallsOpened, static_cast<int>(verdict->wall));
                    }
                }
            }
            wall->applyVerdict(outcome);
        }
    } else if (const auto* opened = std::get_if<WallOpenedMessage>(&event)) {
        for (Lane& entry : lanes) {
            if (entry.lane == opened->lane) {
                // The maximum keeps the value from falling, and the WallOpened that follows an
                // accepted answer leaves it as it is.
                entry.wallsOpened = std::max(entry.wallsOpened, static_cast<int>(opened->wall));
            }
        }
        Character* character = racer(opened->lane);
        PlatformWall* wall = wallOf(opened->lane, opened->wall);
        if (character == nullptr || wall == nullptr) {
            return;
        }
        if (character->currentWall.get() == wall) {
            // A skip opens the wall with no accepted answer before it, so the input field may
            // still be showing.
            if (opened->lane == ownLane && InputController::instance) {
                InputController::instance->hideInput();
            }
            character->wallCompleted();
        } else if (!wall->isOpen()) {
            // A wall the racer passed before its stop was drawn: it opens all the same.
            wall->destroyWall();
        }
    } else if (const auto* finished = std::get_if<RacerFinishedMessage>(&event)) {
        if (Character* character = racer(finished->lane)) {
            character->crossedFinishLine(finished->place);
        }
    }
}

// Does nothing unless the player stands at a wall and has a skip left. The skip is counted when
// asked for, not when the server grants it, so asking again before the reply sends no second
// request. The wall itself opens only with the server's WallOpened.
void RemoteRaceDriver::skipPlayerWall() {
    Character* player = racer(ownLane);
    if (session != nullptr && player != nullptr && player->currentWall && skips > 0) {
        --skips;
        session->skipWall(player->currentWall->wallNumber);
    }
}

// Clearing the session also turns skipPlayerWall() off. The marks stay until the next begin()
// replaces them.
void RemoteRaceDriver::end() {
    active = false;
    session = nullptr;
    lanes.clear();
}

} // namespace lanes

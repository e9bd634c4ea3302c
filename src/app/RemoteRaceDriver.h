#pragma once

#include "engine/core/Ref.h"
#include "src/net/Message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lanes {

class Character;
class PlatformWall;
class RoomSession;

// The game's own race scene run by a rooms server: the track, walls and categories of the server's
// RaceStarted, one racer per lane with the server's names, every racer placed from the server's
// snapshots a little behind the newest one (so they glide), and the server's events applied as they
// come: a racer stops at its wall, the player's answers go to the server and its verdict opens the
// wall or shakes the field with the reason, walls open, racers finish. Nothing of it reaches the
// player's record.
class RemoteRaceDriver {
public:
    // How far before a wall's gate a racer stands at it, as the wall's trigger stops one.
    static constexpr float STOP_BEFORE_WALL = 2.0f;

    // Builds the race of `session` in the game scene (which must be up) and starts it.
    void begin(RoomSession& session);
    // Places the racers for this frame.
    void frame(const RoomSession& session);
    // Applies one of the server's race events.
    void handle(const Message& event);
    // The player's skip (the skip offer's success): asks the server to open the player's wall.
    void skipPlayerWall();
    // Forgets the scene's racers (the scene goes).
    void end();

    bool running() const { return active; }
    // Where a racer of `progress` units along the server's track stands in the scene (z along its lane).
    float sceneDistance(float progress) const;
    // The racer of `lane`, or nullptr.
    Character* racer(std::uint8_t lane) const;
    // The wall `wall` (1-based) of `lane`, or nullptr.
    PlatformWall* wallOf(std::uint8_t lane, int wall) const;
    // The player's lane in the race.
    std::uint8_t playerLane() const { return ownLane; }
    // Skips the player may still ask of the server in this race.
    int skipsLeft() const { return skips; }

private:
    struct Lane {
        std::uint8_t lane = 0;
        engine::Ref<Character> racer;
        std::vector<engine::Ref<PlatformWall>> walls;
        // The highest wall the server said opened for this racer.
        int wallsOpened = 0;
    };

    const Lane* laneOf(std::uint8_t lane) const;

    bool active = false;
    RoomSession* session = nullptr;
    std::uint8_t ownLane = 0;
    int skips = 0;
    std::vector<Lane> lanes;
    // The server's wall and finish distances and the scene's, for the piecewise mapping.
    std::vector<float> serverMarks;
    std::vector<float> sceneMarks;
};

} // namespace lanes

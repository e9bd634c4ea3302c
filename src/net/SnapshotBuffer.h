#pragma once

#include "src/net/Message.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lanes {

// The last snapshots of a race that a client received, kept in race-time order whatever order they
// arrived in, and the racers as they stood at any moment between them. A client draws the race a
// little behind the newest snapshot, so that there is nearly always a snapshot on each side of the
// moment drawn and the racers glide between them instead of jumping 20 times a second.
class SnapshotBuffer {
public:
    // How far behind the newest snapshot the race is drawn: two snapshot intervals at 20 a second.
    static constexpr float DEFAULT_DELAY_SECONDS = 0.1f;
    // Snapshots kept; older ones are forgotten.
    static constexpr std::size_t CAPACITY = 32;

    // One racer at the moment sampled: progress in units along the track, the wall it stands at
    // (0 while running) and its place (0 until finished).
    struct Racer {
        std::uint8_t lane = 0;
        float progress = 0;
        std::uint8_t atWall = 0;
        std::uint8_t place = 0;
        bool operator==(const Racer&) const = default;
    };

    // Keeps `snapshot` in its place by race time; one with the time of a kept one replaces it.
    void add(const RaceSnapshotMessage& snapshot);
    // Forgets every snapshot (a new race).
    void clear() { snapshots.clear(); }

    // The racers at `raceSeconds`: progress interpolated between the snapshots on either side; the
    // first snapshot's racers before it, the newest's after it (never guessed ahead). A racer's wall
    // and place are those of the earlier snapshot; a racer missing from one side keeps the other's.
    // Empty while no snapshot has arrived.
    std::vector<Racer> sample(float raceSeconds) const;
    // Race time of the newest snapshot, none while there is none.
    std::optional<float> newestSeconds() const;
    std::size_t size() const { return snapshots.size(); }

private:
    std::vector<RaceSnapshotMessage> snapshots;
};

} // namespace lanes

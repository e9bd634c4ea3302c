/*
 * Keeps a bounded list of snapshots sorted by race time and blends two neighbours into the racers
 * at a wanted moment. add maintains the order, which both the binary search in sample and the
 * reading of the newest time rely on.
 */
#include "src/net/SnapshotBuffer.h"

#include <algorithm>

namespace lanes {

namespace {

constexpr float HUNDREDTHS = 100.0f;

// Progress arrives in hundredths of a unit, so 1234 becomes 12.34.
SnapshotBuffer::Racer racerOf(const RacerState& state) {
    return {state.lane, static_cast<float>(state.progress) / HUNDREDTHS, state.atWall, state.place};
}

const RacerState* find(const RaceSnapshotMessage& snapshot, std::uint8_t lane) {
    for (const RacerState& state : snapshot.racers) {
        if (state.lane == lane) {
            return &state;
        }
    }
    return nullptr;
}

std::vector<SnapshotBuffer::Racer> racersOf(const RaceSnapshotMessage& snapshot) {
    std::vector<SnapshotBuffer::Racer> racers;
    for (const RacerState& state : snapshot.racers) {
        racers.push_back(racerOf(state));
    }
    return racers;
}

} // namespace

void SnapshotBuffer::add(const RaceSnapshotMessage& snapshot) {
    // Finds the first kept snapshot that is not earlier. With 100, 150 and 200 kept, a late 120
    // goes in before 150, and a second 150 overwrites the first.
    const auto at = std::lower_bound(
        snapshots.begin(), snapshots.end(), snapshot.raceMillis,
        [](const RaceSnapshotMessage& kept, std::uint32_t millis) { return kept.raceMillis < millis; });
    if (at != snapshots.end() && at->raceMillis == snapshot.raceMillis) {
        *at = snapshot;
        return;
    }
    snapshots.insert(at, snapshot);
    // The front is the oldest by race time, so with a full buffer a snapshot older than all the
    // kept ones is dropped again at once.
    if (snapshots.size() > CAPACITY) {
        snapshots.erase(snapshots.begin());
    }
}

std::optional<float> SnapshotBuffer::newestSeconds() const {
    if (snapshots.empty()) {
        return std::nullopt;
    }
    return static_cast<float>(snapshots.back().raceMillis) / 1000.0f;
}

std::vector<SnapshotBuffer::Racer> SnapshotBuffer::sample(float raceSeconds) const {
    if (snapshots.empty()) {
        return {};
    }
    const double millis = static_cast<double>(raceSeconds) * 1000.0;
    if (millis <= snapshots.front().raceMillis) {
        return racersOf(snapshots.front());
    }
    if (millis >= snapshots.back().raceMillis) {
        return racersOf(snapshots.back());
    }
    // The two checks above leave a moment strictly inside the kept range, so there is a snapshot
    // on both sides and their times differ, which keeps the division below from dividing by zero.
    const auto after = std::upper_bound(
        snapshots.begin(), snapshots.end(), millis,
        [](double wanted, const RaceSnapshotMessage& kept) { return wanted < kept.raceMillis; });
    const RaceSnapshotMessage& later = *after;
    const RaceSnapshotMessage& earlier = *(after - 1);
    const float share = static_cast<float>((millis - earlier.raceMillis) /
                                           static_cast<double>(later.raceMillis - earlier.raceMillis));
    std::vector<Racer> racers;
    for (const RacerState& from : earlier.racers) {
        Racer racer = racerOf(from);
        if (const RacerState* to = find(later, from.lane)) {
            const float next = static_cast<float>(to->progress) / HUNDREDTHS;
            // Between snapshots at 100 and 150 ms, a sample at 120 ms has a share of 0.4, so
            // progress from 10 to 12 gives 10.8.
            racer.progress += (next - racer.progress) * share;
        }
        racers.push_back(racer);
    }
    for (const RacerState& to : later.racers) {
        if (find(earlier, to.lane) == nullptr) {
            racers.push_back(racerOf(to));
        }
    }
    // Racers found only in the later snapshot were appended last, so lane order has to be
    // restored.
    std::sort(racers.begin(), racers.end(), [](const Racer& a, const Racer& b) { return a.lane < b.lane; });
    return racers;
}

} // namespace lanes

#pragma once

#include <array>
#include <memory>

namespace engine {
class AudioClip;
} // namespace engine

namespace lanes {

// The game's sound effects, one clip per field. The clips are synthesised (`synthesize`), so the
// game ships no audio files; a field left empty simply plays nothing.
class SoundDatabase {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    static constexpr std::size_t CLIP_COUNT = 16;

    Clip click;                   // a button that plays the click sound is pressed
    Clip spawnOpponent;           // looped while the remaining-players counter runs
    Clip countdownCounter;        // each number of the start countdown
    Clip countdownGo;             // the countdown's "GO"
    Clip bonus;                   // kept with the others, never played by the game
    Clip correctAnswer;           // the player's character clears a wall
    Clip wrongAnswer;             // the player's answer is rejected
    Clip crossFinishWin;          // the player crosses the finish line in an advancing place
    Clip crossFinishLose;         // the player crosses the finish line in an eliminated place
    Clip diamondsStartFlying;     // each diamond of a reward swarm sets off
    Clip collectDiamonds;         // each diamond of a reward swarm arrives
    Clip jump;                    // the character's last jump in the bonus stage
    Clip placeLetterBlock;        // a letter block is laid under the character
    Clip spawnLetterBlock;        // blocks appear in the carried stack
    Clip spawnEndGameCylinder;    // a multiplier cylinder rises
    Clip activateEndGameCylinder; // the character touches a cylinder

    // Every clip, in field order.
    std::array<Clip, CLIP_COUNT> clips() const;

    // A database whose every clip is rendered by the game's synthesiser; the same on every run.
    // Each clip renders its samples when they are first read (rendering all of them takes some
    // tens of milliseconds), so runs through a silent mixer never render them.
    static SoundDatabase synthesize();
    // The synthesised clips, made on the first call and kept for the process, so that a reload of
    // the game scene does not render them again. Main thread only.
    static const SoundDatabase& shared();
};

} // namespace lanes

#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The steps of a frame that call components, in the order EngineLoop runs them.
enum class FramePhase : std::uint8_t { Start, FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t FRAME_PHASE_COUNT = 4;

// A set of frame steps, one bit per `FramePhase`.
using FramePhaseSet = std::uint8_t;
inline constexpr FramePhaseSet ALL_FRAME_PHASES = 0b1111;

constexpr FramePhaseSet phaseBit(FramePhase phase) {
    return static_cast<FramePhaseSet>(1u << static_cast<unsigned>(phase));
}

} // namespace engine

#pragma once

#include "src/app/LaunchOptions.h"

namespace engine {
class Platform;
}

namespace lanes {

// The built-in player of `--autoplay`: a bot of the chosen skill plays from the start button
// through the same input paths a person uses, while the live text view prints the race to
// standard output. The run ends once the player's character has crossed the finish line and the
// other racers are in (or the frame limit of `--frames` is reached).
class Autoplay {
public:
    // Seconds the run waits after the player's finish for the other racers to come in.
    static constexpr float FIELD_FINISH_TIMEOUT_SECONDS = 120;

    // Plays on `platform` (the start scene already loaded); returns the process exit code: 0 when
    // the player finished the race or the run was cut short as asked, 1 when the game stalled.
    static int run(engine::Platform& platform, const LaunchOptions& options);
};

} // namespace lanes

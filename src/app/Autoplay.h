#pragma once

#include "src/app/LaunchOptions.h"

namespace engine {
class Platform;
}

namespace lanes {

// The built-in player of `--autoplay`: a bot of the chosen skill plays whole tournaments from the
// start button through the same input paths a person uses, the results screens and offers
// included. With one tournament the live text view prints every race to standard output; with
// more, one line per tournament. The run ends with the tournaments' summary (from ten on with the
// balancing figures; `--report` writes it as JSON) once the start screen is back after the last
// one, or when the frame limit of `--frames` is reached.
class Autoplay {
public:
    // Tournaments from which the summary adds the figures for balancing.
    static constexpr int BALANCING_TOURNAMENTS = 10;

    // Plays on `platform` (the start scene already loaded); returns the process exit code: 0 when
    // the tournaments were played or the run was cut short as asked, 1 when the game stalled or
    // the report could not be written.
    static int run(engine::Platform& platform, const LaunchOptions& options);
};

} // namespace lanes

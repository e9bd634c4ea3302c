#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the game: in its window when there is a
# display, otherwise headless with the built-in player. Extra arguments go to the game,
# e.g. ./run.sh --autoplay --seed 3
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/src/app/letterlanes "$@"
fi
# No display to open a window on: watch the built-in player race in the terminal instead.
exec build/src/app/letterlanes --headless --autoplay "$@"

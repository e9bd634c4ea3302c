#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the game.
# Extra arguments go to the game, e.g. ./run.sh --autoplay --seed 3
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
exec build/src/app/letterlanes --headless --autoplay "$@"

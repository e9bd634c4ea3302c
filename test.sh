#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed lines, then builds and runs every test
# twice: the Release build (build/, warnings are errors), and a build with assertions on under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), where any finding fails its test.
#   LANES_SANITIZE=0 ./test.sh   the Release build only, for a quick run
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps

# Unformatted lines fail CI; on a desk they are reported and the tests go on.
if ! scripts/check-format; then
  [[ "${CI:-}" == "true" ]] && exit 1
  echo "(not fatal outside CI)"
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANES_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

if [[ "${LANES_SANITIZE:-1}" == "0" ]]; then
  exit 0
fi
# Debug keeps the asserts; the benchmarks are not run by the tests, so this build leaves them out.
# The leak suppressions come with the tests (cmake/lsan.supp); these options add stack traces for
# failed asserts and undefined behaviour, and check the order of static initialisers and stack
# memory used after its function returned.
export ASAN_OPTIONS=${ASAN_OPTIONS:-handle_abort=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANES_SANITIZE=ON -DLANES_BUILD_BENCH=OFF
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$jobs"

#!/usr/bin/env bash
# A full disk: the game says so plainly (on a disk full before the start it stops with that message;
# on one that fills during the race it says so and plays on), the record stays as last saved, and
# once there is room again the next game starts on it without a repair. Runs in a user and mount
# namespace of its own with a small tmpfs as the data dir's disk; exits 77 (skipped) where
# namespaces are not allowed.
#   full-disk.sh <letterlanes> <lanes-crashtest> <scratch dir>
set -uo pipefail
game=$1 inspect=$2 scratch=$3
if [[ -z "${LANES_IN_NAMESPACE:-}" ]]; then
  rm -rf "$scratch" && mkdir -p "$scratch/disk"
  unshare -rm true 2>/dev/null || { echo "no user namespaces here: skipped"; exit 77; }
  LANES_IN_NAMESPACE=1 exec unshare -rm "$0" "$@"
fi
set -e
disk=$scratch/disk data=$scratch/disk/data
mount -t tmpfs -o size=16m tmpfs "$disk"
fill() { dd if=/dev/zero of="$disk/filler-$1" bs=4k 2>/dev/null || true; }

"$game" --headless --autoplay --seed 1 --data-dir "$data" >/dev/null 2>"$scratch/first.log"
before=$("$inspect" --inspect --data-dir "$data")
echo "record after the first race: $before"

check_after() { # the record as before, the files intact
  local after
  after=$("$inspect" --inspect --data-dir "$data") || { echo "damaged after the full disk: $after"; exit 1; }
  [[ "$after" == "$before" ]] || { echo "the record changed: $after"; exit 1; }
}

# 1. Full before the start: a plain message and a refused start.
fill start
set +e
"$game" --headless --autoplay --seed 2 --data-dir "$data" >/dev/null 2>"$scratch/full-start.log"
status=$?
set -e
echo "start on a full disk ended with $status"
grep -q "The disk is full" "$scratch/full-start.log" || { echo "not said plainly:"; cat "$scratch/full-start.log"; exit 1; }
rm -f "$disk"/filler-*
check_after

# 2. Filling while the race runs: said plainly whenever a save finds no room, once a series.
# The disk fills at a point of the game, not of the clock: once the player's racer has opened its
# first wall, the game is held (SIGSTOP) while the filler takes the last free block, then goes on.
"$game" --headless --autoplay --seed 2 --data-dir "$data" >"$scratch/full-race.out" 2>"$scratch/full-race.log" &
pid=$!
while kill -0 "$pid" 2>/dev/null && ! grep -aq "You .* opened wall 1" "$scratch/full-race.out"; do sleep 0.005; done
kill -STOP "$pid" 2>/dev/null || true
grep -aq "You .* opened wall 1" "$scratch/full-race.out" || { echo "the race did not reach its first wall"; exit 1; }
fill race
kill -CONT "$pid" 2>/dev/null || true
wait "$pid" || true
# The first lines that said so (grep stops by itself: no reader that closes the pipe early).
grep -a -m 3 "disk is full" "$scratch/full-race.log" || true
if grep -aq "could not\|Could not write\|cannot be opened" "$scratch/full-race.log"; then
  grep -aq "The disk is full" "$scratch/full-race.log" || { echo "a failed save not said plainly:"; cat "$scratch/full-race.log"; exit 1; }
fi
[[ $(grep -ac "The disk is full" "$scratch/full-race.log") -le 4 ]] || { echo "said again on every write"; exit 1; }
rm -f "$disk"/filler-*
"$inspect" --inspect --data-dir "$data" >/dev/null || { echo "damaged after the race on a filling disk"; exit 1; }

# 3. Room again: the next game starts on the record without a repair.
"$game" --headless --autoplay --seed 3 --data-dir "$data" >/dev/null 2>"$scratch/after.log"
if grep -aE "could not be read|is damaged|out of range" "$scratch/after.log"; then exit 1; fi
"$inspect" --inspect --data-dir "$data"
echo "full disk: said plainly, record intact"

#!/usr/bin/env bash
# A full disk during a race: the game says so plainly, the record stays as last saved, and once there
# is room again the next game starts on it without a repair. Runs in a user and mount namespace of
# its own with a small tmpfs as the data dir's disk; exits 77 (skipped) where namespaces are not allowed.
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

"$game" --headless --autoplay --seed 1 --data-dir "$data" >/dev/null 2>"$scratch/first.log"
before=$("$inspect" --inspect --data-dir "$data")
echo "record after the first race: $before"

# Fill the disk to the last byte, then race again.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
set +e
"$game" --headless --autoplay --seed 2 --data-dir "$data" >/dev/null 2>"$scratch/full.log"
status=$?
set -e
echo "race on the full disk ended with $status"
grep -q "The disk is full: your progress cannot be saved" "$scratch/full.log" || { echo "not said plainly:"; cat "$scratch/full.log"; exit 1; }
[[ $(grep -c "The disk is full" "$scratch/full.log") -le 3 ]] || { echo "said again on every write"; exit 1; }

rm "$disk/filler"
after=$("$inspect" --inspect --data-dir "$data") || { echo "damaged after the full disk: $after"; exit 1; }
[[ "$after" == "$before" ]] || { echo "the record changed: $after"; exit 1; }

"$game" --headless --autoplay --seed 3 --data-dir "$data" >/dev/null 2>"$scratch/after.log"
if grep -E "could not be read|is damaged|out of range" "$scratch/after.log"; then exit 1; fi
"$inspect" --inspect --data-dir "$data"
echo "full disk: said plainly, record intact"

#!/usr/bin/env bash
# A room of the built-in players through the real server executables on loopback: the server opens
# a room by name, two bots join it with `--join`, both race to the end and print the same result.
# Usage: room-of-bots.sh <letterlanes-server> <letterlanes> <scratch dir>
set -euo pipefail
server=$1 game=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"

"$server" --port 0 --loopback --open-room FRIENDS --players 2 --walls 1 --seed 3 --data-dir "$dir/server" \
          --computer-wait-min 1 --computer-wait-max 2 > "$dir/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q "Listening on UDP port" "$dir/server.log" && break
  sleep 0.1
done
port=$(sed -n 's/^Listening on UDP port \([0-9]*\)$/\1/p' "$dir/server.log")
[[ -n "$port" ]] || { cat "$dir/server.log"; echo "the server did not start"; exit 1; }

"$game" --headless --autoplay --join "127.0.0.1:$port" --room friends --name Ann --seed 1 --skill expert \
        > "$dir/ann.log" 2>&1 & ann_pid=$!
"$game" --headless --autoplay --join "localhost:$port" --room FRIENDS --name Bob --seed 2 --skill expert \
        > "$dir/bob.log" 2>&1 & bob_pid=$!
status=0
wait "$ann_pid" || status=$?
wait "$bob_pid" || status=$?
cat "$dir/ann.log"
[[ $status -eq 0 ]] || { echo "a bot exited with $status"; cat "$dir/bob.log"; exit 1; }

for who in ann bob; do
  grep -q "^Joined room FRIENDS as " "$dir/$who.log" || { echo "$who did not join"; exit 1; }
  grep -q "crossed the finish line" "$dir/$who.log" || { echo "$who saw no finish"; exit 1; }
done
# The same places on both screens; each calls itself "You", so compare the other names only.
places() { sed -n '/^=== Result ===$/,$p' "$1" | sed 's/You$/SELF/'; }
[[ $(places "$dir/ann.log" | wc -l) -eq 6 ]] || { echo "ann's result has not five places"; exit 1; }
ann_view=$(places "$dir/ann.log" | sed 's/SELF$/Ann/')
bob_view=$(places "$dir/bob.log" | sed 's/SELF$/Bob/')
[[ "$ann_view" == "$bob_view" ]] || { echo "the results differ"; echo "$ann_view"; echo "$bob_view"; exit 1; }

# A room nobody opened is refused plainly.
set +e
"$game" --headless --autoplay --join "127.0.0.1:$port" --room NOSUCH > "$dir/lost.log" 2>&1
lost=$?
set -e
[[ $lost -eq 1 ]] && grep -q "there is no room with that code" "$dir/lost.log" || { cat "$dir/lost.log"; exit 1; }
echo "both bots raced to the same result"

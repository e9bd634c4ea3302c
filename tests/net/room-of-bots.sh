#!/usr/bin/env bash
# A room of the built-in players through the real server executables on loopback: the server opens
# a room by name, two bots join it with `--join`, both race the tournament's rounds to its end and
# print the same results.
# Usage: room-of-bots.sh <letterlanes-server> <letterlanes> <scratch dir>
set -euo pipefail
server=$1 game=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"

"$server" --port 0 --loopback --open-room FRIENDS --players 2 --walls 1 --seed 3 --data-dir "$dir/server" \
          --computer-wait-min 3 --computer-wait-max 4 > "$dir/server.log" 2>&1 &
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
  # Two people race the game's last two rounds: the first puts out the places beyond two, the
  # second is the final.
  grep -q "^=== Round 1 of 2: places 1 to 2 go on ===$" "$dir/$who.log" || { echo "$who saw no first round"; exit 1; }
  tail -n 1 "$dir/$who.log" | grep -q "^Tournament result: " || { echo "$who ended without its result"; exit 1; }
done
# The same rounds and standings on both screens; each calls itself "You", so compare the other names only.
results() { sed -n '/^=== Round 1 result ===$/,$p' "$1" | grep -v '^\[' | grep -v '^Tournament result: ' |
            grep -v '^You ' | grep -v '^=== Round . of' | grep -v '^Letter \|^Racers: \|^GO!$\|^Watching: '; }
ann_view=$(results "$dir/ann.log" | sed 's/You\( (.*)\)\?$/Ann\1/')
bob_view=$(results "$dir/bob.log" | sed 's/You\( (.*)\)\?$/Bob\1/')
# The final is raced unless the computer racers took both places of the first round (the slow ones
# here make that rare); whoever is out watches it.
if grep -q "^=== Round 2 result ===$" "$dir/ann.log"; then
  for who in ann bob; do
    grep -q "^=== Round 2 of 2: the final, the first wins ===$" "$dir/$who.log" || { echo "$who saw no final"; exit 1; }
  done
  [[ $(sed -n '/^=== Round 2 result ===$/,/^=== Tournament ===$/p' "$dir/ann.log" | wc -l) -eq 7 ]] ||
    { echo "ann's final has not five places"; exit 1; }
fi
[[ "$ann_view" == "$bob_view" ]] || { echo "the results differ"; echo "$ann_view"; echo "$bob_view"; exit 1; }

# A room nobody opened is refused plainly.
set +e
"$game" --headless --autoplay --join "127.0.0.1:$port" --room NOSUCH > "$dir/lost.log" 2>&1
lost=$?
set -e
[[ $lost -eq 1 ]] && grep -q "there is no room with that code" "$dir/lost.log" || { cat "$dir/lost.log"; exit 1; }
echo "both bots raced the tournament to the same result"

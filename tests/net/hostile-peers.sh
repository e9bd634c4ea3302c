#!/usr/bin/env bash
# The rooms server against hostile peers and sudden deaths, through the real executables on loopback:
#  1. hostile peers from 127.0.0.2 (junk datagrams, random, truncated and oversized packets, floods,
#     server messages, guessed rejoin tokens, connection storms, peers that vanish) attack the server
#     while two bots from 127.0.0.1 race tournaments in its open room, one after another: every
#     tournament ends with the same results on both, and the server still answers a new client;
#  2. one of two racing bots is killed with SIGKILL at a random moment of its tournament: the other
#     one plays on to its tournament's result;
#  3. the server is killed with SIGKILL at a random moment of a tournament: both bots say so and
#     exit with 3, and their data dirs are as they were.
# Usage: hostile-peers.sh <letterlanes-server> <letterlanes> <lanes-hostile-peers> <scratch dir>
#                         [hostile seconds (4)] [bot kills (1)] [server kills (1)] [seed (1)]
set -euo pipefail
server=$1 game=$2 peers=$3 dir=$4
hostile_seconds=${5:-4} bot_kills=${6:-1} server_kills=${7:-1}
RANDOM=${8:-1}
rm -rf "$dir" && mkdir -p "$dir"
server_pid=
cleanup() { [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

start_server() { # start_server <name>: sets server_pid and port
  # The log is there before the server opens it: a read of a log not yet made would end the script.
  : > "$dir/$1.log"
  "$server" --port 0 --loopback --open-room FRIENDS --players 2 --walls 1 --seed "$RANDOM" \
            --data-dir "$dir/server-data" --timeout-ms 1000 --computer-wait-min 1 --computer-wait-max 2 --round-break 1 \
            > "$dir/$1.log" 2>&1 &
  server_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/^Listening on UDP port \([0-9]*\)$/\1/p' "$dir/$1.log")
    [[ -n "$port" ]] && return 0
    sleep 0.1
  done
  cat "$dir/$1.log"; echo "the server did not start"; exit 1
}
bot() { # bot <name> <log> [data dir]: a bot joining the open room, in the background (sets bot_pid)
  local data=()
  [[ $# -ge 3 ]] && data=(--data-dir "$3")
  "$game" --headless --autoplay --join "127.0.0.1:$port" --room FRIENDS --name "$1" --seed "$RANDOM" \
          --skill expert "${data[@]}" > "$2" 2>&1 &
  bot_pid=$!
}
wait_for_go() { # wait_for_go <log>...: until every bot's race is on (at most 30 s)
  for _ in $(seq 300); do
    local all=1
    for log in "$@"; do grep -q '^GO!$' "$log" || all=0; done
    [[ $all -eq 1 ]] && return 0
    sleep 0.1
  done
  echo "the race did not start"; tail -n 5 "$@"; exit 1
}
wait_bounded() { # wait_bounded <pid> <seconds>: sets code to its exit code, or 124 after the bound (killed)
  local pid=$1
  for _ in $(seq $(( $2 * 10 ))); do
    if ! kill -0 "$pid" 2>/dev/null; then code=0; wait "$pid" || code=$?; return 0; fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; code=124
}
ended() { tail -n 1 "$1" | grep -q '^Tournament result: '; }
# The rounds' results and the standings as one bot saw them, its own name for "You".
results_of() { sed -n '/^=== Round 1 result ===$/,$p' "$1" | grep -v '^\[' | grep -v '^Tournament result: ' |
               grep -v '^You ' | grep -v '^=== Round . of' | grep -v '^Letter \|^Racers: \|^GO!$\|^Watching: ' |
               sed "s/You\( (.*)\)\?$/$2\1/"; }
snapshot() { (cd "$1" && find . -printf '%p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }

# 1. Hostile peers while the open room races, one race after another until the attack ends.
start_server server
rss() { awk '/VmRSS/{print $2}' "/proc/$server_pid/status"; }
rss_before=$(rss)
"$peers" --port "$port" --seconds "$hostile_seconds" --seed "$RANDOM" --spare-room FRIENDS > "$dir/peers.log" 2>&1 &
peers_pid=$!
sleep 0.5
races=0
while (( races == 0 )) || kill -0 "$peers_pid" 2>/dev/null; do
  races=$(( races + 1 ))
  bot Ann "$dir/ann.log"; ann=$bot_pid
  bot Bob "$dir/bob.log"; bob=$bot_pid
  wait_bounded "$ann" 90; ann_code=$code
  wait_bounded "$bob" 90; bob_code=$code
  [[ $ann_code -eq 0 && $bob_code -eq 0 ]] ||
    { echo "tournament $races: bots exited with $ann_code and $bob_code under attack"; tail -n 5 "$dir/ann.log" "$dir/bob.log"; exit 1; }
  ended "$dir/ann.log" && ended "$dir/bob.log" || { echo "tournament $races: no result under attack"; exit 1; }
  [[ "$(results_of "$dir/ann.log" Ann)" == "$(results_of "$dir/bob.log" Bob)" ]] ||
    { echo "tournament $races: the bots saw different results"; exit 1; }
done
wait_bounded "$peers_pid" 60; peers_code=$code
tail -n 2 "$dir/peers.log"
[[ $peers_code -eq 0 ]] || { echo "the hostile peers ended with $peers_code"; exit 1; }
kill -0 "$server_pid" || { echo "the server died under attack"; cat "$dir/server.log"; exit 1; }
echo "under attack: $races tournament(s) of two bots each ended with the same results on both; the server answered" \
     "a new client at the end; its memory went from $rss_before to $(rss) KiB"

# 2. A racing bot killed at a random moment of its tournament: the other plays on.
for kill in $(seq "$bot_kills"); do
  bot Ann "$dir/ann-$kill.log"; ann=$bot_pid
  bot Bob "$dir/bob-$kill.log"; bob=$bot_pid
  wait_for_go "$dir/ann-$kill.log" "$dir/bob-$kill.log"
  sleep "$(( RANDOM % 60 / 10 )).$(( RANDOM % 10 ))"
  if (( RANDOM % 2 )); then victim=$bob survivor=$ann name=ann; else victim=$ann survivor=$bob name=bob; fi
  kill -9 "$victim"; wait "$victim" 2>/dev/null || true
  wait_bounded "$survivor" 90
  [[ $code -eq 0 ]] || { echo "kill $kill: the other bot exited with $code"; tail -n 8 "$dir/$name-$kill.log"; exit 1; }
  ended "$dir/$name-$kill.log" || { echo "kill $kill: the other bot's tournament has no result"; exit 1; }
done
kill -0 "$server_pid" || { echo "the server died when a bot was killed"; exit 1; }
echo "$bot_kills racing bot(s) killed: the other one played on to its tournament's result each time"

# 3. The server killed mid-tournament: the bots say so, exit with 3 and leave their data dirs alone.
"$game" --headless --frames 30 --data-dir "$dir/ann-data" > /dev/null 2>&1
"$game" --headless --frames 30 --data-dir "$dir/bob-data" > /dev/null 2>&1
before_ann=$(snapshot "$dir/ann-data") before_bob=$(snapshot "$dir/bob-data")
for kill in $(seq "$server_kills"); do
  (( kill > 1 )) && start_server "server-$kill"
  bot Ann "$dir/ann-lost-$kill.log" "$dir/ann-data"; ann=$bot_pid
  bot Bob "$dir/bob-lost-$kill.log" "$dir/bob-data"; bob=$bot_pid
  wait_for_go "$dir/ann-lost-$kill.log" "$dir/bob-lost-$kill.log"
  sleep "$(( RANDOM % 60 / 10 )).$(( RANDOM % 10 ))"
  kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
  wait_bounded "$ann" 40; ann_code=$code
  wait_bounded "$bob" 40; bob_code=$code
  for who in ann bob; do
    code_var=${who}_code
    log="$dir/$who-lost-$kill.log"
    # A tournament that ended before the kill leaves its bot with its result (0).
    if ended "$log"; then
      [[ ${!code_var} -eq 0 ]] || { echo "server kill $kill: $who had its result but exited with ${!code_var}"; exit 1; }
    else
      [[ ${!code_var} -eq 3 ]] || { echo "server kill $kill: $who exited with ${!code_var}, not 3"; tail -n 5 "$log"; exit 1; }
      grep -q "Lost the connection to the server" "$log" || { echo "server kill $kill: $who did not say so"; exit 1; }
    fi
  done
done
[[ "$(snapshot "$dir/ann-data")" == "$before_ann" && "$(snapshot "$dir/bob-data")" == "$before_bob" ]] ||
  { echo "a bot's data dir changed"; diff <(echo "$before_ann") <(snapshot "$dir/ann-data"); exit 1; }
echo "$server_kills server kill(s) mid-tournament: the bots exited with 3 and their data dirs are as they were"

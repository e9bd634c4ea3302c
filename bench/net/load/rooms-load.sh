#!/usr/bin/env bash
# The rooms server's own memory and CPU with 0, 50 and 200 rooms of five bot clients: for each
# count a fresh letterlanes-server, and rooms_load in another process driving the rooms.
# Usage: bench/net/load/rooms-load.sh <build dir> [seconds measured] [room counts...]
set -euo pipefail
build=$1 seconds=${2:-30}
shift $(( $# > 1 ? 2 : 1 ))
counts=("${@:-0 50 200}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for rooms in ${counts[@]}; do
  "$build/src/net/letterlanes-server" --port 0 --loopback --seed 1 --data-dir "$dir/server" \
      --max-rooms 1000 --peers-per-address 2000 > "$dir/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q "Listening on UDP port" "$dir/server.log" && break
    sleep 0.1
  done
  port=$(sed -n 's/^Listening on UDP port \([0-9]*\)$/\1/p' "$dir/server.log")
  "$build/bench/net/load/rooms_load" --port "$port" --rooms "$rooms" --seconds "$seconds" \
      --server-pid "$server_pid" || true
  kill "$server_pid"
  wait "$server_pid" || true
done

#!/usr/bin/env bash
# vexidor-listd under a hostile client on loopback: each attack of
# bench_listd_attack (slow, headers, ranges, fill) against a fresh service.
# Usage: bench/listd_attack.sh BUILD_DIR [LISTD_BINARY] [ATTACK...]
set -euo pipefail
build="$1"
listd="${2:-$build/vexidor-listd}"
shift $(( $# >= 2 ? 2 : 1 ))
attacks=("$@")
[ ${#attacks[@]} -eq 0 ] && attacks=(slow headers ranges fill)
# 1,000 slow sockets on each side
ulimit -n "$(ulimit -Hn)"
for attack in "${attacks[@]}"; do
  dir="$(mktemp -d)"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  "$listd" --bind 127.0.0.1 --port "$port" --db "$dir/listd.db" >/dev/null &
  pid=$!
  for i in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
    sleep 0.1
  done
  "$build/bench/bench_listd_attack" "$port" "$pid" "$attack" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
done

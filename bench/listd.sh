#!/usr/bin/env bash
# vexidor-listd under wrk on loopback, 100 games seeded: requests per second
# for "list", "add" and "ref". Usage: bench/listd.sh BUILD_DIR [LISTD_BINARY]
# (another binary, e.g. an older build, to compare side by side)
set -euo pipefail
build="$1"
listd="${2:-$build/vexidor-listd}"
if ! command -v wrk >/dev/null; then
  echo "wrk is missing (scripts/setup installs it)"
  exit 0
fi
dir="$(mktemp -d)"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$listd" --bind 127.0.0.1 --port "$port" --db "$dir/listd.db" >/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$dir"' EXIT
for i in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
  sleep 0.1
done
"$build/bench/bench_listd" "$port"
url="http://127.0.0.1:$port/voda/voda.php"
for q in "opt=list" "opt=add&game=Bench&server=wrk" "opt=ref&game=Bench&server=wrk"; do
  rps=$(wrk -t2 -c16 -d5s "$url?$q" | awk '/Requests\/sec/ {print $2}')
  echo "listd ${q%%&*}: $rps requests/s (wrk -t2 -c16, 100 games listed)"
done

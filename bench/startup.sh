#!/usr/bin/env bash
# Start-up figures in a private Xvfb (Mesa's software renderer on two
# threads), in a scratch folder, plus each executable's size. Several build
# folders are measured in turns, ROUNDS times (3), so that a comparison of
# two builds sees the same machine load.
# Usage: bench/startup.sh BUILD_DIR [BUILD_DIR...]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
builds=()
for b in "$@"; do builds+=("$(cd "$b" && pwd)"); done
[ "${#builds[@]}" -gt 0 ] || builds=("$src/build")
source "$src/tests/e2e/xvfb.bash"
e2esetup 640x480x24
for round in $(seq 1 "${ROUNDS:-3}"); do
  for b in "${builds[@]}"; do
    echo "== round $round: $b"
    "$b/bench/bench_startup"
  done
done
for b in "${builds[@]}"; do
  echo "executable $b/vexidor: $(stat -c %s "$b/vexidor") bytes ($(du -h "$b/vexidor" | cut -f1))"
done

#!/usr/bin/env bash
# Start-up figures in a private Xvfb, plus the executable's size.
# Usage: bench/startup.sh BUILD_DIR
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")/.." && pwd)"
source "$src/tests/e2e/xvfb.bash"
trap stopxvfb EXIT
startxvfb 640x480x24
export SDL_AUDIODRIVER=dummy
"$build/bench/bench_startup"
echo "executable: $(stat -c %s "$build/vexidor") bytes ($(du -h "$build/vexidor" | cut -f1))"

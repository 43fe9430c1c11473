#!/usr/bin/env bash
# Runs the scaling benchmark in a private 1920 x 1080 Xvfb with Mesa's
# software renderer on two threads. Usage: scaling.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/tests/e2e/xvfb.bash"
trap stopxvfb EXIT
startxvfb 1920x1080x24
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
echo "renderer: $(glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p')"
timeout 600 "$build/bench/bench_scaling"

#!/usr/bin/env bash
# Runs the sprite benchmark in a private Xvfb with Mesa's software renderer
# on two threads. Usage: sprites.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
source "$root/tests/e2e/xvfb.bash"
trap stopxvfb EXIT
startxvfb 640x480x24
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
echo "renderer: $(glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p')"
timeout 3000 "$build/bench/bench_sprites" "$@"

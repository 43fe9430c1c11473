#!/usr/bin/env bash
# Runs the busy-frame benchmark in a private Xvfb with Mesa's software
# renderer on two threads, in a scratch folder.
# Usage: busy_frame.sh BUILD_DIR [FRAMES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
source "$root/tests/e2e/xvfb.bash"
e2esetup 640x480x24
echo "renderer: $(glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p')"
timeout 600 "$build/bench/bench_busy_frame" "$@"

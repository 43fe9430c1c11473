#!/usr/bin/env bash
# The OpenGL backend's tests in a private Xvfb (Mesa llvmpipe).
# Usage: window_gl.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
trap stopxvfb EXIT
startxvfb 640x480x24
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
timeout 120 "$build/tests/test_gl"

#!/usr/bin/env bash
# A match on an empty field in a real window under a private Xvfb: it must
# run, take an F11 screenshot showing the minimap frame, and end with F7.
# Usage: match_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
source "$src/tests/e2e/xvfb.bash"
work="$(mktemp -d)"
cleanup() { stopxvfb; rm -rf "$work"; }
trap cleanup EXIT
startxvfb 640x480x24
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
cd "$work"
timeout 120 "$build/tests/e2e_match_window"
shots=(screenshot*.png)
[ -f "${shots[0]}" ] || { echo "no screenshot written" >&2; exit 1; }
[ "${#shots[@]}" -eq 1 ] || { echo "expected one screenshot, got ${#shots[@]}" >&2; exit 1; }
python3 "$src/tests/e2e/minimap_check.py" "${shots[0]}"

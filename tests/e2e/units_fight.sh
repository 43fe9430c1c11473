#!/usr/bin/env bash
# Two sides' units fighting in a real window under a private Xvfb: an F11
# screenshot must show units in both colours and a beam or explosion.
# Usage: units_fight.sh BUILD_DIR SOURCE_DIR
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
timeout 120 "$build/tests/e2e_units_fight"
shots=(screenshot*.png)
[ -f "${shots[0]}" ] || { echo "no screenshot written" >&2; exit 1; }
[ "${#shots[@]}" -eq 1 ] || { echo "expected one screenshot, got ${#shots[@]}" >&2; exit 1; }
if [ -n "${UNITS_FIGHT_SHOT:-}" ]; then cp "${shots[0]}" "$UNITS_FIGHT_SHOT"; fi
python3 "$src/tests/e2e/fight_check.py" "${shots[0]}"

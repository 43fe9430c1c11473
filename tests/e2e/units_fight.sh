#!/usr/bin/env bash
# Two sides' units fighting in a real window under a private Xvfb: an F11
# screenshot must show units in both colours and a beam or explosion.
# Usage: units_fight.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
source "$src/tests/e2e/xvfb.bash"
e2esetup 640x480x24
e2eoneshot "$build/tests/e2e_units_fight"
if [ -n "${UNITS_FIGHT_SHOT:-}" ]; then cp "$shot" "$UNITS_FIGHT_SHOT"; fi
python3 "$src/tests/e2e/fight_check.py" "$shot"

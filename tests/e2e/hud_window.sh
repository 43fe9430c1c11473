#!/usr/bin/env bash
# The match interface in a real window under a private Xvfb: two F11
# screenshots, checked for the read-out, the barracks panel and the build bar.
# Usage: hud_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
source "$src/tests/e2e/xvfb.bash"
e2esetup 640x480x24
timeout 120 "$build/tests/e2e_hud_window"
python3 "$src/tests/e2e/hud_check.py" hud_panel.png hud_bar.png

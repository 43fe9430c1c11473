#!/usr/bin/env bash
# A match on an empty field in a real window under a private Xvfb: it must
# run, take an F11 screenshot showing the minimap frame, and end with F7.
# Usage: match_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
source "$src/tests/e2e/xvfb.bash"
e2esetup 640x480x24
e2eoneshot "$build/tests/e2e_match_window"
python3 "$src/tests/e2e/minimap_check.py" "$shot"

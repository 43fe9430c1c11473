#!/usr/bin/env bash
# The user places a barracks in a real window under a private Xvfb: B, the
# real pointer moved and clicked with xdotool; the program runs until the
# barracks is active and saves a screenshot, in which the barracks' green
# must show at the click.
# Usage: barracks_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
source "$src/tests/e2e/xvfb.bash"
e2esetup 640x480x24
timeout 150 "$build/tests/e2e_barracks_window" >out.txt &
game=$!
waitfor 300 grep -q ready out.txt || true
sleep 1
# The window sits at the screen's origin: the pointer and the keyboard focus
# (no window manager: focus follows the pointer) reach it directly.
xdotool mousemove 320 240
sleep 0.3
xdotool keydown b
sleep 0.3
xdotool keyup b
sleep 0.5
xdotool mousemove 322 242 mousedown 1
sleep 0.4
xdotool mouseup 1
wait "$game" || { echo "the barracks never became active"; cat out.txt; exit 1; }
game=""
cat out.txt
read -r _ sx sy _ < <(grep '^barracks' out.txt)
shots=(screenshot*.png)
[ -f "${shots[0]}" ] || { echo "no screenshot written" >&2; exit 1; }
python3 "$src/tests/e2e/barracks_check.py" "${shots[0]}" "$sx" "$sy"

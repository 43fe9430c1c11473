#!/usr/bin/env bash
# The user places a barracks in a real window under a private Xvfb: B, the
# real pointer moved and clicked with xdotool beside the user's base; the
# program runs until the new barracks is active and saves a screenshot, in
# which the barracks' green must show at the click.
# Usage: barracks_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
source "$src/tests/e2e/xvfb.bash"
e2ename=barracks_window
e2esetup 640x480x24
timeout 150 "$build/tests/e2e_barracks_window" >out.txt &
game=$!
said() { grep -q "^$1" out.txt; }
waitfor 300 said ready || { cat out.txt; e2efail "the match never started"; }
read -r _ cx cy < <(grep '^ready' out.txt)
# The window sits at the screen's origin: the pointer and the keyboard focus
# (no window manager: focus follows the pointer) reach it directly. B is
# pressed again until the barracks hangs on the pointer, at the free spot
# the program named; the button is held until the program has seen the
# click settle it (a click is only seen while held at a frame).
xdotool mousemove "$cx" "$cy"
for i in $(seq 1 10); do
  xdotool key b
  waitfor 30 said placing && break
done
said placing || e2efail "B did not put a barracks on the pointer"
xdotool mousedown 1
waitfor 300 said placed || { xdotool mouseup 1; cat out.txt; e2efail "the click did not place the barracks"; }
xdotool mouseup 1
wait "$game" || { cat out.txt; e2efail "the barracks never became active"; }
game=""
cat out.txt
read -r _ sx sy _ < <(grep '^barracks' out.txt)
[ $((sx - cx)) -ge -30 ] && [ $((sx - cx)) -le 30 ] && [ $((sy - cy)) -ge -30 ] && [ $((sy - cy)) -le 30 ] ||
  e2efail "the new barracks stands at $sx,$sy, not at the click $cx,$cy"
shots=(screenshot*.png)
[ -f "${shots[0]}" ] || { echo "no screenshot written" >&2; exit 1; }
python3 "$src/tests/e2e/barracks_check.py" "${shots[0]}" "$sx" "$sy"

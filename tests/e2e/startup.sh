#!/usr/bin/env bash
# The real game in a private Xvfb: the full-screen question (answered no),
# the loading screen, then the main menu (its background and title), with the
# MUSIC folder made; Escape ends the process cleanly. Leaves build/e2e_startup.png to look at.
# Usage: startup.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2escratch
startxvfb 640x480x24
needboxfont
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2

# Waits up to $1 tenths of a second for command $2... to succeed.
waitfor() {
  local tries="$1"; shift
  local i
  for i in $(seq 1 "$tries"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    kill -0 "$game" 2>/dev/null || { echo "the game ended early"; cat "$work/log"; return 1; }
    sleep 0.1
  done
  return 1
}

cd "$work"
"$build/vexidor" >"$work/log" 2>&1 &
game=$!

# The question is a small box of its own (no window class); Escape answers no.
questionbox() { xwininfo -root -tree | awk '/"Vexidor": \(\)/ {print $1; exit}' | grep .; }
waitfor 300 questionbox || { echo "no full-screen question"; exit 1; }
xdotool windowfocus --sync "$(questionbox)" key Escape

# The game window, in a 640 x 480 window since the answer was no.
waitfor 300 xdotool search --class vexidor || { echo "no game window"; exit 1; }
win="$(xdotool search --class vexidor | head -n1)"
geometry="$(xwininfo -id "$win" | grep -E 'Width|Height' | tr -s ' ' | cut -d' ' -f3 | tr '\n' 'x')"
[ "$geometry" = "640x480x" ] || { echo "window is $geometry"; exit 1; }

# Loading ends in the main menu: its background shows.
onmenu() {
  xwd -root -silent >"$work/shot.xwd" || return 1
  read -r menu lit < <(python3 "$src/tests/e2e/startup_shot.py" "$work/shot.xwd")
  [ "$menu" -gt 2000 ] && [ "$lit" -gt 20000 ]
}
waitfor 900 onmenu || { echo "the main menu never showed"; cat "$work/log"; exit 1; }
[ -d "$work/MUSIC" ] || { echo "no MUSIC folder was made"; exit 1; }
python3 "$src/tests/e2e/startup_shot.py" "$work/shot.xwd" "$build/e2e_startup.png" >/dev/null
[ "$(xdotool getwindowname "$win")" = "Vexidor" ] || { echo "title is not Vexidor"; exit 1; }

xdotool windowfocus --sync "$win" key Escape
for i in $(seq 1 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then echo "Escape did not end the game"; exit 1; fi
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || { echo "the game exited with $status"; cat "$work/log"; exit 1; }
echo "startup e2e passed"

#!/usr/bin/env bash
# The real game records a match and plays it back. A hosted match against a
# computer (the steps of multiplayer.sh) runs a few seconds and is left with
# F7; the one new file in replays/ verifies with `vexidor-sim --replay
# --verify`; `vexidor --replay` of it shows the match with the replay bar
# (kept as build/e2e_replay.png) and leaves with F7, status 0.
# Usage: replay.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
source "$src/tests/e2e/lobby.bash"
e2ename=replay
startatmenu
hostwithcomputer
step 4 20 match click 320 90 || fail "start did not lead to the match"
# the user does something the recording must carry: drags a box, scrolls
xdotool mousemove --sync 200 150 mousedown 1 mousemove --sync 400 300 mouseup 1
key Right
sleep 4
step 3 20 menu key F7 || fail "F7 did not return to the menu"
leave

shopt -s nullglob
recordings=("$work"/replays/*.vxrep)
[ "${#recordings[@]}" -eq 1 ] || e2efail "expected one recording in replays/, found ${#recordings[@]}"
rec="${recordings[0]}"
[[ "$(basename "$rec")" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{4}_.+\.vxrep$ ]] || e2efail "badly named: $rec"
"$build/vexidor-sim" --replay "$rec" --verify --quiet >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log" >&2; e2efail "the recording does not verify"; }

# Watching it: the bar's pale blue text and blue line at the bottom right.
barshows() {
  xwd -root -silent >"$work/shot.xwd" &&
    [ "$(python3 "$src/tests/e2e/replaybar_check.py" "$work/shot.xwd")" -gt 300 ]
}
"$build/vexidor" --window --replay "$rec" >"$work/log" 2>&1 &
game=$!
win="$(waitwindow 640x480)" || e2efail "no window for the replay"
waitfor 200 barshows || fail "no replay bar over the match"
keepshot replay
leave F7

# A damaged file is refused with a line, before any window.
head -c 100 "$rec" >"$work/cut.vxrep"
if "$build/vexidor" --window --replay "$work/cut.vxrep" >"$work/log" 2>&1; then
  e2efail "a cut recording was played"
fi
grep -q "cut short" "$work/log" || e2efail "no clear refusal: $(cat "$work/log")"
echo "replay e2e passed"

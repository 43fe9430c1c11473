#!/usr/bin/env bash
# The real game in a private Xvfb, from the main menu into a hosted match
# against a computer: menu "start" -> host/join "host game" -> the lobby,
# where F opens the map chooser and "crossroads" is chosen, a computer is
# added and put on another team by a click on its team number, "start" ->
# the match, where F11 takes a screenshot that must show the match with the
# user's base (buildings of the user's lobby colour) in view. F7 returns to
# the menu and Escape ends the game with status 0.
# Every step waits for the screen to show its result and repeats its click
# or key when it did not, so a busy machine only makes it slower; every
# wait is bounded. Leaves build/e2e_multiplayer.png (and, when a step fails,
# build/e2e_multiplayer_fail.png) to look at.
# Usage: multiplayer.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2ename=multiplayer
e2esetup 640x480x24
needboxfont
# no server list is asked for; the game port away from a game a user runs here
export VEXIDOR_SERVERLIST=127.0.0.1:9
export VEXIDOR_GAMEPORT="$((20000 + $$ % 20000))"

check="$src/tests/e2e/multiplayer_check.py"
# Asks multiplayer_check.py a question about the screen as it is now.
look() { xwd -root -silent >"$work/shot.xwd" && python3 "$check" "$work/shot.xwd" "$@"; }
fail() {
  xwd -root -silent >"$work/fail.xwd" 2>/dev/null &&
    python3 "$src/tests/e2e/startup_shot.py" "$work/fail.xwd" "$build/e2e_multiplayer_fail.png" >/dev/null || true
  e2efail "$@"
}
# The pointer stays where it clicked: the game reads it in its next frame.
click() { xdotool mousemove --sync "$1" "$2" click 1; }
key() { xdotool key "$1"; }

# seen SECONDS QUESTION...: the screen answers yes within SECONDS while the
# game runs (a look takes a few tenths of a second).
seen() {
  local until=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$until" ]; do
    look "$@" >/dev/null 2>&1 && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# step TRIES SECONDS "QUESTION..." ACTION...: does ACTION until the screen
# answers QUESTION, waiting up to SECONDS after each.
step() {
  local tries="$1" seconds="$2" question="$3" i
  shift 3
  for i in $(seq 1 "$tries"); do
    "$@"
    # shellcheck disable=SC2086
    seen "$seconds" $question && return 0
  done
  return 1
}

launch "$build/vexidor" Escape
xdotool windowfocus --sync "$win"
seen 120 menu || fail "the main menu never showed"

step 4 10 hostjoin click 320 250 || fail "start did not lead to the host/join screen"
step 4 10 lobby click 320 200 || fail "host game did not lead to the lobby"

# The chooser lists the maps sorted: "crossroads" (four places) first. A
# first click marks it, a second loads it (more only load it again).
choose() {
  seen 1 chooser || step 3 5 chooser key f || return 1
  click 300 10
  sleep 0.5
  click 300 10
  sleep 0.5
  click 300 10
  sleep 1
  step 3 5 lobby key f
}
step 3 5 mapchosen choose || fail "no map was chosen"

step 4 10 "rows 2" click 500 100 || fail "no computer joined"
# the computer comes on team 1, the user's; each click moves it on a team
step 4 10 teamsdiffer click 320 200 || fail "the computer's team did not change"
# The user's colour, to find the base by in the match: clicked (it is drawn
# dimmer while the pointer is on it) until the match can tell it apart.
colourclick() {
  click 470 170
  sleep 0.5
  xdotool mousemove 600 300
}
look colour >/dev/null || step 15 3 colour colourclick || fail "the user's colour is never distinct"
colour="$(look colour)" || fail "the user's row lost its colour"

step 4 20 match click 320 90 || fail "start did not lead to the match"

# F11 writes screenshotNNNN.png into the working folder.
shots() {
  local f n=0
  for f in "$work"/screenshot*.png; do [ -e "$f" ] && n=$((n + 1)); done
  echo "$n"
}
taken=0
for _ in 1 2 3 4 5; do
  before="$(shots)"
  key F11
  newshot() { [ "$(shots)" -gt "$before" ]; }
  waitfor 50 newshot || continue
  shot="$(ls -t "$work"/screenshot*.png | head -n1)"
  # shellcheck disable=SC2086
  if python3 "$check" "$shot" base $colour; then
    taken=1
    break
  fi
  sleep 1
done
[ -n "${shot:-}" ] && cp "$shot" "$build/e2e_multiplayer.png"
[ "$taken" -eq 1 ] || fail "no screenshot shows the match with the user's base (colour $colour)"

step 3 20 menu key F7 || fail "F7 did not return to the menu"
leave
echo "multiplayer e2e passed"

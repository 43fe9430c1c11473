#!/usr/bin/env bash
# Two copies of the real game, each in its own private Xvfb, meet over
# loopback as two machines would: A hosts from the host/join screen and
# chooses "crossroads"; B joins by the address field's 127.0.0.1 and moves
# itself onto team 2; both lobbies show two rows; A starts; each match shows
# its own base, and its minimap the other machine's buildings in their
# owner's colour (replicas). F7 and Escape end both with status 0.
# Leaves build/e2e_twomachines_{a,b}.png to look at.
# Usage: twomachines.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
source "$src/tests/e2e/lobby.bash"
e2ename=twomachines
e2escratch
top="$work"
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
# no server list is asked for; the game port away from a game a user runs here
export VEXIDOR_SERVERLIST=127.0.0.1:9
export VEXIDOR_GAMEPORT="$((20000 + $$ % 20000))"

# Machine A keeps the first X server; xvfb.bash looks after the second.
startxvfb 640x480x24
displaya="$DISPLAY" xvfba="$XVFB_PID" xvfbdira="$XVFB_DIR"
XVFB_PID="" XVFB_DIR=""
startxvfb 640x480x24
displayb="$DISPLAY"
gamea="" gameb=""
twocleanup() {
  local pid
  for pid in $gamea $gameb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  game="" work="$top"
  kill "$xvfba" 2>/dev/null || true
  wait "$xvfba" 2>/dev/null || true
  rm -rf "$xvfbdira"
  e2ecleanup
}
trap twocleanup EXIT
mkdir -p "$top/a" "$top/b"

# on a|b: the machine the next steps act on: its display, game, window and
# working folder ($work, where its log and screenshots are).
on() {
  if [ "$1" = a ]; then
    export DISPLAY="$displaya"
    game="$gamea" win="$wina"
  else
    export DISPLAY="$displayb"
    game="$gameb" win="$winb"
  fi
  work="$top/$1"
  cd "$work"
  e2ename="twomachines_$1"
}
start() {
  export DISPLAY="$1"
  work="$top/$2"
  cd "$work"
  needboxfont
  launch "$build/vexidor" Escape
  xdotool windowfocus --sync "$win"
}
wina="" winb=""
start "$displaya" a; gamea="$game" wina="$win"
start "$displayb" b; gameb="$game" winb="$win"

on a
seen 120 menu || fail "the main menu never showed"
step 4 10 hostjoin click 320 250 || fail "start did not lead to the host/join screen"
step 4 10 lobby click 320 200 || fail "host game did not lead to the lobby"
step 3 5 mapchosen choosemap || fail "no map was chosen"

on b
seen 120 menu || fail "the main menu never showed"
step 4 10 hostjoin click 320 250 || fail "start did not lead to the host/join screen"
# "join game" with the address field's 127.0.0.1: the lobby, the host's map
step 4 15 mapchosen click 320 280 || fail "join game did not lead to the host's lobby and map"
seen 20 rows 2 || fail "the joined lobby does not show the host's row"
# a click on its own team number moves the joined user onto team 2
step 4 10 teamsdiffer click 320 170 || fail "the joined user's team did not change"
colourb="$(usercolour)" || fail "the joined user's colour is never distinct"

on a
seen 20 rows 2 || fail "the host's lobby does not show the joined user"
seen 20 teamsdiffer || fail "the host does not see the joined user's team"
coloura="$(usercolour)" || fail "the host's colour is never distinct"

step 4 20 match click 320 90 || fail "start did not lead the host into the match"
on b
seen 30 match || fail "the joined machine did not follow into the match"

# Replicas need a few syncs: each side looks for the other's colour. A base
# near the map's edge stands partly outside the view: fewer pixels count.
sleep 3
# shellcheck disable=SC2086
matchshot twomachines_b base $colourb 700 || fail "no screenshot shows B's own base ($colourb)"
# shellcheck disable=SC2086
matchshot twomachines_b minimap $coloura || fail "B's minimap never shows A's buildings ($coloura)"
on a
# shellcheck disable=SC2086
matchshot twomachines_a base $coloura 700 || fail "no screenshot shows A's own base ($coloura)"
# shellcheck disable=SC2086
matchshot twomachines_a minimap $colourb || fail "A's minimap never shows B's buildings ($colourb)"

for side in b a; do
  on "$side"
  step 3 20 menu key F7 || fail "F7 did not return to the menu"
  leave
  [ "$side" = a ] && gamea="" || gameb=""
done
echo "two machines e2e passed"

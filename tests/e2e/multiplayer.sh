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
source "$src/tests/e2e/lobby.bash"
e2ename=multiplayer
startatmenu
hostwithcomputer
colour="$(usercolour)" || fail "the user's colour is never distinct"

step 4 20 match click 320 90 || fail "start did not lead to the match"

# shellcheck disable=SC2086
matchshot multiplayer base $colour || fail "no screenshot shows the match with the user's base (colour $colour)"

step 3 20 menu key F7 || fail "F7 did not return to the menu"
leave
echo "multiplayer e2e passed"

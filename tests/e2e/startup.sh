#!/usr/bin/env bash
# The real game in a private Xvfb: the full-screen question (answered no),
# the loading screen, then the main menu (its background and title), with the
# MUSIC folder made; Escape ends the process cleanly. Leaves build/e2e_startup.png to look at.
# Usage: startup.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2ename=startup
e2esetup 640x480x24
needboxfont

# The question is a small box of its own; Escape answers no, and the game
# opens a 640 x 480 window.
launch "$build/vexidor" Escape
[ "$(xdotool getwindowname "$win")" = "Vexidor" ] || e2efail "title is not Vexidor"

# Loading ends in the main menu: its background shows.
waitfor 900 menushows || e2efail "the main menu never showed"
[ -d "$work/MUSIC" ] || e2efail "no MUSIC folder was made"
python3 "$src/tests/e2e/startup_shot.py" "$work/shot.xwd" "$build/e2e_startup.png" >/dev/null
leave
echo "startup e2e passed"

# Sourced after xvfb.bash by the scripts that walk the real game's menus:
# questions about the screen (multiplayer_check.py) and steps that repeat
# their click or key until the screen shows their result. They act on the
# X server in $DISPLAY and watch the program in $game.

check="$src/tests/e2e/multiplayer_check.py"
# Asks multiplayer_check.py a question about the screen as it is now.
look() { xwd -root -silent >"$work/shot.xwd" && python3 "$check" "$work/shot.xwd" "$@"; }
# Keeps the screen as $build/e2e_$1.png to look at.
keepshot() {
  xwd -root -silent >"$work/keep.xwd" 2>/dev/null &&
    python3 "$src/tests/e2e/startup_shot.py" "$work/keep.xwd" "$build/e2e_$1.png" >/dev/null || true
}
fail() {
  keepshot "${e2ename}_fail"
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

# The chooser lists the maps sorted: "crossroads" (four places) first. A
# first click marks it, a second loads it (more only load it again).
choosemap() {
  seen 1 chooser || step 3 5 chooser key f || return 1
  click 300 10
  sleep 0.5
  click 300 10
  sleep 0.5
  click 300 10
  sleep 1
  step 3 5 lobby key f
}

# The user's colour, to find its base by in the match, printed as R G B:
# clicked (the bar is drawn dimmer while the pointer is on it) until the
# match can tell it apart. The colour printed is the one of the same look
# that found it distinct: a colour near the limits may be judged otherwise
# by the next look, when a star drifts over the bar.
colourclick() {
  click 470 170
  sleep 0.5
  xdotool mousemove 600 300
  sleep 1
}
usercolour() {
  local i c=""
  for i in $(seq 1 20); do
    c="$(look colour)" && { echo "$c"; return 0; }
    kill -0 "$game" 2>/dev/null || break
    colourclick
  done
  echo "last read: $c" >&2
  return 1
}

# The game's screenshots in the working folder, and whether there are more
# than $1 of them.
shots() {
  local f n=0
  for f in screenshot*.png; do [ -e "$f" ] && n=$((n + 1)); done
  echo "$n"
}
moreshots() { [ "$(shots)" -gt "$1" ]; }

# F11 writes screenshotNNNN.png into the working folder; pressed until one
# answers QUESTION... (up to five times), kept as $build/e2e_NAME.png.
# matchshot NAME QUESTION...
matchshot() {
  local name="$1" i before shot
  shift
  for i in 1 2 3 4 5; do
    before="$(shots)"
    key F11
    waitfor 50 moreshots "$before" || continue
    shot="$(ls -t screenshot*.png | head -n1)"
    cp "$shot" "$build/e2e_$name.png"
    python3 "$check" "$shot" "$@" && return 0
    sleep 1
  done
  return 1
}

# The game in a private 640 x 480 server, asking no server list and on a
# game port away from a game a user runs here, past the full-screen
# question ("no") to its main menu.
startatmenu() {
  e2esetup 640x480x24
  needboxfont
  export VEXIDOR_SERVERLIST=127.0.0.1:9
  export VEXIDOR_GAMEPORT="$((20000 + $$ % 20000))"
  launch "$build/vexidor" Escape
  xdotool windowfocus --sync "$win"
  seen 120 menu || fail "the main menu never showed"
}

# From the main menu to the host's lobby with a map and one computer on a
# team of its own (it comes on team 1, the user's; each click moves it on).
hostwithcomputer() {
  step 4 10 hostjoin click 320 250 || fail "start did not lead to the host/join screen"
  step 4 10 lobby click 320 200 || fail "host game did not lead to the lobby"
  step 3 5 mapchosen choosemap || fail "no map was chosen"
  step 4 10 "rows 2" click 500 100 || fail "no computer joined"
  step 4 10 teamsdiffer click 320 200 || fail "the computer's team did not change"
}

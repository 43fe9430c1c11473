# Sourced by the scripts that need an X server: starts a private Xvfb on a
# display number it picks itself (never the user's) and kills it on exit.
# Usage: startxvfb WIDTHxHEIGHTxDEPTH; then DISPLAY is set. Callers that set
# their own EXIT trap call stopxvfb from it.
# For scripts that run the game or an e2e program: e2esetup (scratch folder,
# server, environment), launch / leave (the real game through the
# full-screen question and out with Escape), waitfor (bounded polling),
# e2eoneshot (a program that leaves one screenshot), findwindow /
# waitwindow, menushows and e2efail.

XVFB_PID=""
XVFB_DIR=""

stopxvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
  [ -n "$XVFB_DIR" ] && rm -rf "$XVFB_DIR"
  XVFB_DIR=""
}

startxvfb() {
  local screen="${1:-640x480x24}"
  XVFB_DIR="$(mktemp -d)"
  # -displayfd: the server takes the first free number and writes it to us.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$XVFB_DIR/display" >"$XVFB_DIR/log" 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if [ -s "$XVFB_DIR/display" ]; then
      export DISPLAY=":$(head -n1 "$XVFB_DIR/display" | tr -d '[:space:]')"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "xvfb: server did not start" >&2
  cat "$XVFB_DIR/log" >&2
  return 1
}

# SDL's X11 message box (the full-screen question) loads a 12-point core
# font; without one it fails and the game goes straight to a window. Say
# which package is missing instead of timing out on an absent question.
needboxfont() {
  local fonts
  fonts="$(xlsfonts -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' 2>/dev/null || true)"
  if [ -z "$fonts" ]; then
    echo "xvfb: the X server has no core font for the full-screen question;" \
      "install xfonts-base (scripts/setup does)" >&2
    return 1
  fi
}

# For scripts that run a program under test: a scratch folder in $work (the
# XDG config and data folders inside it), and on exit the program whose pid
# is in $game, the X server and the folder go.
e2escratch() {
  work="$(mktemp -d)"
  game=""
  trap e2ecleanup EXIT
  # the game's settings and installed working folder stay in the scratch
  # folder too, never the user's
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
}

e2ecleanup() {
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  stopxvfb
  rm -rf "$work"
}

# The usual start of a script that runs a program under test: the scratch
# folder, a private server of the given screen, the game's environment and
# the scratch folder as the working folder.
e2esetup() {
  e2escratch
  startxvfb "${1:-640x480x24}"
  export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
  cd "$work"
}

# Says what went wrong with the tail of the game's log ($work/log) and ends
# the script; $e2ename names the script in the message.
e2efail() {
  echo "${e2ename:-e2e}: $*" >&2
  [ -f "$work/log" ] && tail -n 20 "$work/log" >&2
  exit 1
}

# Waits up to $1 tenths of a second for the command $2... to succeed, while
# the program in $game runs.
waitfor() {
  local tries="$1" i
  shift
  for i in $(seq 1 "$tries"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    [ -n "$game" ] && ! kill -0 "$game" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

# Runs an e2e program in the scratch folder, bounded by $2 seconds (120);
# it must leave exactly one screenshot, whose name goes to $shot.
e2eoneshot() {
  timeout "${2:-120}" "$1"
  local shots=(screenshot*.png)
  [ -f "${shots[0]}" ] || { echo "no screenshot written" >&2; return 1; }
  [ "${#shots[@]}" -eq 1 ] || { echo "expected one screenshot, got ${#shots[@]}" >&2; return 1; }
  shot="${shots[0]}"
}

# The id of the first top-level window named Vexidor whose size starts with
# $1 ("240x" for the full-screen question, "640x480" for the game), if any.
findwindow() {
  # awk reads to the end: leaving early would cut xwininfo off with SIGPIPE,
  # failing the pipeline on a tree as long as a window manager's
  xwininfo -root -tree 2>/dev/null | awk -v size="$1" '/"Vexidor"/ && index($0, " " size) && !found { print $1; found = 1 }' | grep .
}

# Prints the id of such a window once it shows; at most 30 s.
waitwindow() {
  waitfor 300 findwindow "$1" && findwindow "$1"
}

# Starts the program $1 with its output in $work/log, answers the
# full-screen question with the key $2 (Escape = no, Return = yes) and sets
# $win to its window of size $3 (640x480).
launch() {
  "$1" >"$work/log" 2>&1 &
  game=$!
  local box i
  waitwindow 240x >/dev/null || e2efail "$1: no full-screen question"
  # A box just mapped may not take the focus yet: answer again while it
  # stays (never once it is gone: the key would reach the game).
  for i in $(seq 1 10); do
    box="$(findwindow 240x)" || break
    xdotool windowfocus "$box" key "${2:-Escape}" 2>/dev/null || true
    waitfor 30 noquestion && break
  done
  win="$(waitwindow "${3:-640x480}")" || e2efail "$1: no ${3:-640x480} window after answering ${2:-Escape}"
}
noquestion() { ! findwindow 240x >/dev/null; }

# Presses the key $1 (Escape) in $win each second until the program ends;
# at most 20 s. It must end with status 0.
leave() {
  local i status key="${1:-Escape}"
  for i in $(seq 0 199); do
    kill -0 "$game" 2>/dev/null || break
    [ $((i % 10)) -eq 0 ] && { xdotool windowfocus "$win" key "$key" 2>/dev/null || true; }
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && e2efail "still running 20 s after $key"
  wait "$game" && status=0 || status=$?
  game=""
  [ "$status" -eq 0 ] || e2efail "exited with status $status"
}

# Whether the game's main menu shows: its purple and cyan background, and
# the grid below the buttons lit (no other screen lights it). The screen
# dump stays in $work/shot.xwd. Needs $src, the source folder.
menushows() {
  local menu lit grid
  xwd -root -silent >"$work/shot.xwd" || return 1
  read -r menu lit < <(python3 "$src/tests/e2e/startup_shot.py" "$work/shot.xwd")
  grid="$(python3 "$src/tests/e2e/screendiff.py" "$work/shot.xwd" --lit 100,290,540,340)"
  [ "$menu" -gt 2000 ] && [ "$lit" -gt 20000 ] && [ "$grid" -gt 8000 ]
}

# Sourced by the scripts that need an X server: starts a private Xvfb on a
# display number it picks itself (never the user's) and kills it on exit.
# Usage: startxvfb WIDTHxHEIGHTxDEPTH; then DISPLAY is set. Callers that set
# their own EXIT trap call stopxvfb from it.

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

# For scripts that run a program under test: a scratch folder in $work, and
# on exit the program whose pid is in $game, the X server and the folder go.
e2escratch() {
  work="$(mktemp -d)"
  game=""
  trap e2ecleanup EXIT
}

e2ecleanup() {
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  stopxvfb
  rm -rf "$work"
}

#!/usr/bin/env bash
# The game in its window under a private Xvfb; the X server then dies under
# it. The game must notice, say so on standard error and end with a non-zero
# status instead of living on without a screen. The wait is generous (a busy
# machine); a game that never notices fails it all the same.
# Usage: lostdisplay.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2escratch
fail() {
  echo "lostdisplay: $*" >&2
  [ -f "$work/log" ] && tail -n 20 "$work/log" >&2
  exit 1
}
startxvfb 640x480x24
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
cd "$work"
"$build/vexidor" >"$work/log" 2>&1 &
game=$!

# Answers No to the full-screen question if it shows, then waits for the
# 640 x 480 game window.
for i in $(seq 1 300); do
  kill -0 "$game" 2>/dev/null || fail "the game ended before its window showed"
  tree="$(xwininfo -root -tree 2>/dev/null || true)"
  box="$(echo "$tree" | awk '/"Vexidor": \(\)/ {print $1; exit}')"
  [ -n "$box" ] && xdotool windowfocus "$box" key Escape 2>/dev/null || true
  echo "$tree" | grep -q '"Vexidor": ("vexidor".* 640x480' && break
  sleep 0.1
done
echo "$tree" | grep -q '"Vexidor": ("vexidor".* 640x480' || fail "no game window"
sleep 1 # drawing frames, not just opened

kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
for i in $(seq 1 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "still running 10 s after its display died"
status=0
wait "$game" || status=$?
game=""
[ "$status" -ne 0 ] || fail "ended with status 0 after losing its display"
grep -q "lost the connection to the display" "$work/log" || fail "said nothing on standard error"
echo "lostdisplay: the game ended with status $status after ${i} tenths of a second"

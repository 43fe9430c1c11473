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
e2ename=lostdisplay
e2esetup 640x480x24
launch "$build/vexidor" Escape
sleep 1 # drawing frames, not just opened

kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
for i in $(seq 1 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && e2efail "still running 10 s after its display died"
status=0
wait "$game" || status=$?
game=""
[ "$status" -ne 0 ] || e2efail "ended with status 0 after losing its display"
grep -q "lost the connection to the display" "$work/log" || e2efail "ended with status $status and said nothing on standard error"
echo "lostdisplay: the game ended with status $status after ${i} tenths of a second"

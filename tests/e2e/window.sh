#!/usr/bin/env bash
# Real programs in a real window under a private Xvfb. First the test
# pattern: answer the full-screen question, read its pixels back from the X
# server, move the pointer, leave on Escape. Then the game itself: answer the
# question, see that its window shows a picture, leave on Escape. Every wait
# is bounded; Xvfb and the programs die with the script.
# Usage: window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2ename=window

# Compares "x,y r g b" lines with the window's pixels, 3 levels of slack.
checkpixels() {
  local points got bad=0 point r g b line gr gg gb pair d
  points="$(echo "$1" | awk 'NF { print $1 }')"
  got="$(python3 "$src/tests/e2e/xwdpixels.py" "$work/shot.xwd" $points)" || e2efail "cannot read the screen dump"
  while read -r point r g b; do
    [ -n "$point" ] || continue
    line="$(echo "$got" | awk -v p="$point" '{ if ($1 "," $2 == p) print $3, $4, $5 }')"
    read -r gr gg gb <<<"$line"
    for pair in "$r $gr" "$g $gg" "$b $gb"; do
      set -- $pair
      d=$(( $1 - $2 )); d=${d#-}
      if [ "$d" -gt 3 ]; then
        echo "window: pixel $point is $gr $gg $gb, expected $r $g $b" >&2
        bad=1
        break
      fi
    done
  done <<<"$1"
  [ "$bad" -eq 0 ] || e2efail "test pattern pixels differ"
}

e2esetup 800x600x24
needboxfont

launch "$build/tests/testpattern_window"
xdotool mousemove --window "$win" 500 200
sleep 1.5
xwd -silent -id "$win" -out "$work/shot.xwd"
# x,y  r g b  of the test pattern (see src/app/testpattern.h): background,
# grey ground, the five blend boxes, a tinted sprite's core and its masked
# corner, the pointer cross, the masked ring's core and corner over grey.
checkpixels "
630,470 0 0 48
25,65 128 128 128
70,110 200 100 0
194,110 200 100 0
318,110 164 114 64
442,110 228 178 128
566,110 100 50 0
80,260 255 255 48
66,246 0 0 48
500,200 255 255 48
580,260 255 255 0
566,246 128 128 128
"
leave
echo "window: test pattern checked"

launch "$build/vexidor"
# Loading takes a few hundred frames; then the first screen stays.
sleep 4
xwd -silent -id "$win" -out "$work/shot.xwd"
read -r lit total < <(python3 "$src/tests/e2e/xwdpixels.py" "$work/shot.xwd" --lit) || e2efail "cannot read the screen dump"
[ "$lit" -ge $(( total / 50 )) ] || e2efail "the game's window is nearly black ($lit of $total pixels lit)"
leave
echo "window: the game showed a picture and left on Escape"

# A termination signal ends the program even while the question is open.
"$build/tests/testpattern_window" >"$work/log" 2>&1 &
game=$!
waitwindow 240x >/dev/null || e2efail "no full-screen question"
kill -TERM "$game"
for i in $(seq 1 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && e2efail "still running 5 s after SIGTERM at the question"
game=""
echo "window: SIGTERM at the question ends the program"

#!/usr/bin/env bash
# The game on a desktop, under a private Xvfb with a window manager, at
# 1920 x 1080 and at 640 x 480: the window opens at the largest whole
# multiple of 640 x 480 that fits (1280 x 960, or 640 x 480); resized, the
# picture stays whole and centred between black bars; a click on the map
# editor button through the scaled picture opens the editor; Alt+Enter
# covers the screen with the picture letterboxed 4:3 and comes back; an
# option changed, the game left and started again shows it on the menu, in
# a window of the size it was left at. Every wait is bounded. Leaves
# build/e2e_desktop_*.png to look at (the picture as read back at
# 640 x 480, and the whole window at its size).
# Usage: desktop.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
[ -n "${DESKTOP_TRACE:-}" ] && set -x
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2ename=desktop
wm=""
desktopcleanup() {
  [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
  e2ecleanup
}

# X Y W H of the window's inside on the screen.
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
sizeis() { [ "$(geometry | awk '{ print $3 "x" $4 }')" = "$1" ]; }
fullscreen() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
notfullscreen() { ! fullscreen; }
# Reads the picture in the window now: sets bars, menu, lit, grid.
look() {
  xwd -root -silent >"$work/now.xwd"
  read -r _ bars _ menu _ lit _ grid < <(python3 "$src/tests/e2e/scaledwindow.py" "$work/now.xwd" $(geometry) "$@")
}
menuup() { look && [ "$bars" -eq 0 ] && [ "$menu" -gt 2000 ] && [ "$lit" -gt 20000 ] && [ "$grid" -gt 8000 ]; }
griddark() { look && [ "$grid" -lt 2000 ]; }
editorup() { griddark && griddark; }
# The screen point of picture pixel $1,$2.
point() { python3 "$src/tests/e2e/scaledwindow.py" --point $(geometry) "$1" "$2"; }
movepointer() { xdotool mousemove $(point "$1" "$2"); }
# The stars line's text as a mask of bright picture pixels.
starsline() {
  xwd -root -silent >"$work/line.xwd"
  python3 "$src/tests/e2e/scaledwindow.py" "$work/line.xwd" $(geometry) --mask 250,362,390,378
}
differ() { python3 -c 'import sys; a, b = sys.argv[1:]; print(sum(x != y for x, y in zip(a, b)))' "$1" "$2"; }
# $1 names the shot; "whole" as $2 keeps the window at its size too.
shot() {
  local whole=()
  [ "${2:-}" = whole ] && whole=(--window-png "$build/e2e_desktop_$1_window.png")
  xwd -root -silent >"$work/shot.xwd"
  python3 "$src/tests/e2e/scaledwindow.py" "$work/shot.xwd" $(geometry) --png "$build/e2e_desktop_$1.png" \
    "${whole[@]}" >/dev/null
}
startgame() {
  "$build/vexidor" --window >>"$work/log" 2>&1 &
  game=$!
  win="$(waitwindow "$1")" || e2efail "no $1 window"
  waitfor 1200 menuup || e2efail "the menu never showed in the $1 window (bars $bars menu $menu lit $lit grid $grid)"
}
quitgame() {
  local i status=0
  for i in $(seq 1 200); do
    kill -0 "$game" 2>/dev/null || break
    [ $((i % 10)) -eq 1 ] && { xdotool windowfocus "$win" key Escape 2>/dev/null || true; }
    sleep 0.1
  done
  wait "$game" || status=$?
  game=""
  [ "$status" -eq 0 ] || e2efail "exited with status $status"
}

# The window manager, with title bars, or ($1 = bare) without: a 640 x 480
# window and its title bar do not fit a 640 x 480 screen.
startwm() {
  local config=()
  if [ "$1" = bare ]; then
    printf '%s\n' '<?xml version="1.0"?>' '<openbox_config xmlns="http://openbox.org/3.4/rc">' \
      '<applications><application class="*"><decor>no</decor></application></applications>' \
      '</openbox_config>' >"$work/openbox.xml"
    config=(--config-file "$work/openbox.xml")
  fi
  openbox --sm-disable "${config[@]}" >/dev/null 2>&1 &
  wm=$!
}

# $1 screen, $2 the first window's size, $3 a size of another shape to
# resize to, $4 titled or bare windows, $5 the window's size for the settings
# round trip (the stars line must be read back at 1x or more: shrunk, "20"
# and "30" differ in a few pixels only)
scenario() {
  local screen="$1" first="$2" other="$3" name="${1%%x*}" before after again
  e2escratch
  trap desktopcleanup EXIT
  startxvfb "${screen}x24"
  startwm "$4"
  export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
  cd "$work"
  sleep 1

  startgame "$first"
  shot "${name}_start" whole
  echo "desktop $screen: opened at $first, the menu shows"

  xdotool windowsize "$win" ${other/x/ }
  waitfor 100 sizeis "$other" || e2efail "resizing to $other did not take ($(geometry))"
  waitfor 100 menuup || e2efail "no whole menu between black bars at $other (bars $bars grid $grid)"
  shot "${name}_resized"
  echo "desktop $screen: resized to $other, the picture is whole between black bars"

  movepointer 320 300
  xdotool mousedown 1
  waitfor 200 editorup || { xdotool mouseup 1; e2efail "the map editor button did not open the editor"; }
  xdotool mouseup 1
  xdotool windowfocus "$win" key r
  waitfor 300 menuup || e2efail "R in the editor did not come back to the menu"
  echo "desktop $screen: the editor button, clicked through the scaled picture, opened the editor"

  xdotool windowfocus "$win" key alt+Return
  waitfor 100 fullscreen || e2efail "Alt+Enter did not go full screen"
  waitfor 100 sizeis "$screen" || e2efail "full screen does not cover the $screen screen ($(geometry))"
  waitfor 100 menuup || e2efail "no whole menu, letterboxed, in full screen"
  shot "${name}_full" whole
  xdotool windowfocus "$win" key alt+Return
  waitfor 100 notfullscreen || e2efail "a second Alt+Enter stayed full screen"
  waitfor 100 sizeis "$other" || e2efail "back from full screen at $(geometry), not $other"
  echo "desktop $screen: Alt+Enter covered the screen, letterboxed 4:3, and came back"

  if [ "$5" != "$other" ]; then
    xdotool windowsize "$win" ${5/x/ }
    waitfor 100 sizeis "$5" || e2efail "resizing to $5 did not take ($(geometry))"
    waitfor 100 menuup || e2efail "no whole menu at $5"
  fi
  movepointer 600 200
  sleep 0.5
  before="$(starsline)"
  starschanged() { [ "$(differ "$before" "$(starsline)")" -gt 10 ]; }
  # The game writes the file at the click: that says the click took. A loaded
  # machine may not take it within 5 s: click again, at most twice.
  for try in 1 2 3; do
    movepointer 320 370
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    movepointer 600 200
    waitfor 50 grep -q "^stars = 30$" "$XDG_CONFIG_HOME/vexidor/settings" && break
  done
  grep -q "^stars = 30$" "$XDG_CONFIG_HOME/vexidor/settings" ||
    e2efail "a click on the stars line did not make it 30 (settings: $(grep -s '^stars' "$XDG_CONFIG_HOME/vexidor/settings" || echo none))"
  waitfor 50 starschanged || e2efail "the stars line reads as before the click"
  after="$(starsline)"
  quitgame
  grep -q "^stars = 30$" "$XDG_CONFIG_HOME/vexidor/settings" || e2efail "stars = 30 not in the settings file"
  grep -q "^window = $5$" "$XDG_CONFIG_HOME/vexidor/settings" || e2efail "window = $5 not in the settings file"

  startgame "$5"
  movepointer 600 200
  sleep 0.5
  again="$(starsline)"
  [ "$(differ "$again" "$after")" -lt "$(differ "$again" "$before")" ] ||
    e2efail "after a restart the stars line reads as before the change"
  quitgame
  echo "desktop $screen: stars 30 and the $5 window came back after a restart"
  desktopdone
}

desktopdone() {
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  wm=""
  cd /
  e2ecleanup
  trap - EXIT
}

scenario 1920x1080 1280x960 1000x600 titled 1000x600
scenario 640x480 640x480 600x300 bare 640x480

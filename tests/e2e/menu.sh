#!/usr/bin/env bash
# The real game's main menu and map editor in a private Xvfb, driven with
# xdotool. In a window: each option line changes its own text when clicked
# (stars come back to 20 after eleven clicks, motion blur after two); the
# editor button opens the editor, four clicked tiles show blocks, F5 and the
# save button write the map file, which holds those four blocks; R returns
# to the menu and Escape ends with status 0. In full screen: the gfx quality
# line shows, and a click switches the mode and a second one switches back
# with the game still drawing. Every wait is for something on the screen or
# in the folder, bounded in tries. Leaves build/e2e_options.png,
# build/e2e_editor.png and build/e2e_options_fullscreen.png to look at.
# Usage: menu.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2ename=menu
e2esetup 640x480x24
needboxfont

# The last screen looked at stays in build/ when the script ends.
menucleanup() {
  [ -f "$work/now.xwd" ] && python3 "$src/tests/e2e/startup_shot.py" "$work/now.xwd" "$build/e2e_menu_last.png" >/dev/null 2>&1
  e2ecleanup
}
trap menucleanup EXIT

dump() { xwd -root -silent >"$work/$1.xwd"; }
# Changed pixels between two dumps in the given rectangles.
diffs() {
  local a="$1" b="$2"
  shift 2
  python3 "$src/tests/e2e/screendiff.py" "$work/$a.xwd" "$work/$b.xwd" "$@"
}
# Whether every count in $1 is at most $2, or at least $2.
allbelow() {
  local n
  for n in $1; do [ "$n" -le "$2" ] || return 1; done
}
allabove() {
  local n
  for n in $1; do [ "$n" -ge "$2" ] || return 1; done
}

# ---- in a window
launch "$build/vexidor" Escape
waitfor 900 menushows || e2efail "the main menu never showed"
python3 "$src/tests/e2e/menuoptions.py" window "$work/first.xwd" "$build/e2e_options.png" || e2efail "options in a window"

# The editor button, held until the menu's grid is gone from two dumps in
# a row (not one frame between screens).
griddark() { dump now && [ "$(python3 "$src/tests/e2e/screendiff.py" "$work/now.xwd" --lit 100,290,540,340)" -lt 2000 ]; }
editorshows() { griddark && griddark; }
entereditor() {
  xdotool mousemove 320 300 mousedown 1
  waitfor 100 editorshows || { xdotool mouseup 1; e2efail "the editor did not open"; }
  xdotool mouseup 1
}
# Tiles (3,2), (8,2), (13,2) and (13,10) of the 200 x 200 field the editor
# starts with, apart on the minimap too, and a box inside each.
tiles=(105,75 255,75 405,75 405,315)
boxes=()
for t in "${tiles[@]}"; do
  IFS=, read -r x y <<<"$t"
  boxes+=("$((x - 12)),$((y - 12)),$((x + 12)),$((y + 12))")
done
fieldstill() {
  dump prev
  dump field
  allbelow "$(diffs prev field "${boxes[@]}")" 5
}
# The game's white arrow at the point $1,$2.
pointerat() {
  dump now && [ "$(python3 "$src/tests/e2e/screendiff.py" "$work/now.xwd" --white \
    "$(($1 - 2)),$(($2 - 2)),$(($1 + 8)),$(($2 + 12))")" -ge 8 ]
}
# The block on the pointer (a preview) shows in box $1 of the last dump.
preview() { [ "$(diffs field now "$1")" -ge 150 ]; }
# The editor draws in a colour of its own choosing, which may be too dark
# to see (32, 32, 32): then leave and enter again for another.
for attempt in 1 2 3 4 5; do
  entereditor
  xdotool mousemove 500 200
  waitfor 100 fieldstill || e2efail "the editor's field never stood still"
  xdotool mousemove 105 75
  waitfor 100 pointerat 105 75 || e2efail "the pointer never showed at 105,75"
  preview "${boxes[0]}" && break
  xdotool mousemove 500 200 key r
  waitfor 100 menushows || e2efail "R did not return to the menu"
done
preview "${boxes[0]}" || e2efail "no preview block on the pointer in five editor visits"
# Each tile: the pointer there with the block preview, a click, and the
# minimap, redrawn every 200 ms, shows the new block before the pointer
# moves on (else the click could be taken where it went next).
minimap=0,380,100,480
plotted() { dump now && [ "$(diffs before now "$minimap")" -ge 2 ]; }
for k in "${!tiles[@]}"; do
  IFS=, read -r x y <<<"${tiles[$k]}"
  xdotool mousemove "$x" "$y"
  waitfor 100 pointerat "$x" "$y" || e2efail "the pointer never showed at $x,$y"
  preview "${boxes[$k]}" || e2efail "no preview block at $x,$y"
  cp "$work/now.xwd" "$work/before.xwd"
  xdotool click 1
  waitfor 100 plotted || e2efail "the click at $x,$y placed nothing on the minimap"
done
xdotool mousemove 500 200
alldrawn() { dump now && allabove "$(diffs field now "${boxes[@]}")" 150; }
waitfor 100 alldrawn || e2efail "the four blocks do not all show"
python3 "$src/tests/e2e/startup_shot.py" "$work/now.xwd" "$build/e2e_editor.png" >/dev/null

# F5 shows the panel; its save button, held, writes the map under the name
# in the box ("newmapp").
panelshows() { dump now && [ "$(diffs field now 245,8,315,32)" -ge 200 ]; }
xdotool key F5
waitfor 100 panelshows || e2efail "F5 did not show the panel"
saved() { [ -s "$work/newmapp.vxmap" ]; }
xdotool mousemove 280 20 mousedown 1
waitfor 100 saved || { xdotool mouseup 1; e2efail "the save button wrote no map"; }
xdotool mouseup 1
python3 - "$work/newmapp.vxmap" "${tiles[@]}" <<'EOF' || e2efail "the saved map is not what was drawn"
import struct, sys
data = open(sys.argv[1], "rb").read()
v = struct.unpack("<%di" % (len(data) // 4), data[: len(data) // 4 * 4])
w, h, players, at = v[0], v[1], v[2], 3
spawns = v[at]; at += 1 + 2 * spawns
mines = v[at]; at += 1 + 2 * mines
nblocks = v[at]; at += 1
blocks = [v[at + 6 * i: at + 6 * i + 6] for i in range(nblocks)]
want = sorted(tuple(int(c) for c in t.split(",")) for t in sys.argv[2:])
got = sorted((b[0], b[1]) for b in blocks if b[0] or b[1])
print("map %d x %d, %d places, %d mines, blocks at %s" % (w, h, players, mines, got))
ok = (w, h, players, mines) == (200, 200, 0, 0) and got == want and all(b[2] == 0 for b in blocks)
sys.exit(0 if ok else 1)
EOF

panelgone() { dump now && [ "$(diffs field now 245,8,315,32)" -lt 50 ]; }
xdotool mousemove 500 200 key F5
waitfor 100 panelgone || e2efail "F5 did not hide the panel"
xdotool key r
waitfor 100 menushows || e2efail "R did not return to the menu"
leave
echo "menu: options, editor drawing and saving checked in a window"

# ---- full screen: the question answered yes
launch "$build/vexidor" Return
waitfor 900 menushows || e2efail "the main menu never showed in full screen"
python3 "$src/tests/e2e/menuoptions.py" full "$work/first.xwd" "$build/e2e_options_fullscreen.png" ||
  e2efail "gfx quality in full screen"
grep -q "full-screen mode" "$work/log" && e2efail "the screen refused the other depth"
menushows || e2efail "the menu is gone after switching the mode twice"
leave
echo "menu: the gfx quality switched and back in full screen"

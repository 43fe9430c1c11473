#!/usr/bin/env bash
# The real game in a private Xvfb, from the main menu into a match against a
# computer: menu "start" -> host/join screen "host game" -> lobby: F opens
# the map chooser, the first map is clicked twice (loaded), F closes it, a
# computer is added, "start" -> the match, where F11 takes a screenshot that
# must show the map (not a blank screen). F7 leaves the match, Escape the
# game. Leaves build/e2e_multiplayer.png to look at.
# Usage: multiplayer.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2escratch
startxvfb 640x480x24
needboxfont
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
# no server list is asked for here; keep any request on loopback
export VEXIDOR_SERVERLIST=127.0.0.1:9

waitfor() {
  local tries="$1"; shift
  local i
  for i in $(seq 1 "$tries"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    kill -0 "$game" 2>/dev/null || { echo "the game ended early"; cat "$work/log"; return 1; }
    sleep 0.1
  done
  return 1
}

cd "$work"
"$build/vexidor" >"$work/log" 2>&1 &
game=$!
questionbox() { xwininfo -root -tree | awk '/"Vexidor": \(\)/ {print $1; exit}' | grep .; }
waitfor 300 questionbox || { echo "no full-screen question"; exit 1; }
xdotool windowfocus --sync "$(questionbox)" key Escape
waitfor 300 xdotool search --class vexidor || { echo "no game window"; exit 1; }
win="$(xdotool search --class vexidor | head -n1)"
xdotool windowfocus --sync "$win"

# The game polls the mouse once a frame: hold each press over a few frames.
click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}
press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.4
}

# A look at the screen, kept in the build folder when a step goes wrong.
shot() {
  xwd -root -silent >"$work/shot.xwd" && python3 "$src/tests/e2e/startup_shot.py" "$work/shot.xwd" "$build/e2e_multiplayer_$1.png" >/dev/null || true
}

# Loading ends in the main menu; its maps are written to the working folder.
waitfor 900 ls "$work"/crossroads.vxmap || { echo "no maps installed"; exit 1; }
sleep 2
shot menu
click 320 250   # start: the host/join screen
sleep 1
shot hostjoin
click 320 200   # host game: the lobby
sleep 1
shot lobby
press f         # the map chooser
sleep 0.5
click 300 10    # crossroads: marked
click 300 10    # loaded
shot chooser
press f
sleep 0.5
click 500 100   # a computer
shot ready
click 320 90    # start
sleep 4
shot match
ls "$work"/screenshot*.png >/dev/null 2>&1 && { echo "a screenshot before the match?"; exit 1; }
press F11
shotfile() { ls "$work"/screenshot*.png 2>/dev/null | head -n1 | grep .; }
waitfor 100 shotfile || { echo "no match screenshot (did the match start?)"; cat "$work/log"; exit 1; }
cp "$(shotfile)" "$build/e2e_multiplayer.png"
python3 - "$(shotfile)" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, w, h, ctype = 8, b"", 0, 0, 2
while pos + 8 <= len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
bpp = 4 if ctype == 6 else 3
stride = w * bpp
rows, prev = [], bytearray(stride)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
lit = sum(1 for r in rows for x in range(w) if max(r[x * bpp:x * bpp + 3]) > 40)
mini = sum(1 for y in range(380, 480) for x in range(0, 100) if max(rows[y][x * bpp:x * bpp + 3]) > 10)
print("lit pixels %d, minimap pixels %d" % (lit, mini))
sys.exit(0 if lit > 5000 and mini > 1000 else 1)
PY
press F7        # the match ends: back to the menu
sleep 1
xdotool key --window "$win" Escape
for i in $(seq 1 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then echo "Escape did not end the game"; exit 1; fi
game=""
echo "multiplayer e2e passed"

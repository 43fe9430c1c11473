#!/usr/bin/env python3
"""Clicks the main menu's option lines of the game on $DISPLAY with xdotool
and checks, from screen dumps, that each click changes its own line's text
and no other. Every wait is for the screen, bounded in tries.
  menuoptions.py window FIRST.xwd SHOT.png
    motion blur off and stars 30 (SHOT.png shows them), stars back to 20
    after ten more clicks, motion blur back on, compression changed; the gfx
    line, absent in a window, stays so. The first settled dump goes to
    FIRST.xwd.
  menuoptions.py full FIRST.xwd SHOT.png
    a gfx quality line where FIRST.xwd (a window) had none; a click
    switches it (SHOT.png), a second one brings the first text back."""
import subprocess
import sys
import time

from screendiff import pixels
from startup_shot import save_png
from xwdpixels import parse

# The text of each option line (1..4), inside its 20-pixel band.
BANDS = [(240, 344 + 20 * i, 400, 357 + 20 * i) for i in range(4)]
AWAY = (600, 200)
TRIES = 100  # dumps per wait


def fail(text):
    sys.exit("menuoptions: " + text)


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=20)


class Dump:
    """The whole screen now, or a dump read from a file."""

    def __init__(self, path=None):
        if path:
            self.raw = open(path, "rb").read()
        else:
            self.raw = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True,
                                      timeout=20).stdout
        self.parsed = parse(self.raw)

    def band(self, i):
        return pixels(self.parsed, *BANDS[i - 1])


def changed(a, b, i):
    """Pixels of band i that differ by more than 32 in a channel."""
    return sum(1 for p, q in zip(a.band(i), b.band(i)) if max(abs(x - y) for x, y in zip(p, q)) > 32)


def counts(a, b):
    return [changed(a, b, i) for i in range(1, 5)]


def settled():
    """A dump once two in a row show the option lines alike."""
    prev = Dump()
    for _ in range(TRIES):
        now = Dump()
        if max(counts(prev, now)) <= 4:
            return now
        prev = now
        time.sleep(0.05)
    fail("the option lines never stood still")


def waitfor(what, test):
    for _ in range(TRIES):
        if test(Dump()):
            return
        time.sleep(0.05)
    fail(what)


def away():
    """The pointer off the option lines, once the game draws it there (its
    arrow's white outline), and a settled dump."""
    x, y = AWAY
    xdotool("mousemove", x, y)
    bright = lambda d: sum(1 for p in pixels(d.parsed, x - 2, y - 2, x + 8, y + 12) if sum(p) > 600)
    waitfor("the pointer never showed at %d,%d" % AWAY, lambda d: bright(d) >= 8)
    return settled()


def clickoption(line, before):
    """Clicks option line `line` of the menu dumped in `before` (pointer
    away); checks that its band changed and no other. The button is held
    until the text changes: a click is seen only while held across a frame,
    and the pointer on a line brightens it already, so the line is
    compared with a dump taken while hovering."""
    xdotool("mousemove", 320, 346 + 20 * (line - 1))
    waitfor("the pointer never reached option line %d" % line, lambda d: changed(before, d, line) >= 6)
    hover = settled()
    xdotool("mousedown", 1)
    try:
        waitfor("option line %d did not change when clicked" % line, lambda d: changed(hover, d, line) >= 12)
    finally:
        xdotool("mouseup", 1)
    after = away()
    c = counts(before, after)
    if c[line - 1] < 12:
        fail("option line %d is as before %s" % (line, c))
    for i in range(1, 5):
        if i != line and c[i - 1] > 4:
            fail("line %d changed with line %d %s" % (i, line, c))
    return after


def same(a, b, line):
    return changed(a, b, line) <= 4


def shot(dump, path):
    data = dump.parsed
    w, h = data[2], data[3]
    rows = [pixels(data, 0, y, w, y + 1) for y in range(h)]
    save_png(path, w, h, rows)


def window(firstpath, pngpath):
    first = away()
    with open(firstpath, "wb") as f:
        f.write(first.raw)
    now = clickoption(4, first)  # motion blur: off
    now = clickoption(2, now)  # stars: 30
    shot(now, pngpath)
    for _ in range(10):  # 40 ... 100, 0, 10, 20
        now = clickoption(2, now)
    if not same(first, now, 2):
        fail("stars did not come back to 20 after eleven clicks")
    now = clickoption(4, now)
    if not same(first, now, 4):
        fail("motion blur did not come back on")
    now = clickoption(1, now)  # compression: 3
    if not same(first, now, 3):
        fail("a gfx quality line showed in a window")


def full(firstpath, pngpath):
    windowed = Dump(firstpath)
    start = away()
    if changed(windowed, start, 3) < 50:
        fail("no gfx quality line in full screen")
    now = clickoption(3, start)
    shot(now, pngpath)
    now = clickoption(3, now)
    if not same(start, now, 3):
        fail("the gfx quality line did not come back")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("window", "full"):
        sys.exit(__doc__)
    (window if sys.argv[1] == "window" else full)(sys.argv[2], sys.argv[3])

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
# The title's ring breathes: it changes every frame.
RING = (260, 20, 380, 140)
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

    def area(self, box):
        return pixels(self.parsed, *box)


def differ(a, b):
    """Pixels that differ by more than 32 in a colour channel (less is the
    shimmer of a frame's blending)."""
    return sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 32)


def frames(n):
    """Returns once the screen has changed n times after this call: the
    game has then run a whole frame that began after it (the first change
    may come from a frame that was under way)."""
    last = Dump().area(RING)
    for _ in range(n):
        for _ in range(TRIES):
            now = Dump().area(RING)
            if differ(last, now) > 0:
                last = now
                break
            time.sleep(0.02)
        else:
            fail("the menu stopped drawing")


class Lines:
    """The option lines without the stars: per pixel, the middle of three
    dumps 0.25 s apart: a drifting star, 4 pixels wide, is in one of them at
    most unless it drifts slower than a pixel in four frames."""

    def __init__(self, path=None):
        if path:
            dumps = [Dump(path)] * 3
        else:
            dumps = []
            for k in range(3):
                if k:
                    time.sleep(0.25)
                dumps.append(Dump())
        self.dump = dumps[1]
        self.bands = []
        for box in BANDS:
            areas = [d.area(box) for d in dumps]
            self.bands.append([tuple(sorted(c)[1] for c in zip(*ps)) for ps in zip(*areas)])

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.dump.raw)


def changed(a, b, line):
    return differ(a.bands[line - 1], b.bands[line - 1])


def counts(a, b):
    return [changed(a, b, i) for i in range(1, 5)]


def away():
    """The pointer off the option lines, and the lines as they show then."""
    xdotool("mousemove", *AWAY)
    frames(2)
    return Lines()


def clickoption(line, before):
    """Clicks option line `line` of the menu seen in `before` (pointer
    away); checks that its text changed and no other line's. The button is
    held over two frames: a click is seen only while held at a frame."""
    xdotool("mousemove", 320, 350 + 20 * (line - 1))
    frames(2)
    xdotool("mousedown", 1)
    try:
        frames(2)
    finally:
        xdotool("mouseup", 1)
    after = away()
    c = counts(before, after)
    if c[line - 1] < 8:
        fail("option line %d is as before %s" % (line, c))
    for i in range(1, 5):
        if i != line and c[i - 1] > 4:
            fail("line %d changed with line %d %s" % (i, line, c))
    return after


def same(a, b, line):
    return changed(a, b, line) <= 4


def shot(lines, path):
    data = lines.dump.parsed
    w, h = data[2], data[3]
    rows = [pixels(data, 0, y, w, y + 1) for y in range(h)]
    save_png(path, w, h, rows)


def window(firstpath, pngpath):
    first = away()
    first.save(firstpath)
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
    windowed = Lines(firstpath)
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

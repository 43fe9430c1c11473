#!/usr/bin/env python3
"""Looks at the game's scaled picture in a screen dump (xwd) of the root
window: given the window's client area on the screen, finds where the
640 x 480 picture sits in it (scaled, aspect kept, centred, black bars) and
reads the picture back at its own size, one screen pixel per picture pixel.
  scaledwindow.py DUMP X Y W H [--png OUT] [--window-png OUT] [--mask x0,y0,x1,y1]
  scaledwindow.py --point X Y W H px py     the screen point of picture pixel px,py
Prints 'bars B menu M lit L grid G': lit pixels on the bars (sampled), the
main menu's purple/cyan background and lit pixels of the picture (as
startup_shot.py counts them at 640 x 480), and lit pixels of the menu's grid
below the buttons. --mask prints instead a string of 0/1, one per picture
pixel of the box, 1 where it is at least half as bright as the brightest
(text, whatever its colour)."""
import sys

from startup_shot import save_png
from xwdpixels import channel, load

PW, PH = 640, 480


def fit(w, h):
    """The picture's rectangle in a w x h area, as the game computes it."""
    if w * PH <= h * PW:
        pw, ph = w, w * PH // PW
    else:
        pw, ph = h * PW // PH, h
    return (w - pw) // 2, (h - ph) // 2, max(pw, 1), max(ph, 1)


class Screen:
    def __init__(self, path):
        self.data, self.start, self.width, self.height, order, bpp, self.stride, self.masks = load(path)
        self.size = bpp // 8
        self.end = "little" if order == 0 else "big"
        # Xvfb's usual 32-bit BGRX: bytes read straight, the dump is big
        self.fast = bpp == 32 and order == 0 and self.masks == (0xFF0000, 0xFF00, 0xFF)

    def rgb(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return 0, 0, 0  # a window manager may push an edge off the screen
        at = self.start + y * self.stride + x * self.size
        if self.fast:
            d = self.data
            return d[at + 2], d[at + 1], d[at]
        value = int.from_bytes(self.data[at:at + self.size], self.end)
        return tuple(channel(value, m) for m in self.masks)


def picture(screen, X, Y, W, H):
    x0, y0, pw, ph = fit(W, H)
    rows = []
    for py in range(PH):
        sy = Y + y0 + (2 * py + 1) * ph // (2 * PH)
        rows.append([screen.rgb(X + x0 + (2 * px + 1) * pw // (2 * PW), sy) for px in range(PW)])
    return rows


def barslit(screen, X, Y, W, H):
    x0, y0, pw, ph = fit(W, H)
    lit = 0
    for y in range(Y, Y + H, 4):
        for x in range(X, X + W, 4):
            inside = X + x0 <= x < X + x0 + pw and Y + y0 <= y < Y + y0 + ph
            if not inside and sum(screen.rgb(x, y)) > 30:
                lit += 1
    return lit


def main():
    args = sys.argv[1:]
    if len(args) == 7 and args[0] == "--point":
        X, Y, W, H, px, py = (int(v) for v in args[1:])
        x0, y0, pw, ph = fit(W, H)
        print(X + x0 + (2 * px + 1) * pw // (2 * PW), Y + y0 + (2 * py + 1) * ph // (2 * PH))
        return
    if len(args) < 5:
        sys.exit(__doc__)
    screen = Screen(args[0])
    X, Y, W, H = (int(v) for v in args[1:5])
    if X >= screen.width or Y >= screen.height or X + W <= 0 or Y + H <= 0:
        sys.exit("scaledwindow: window %dx%d+%d+%d off the %dx%d screen" % (W, H, X, Y, screen.width, screen.height))
    rows = picture(screen, X, Y, W, H)
    opts = dict(zip(args[5::2], args[6::2]))
    if "--png" in opts:
        save_png(opts["--png"], PW, PH, rows)
    if "--window-png" in opts:
        save_png(opts["--window-png"], W, H, [[screen.rgb(x, y) for x in range(X, X + W)] for y in range(Y, Y + H)])
    if "--mask" in opts:
        bx0, by0, bx1, by1 = (int(v) for v in opts["--mask"].split(","))
        box = [max(rows[y][x]) for y in range(by0, by1) for x in range(bx0, bx1)]
        top = max(box + [1])
        print("".join("1" if v * 2 >= top else "0" for v in box))
        return
    menu = sum(1 for r in rows for (R, G, B) in r if B > 80 and R > 40 and G < 120)
    lit = sum(1 for r in rows for p in r if sum(p) > 30)
    grid = sum(1 for y in range(290, 340) for x in range(100, 540) if sum(rows[y][x]) > 90)
    print("bars", barslit(screen, X, Y, W, H), "menu", menu, "lit", lit, "grid", grid)


if __name__ == "__main__":
    main()

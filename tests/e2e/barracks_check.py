"""Checks the screenshot of barracks_window: the barracks' green (the user's
colour 0, 255, 0) fills the square around its screen position, and the
field far above it shows far less of it (the corner lights sweep out).
Usage: barracks_check.py SHOT.png X Y"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from minimap_check import read_png  # noqa: E402


def green(p):
    return p[1] >= 100 and p[0] <= 60 and p[2] <= 60


def main():
    w, h, px = read_png(sys.argv[1])
    x, y = int(sys.argv[2]), int(sys.argv[3])
    if (w, h) != (640, 480) or not (50 <= x < 590 and 50 <= y < 430):
        raise SystemExit("screenshot %dx%d, barracks at %d,%d" % (w, h, x, y))
    near = sum(green(px(i, j)) for i in range(x - 30, x + 30) for j in range(y - 30, y + 30))
    far = sum(green(px(i, j)) for i in range(x - 30, x + 30)
              for j in range(0, 40) if j < y - 120)
    if near < 150 or far * 10 > near:
        raise SystemExit("barracks green: %d pixels near it, %d far away" % (near, far))
    print("barracks at %d,%d: %d green pixels" % (x, y, near))


if __name__ == "__main__":
    main()

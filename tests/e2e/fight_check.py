"""Checks that a 640x480 screenshot of the fight shows units in the user's
yellow and the computer's blue, and white muzzle flashes, sparks or
explosions among them."""
import sys

from minimap_check import read_png


def main():
    w, h, px = read_png(sys.argv[1])
    if (w, h) != (640, 480):
        raise SystemExit("screenshot is %dx%d" % (w, h))
    yellow = blue = white = 0
    for y in range(60, 380):
        for x in range(110, 560):  # left of the unit panel
            r, g, b = px(x, y)
            if r >= 120 and g >= 80 and b <= 60 and r > b + 80:
                yellow += 1
            elif b >= 120 and r <= 60 and b > r + 80:
                blue += 1
            elif r >= 200 and g >= 200 and b >= 200:
                white += 1
    print("yellow %d blue %d white %d" % (yellow, blue, white))
    if yellow < 150 or blue < 150:
        raise SystemExit("units of both colours missing")
    if white < 40:
        raise SystemExit("no flash, spark or explosion")
    print("fight ok")


if __name__ == "__main__":
    main()

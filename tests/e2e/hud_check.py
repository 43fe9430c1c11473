"""Checks the two interface screenshots of hud_window: the first shows the
read-out (money in olive, energy in teal) and the barracks panel with its
current type in blue; the second shows the build bar in the player's orange
and no read-out.
Usage: hud_check.py PANEL.png BAR.png"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from minimap_check import read_png  # noqa: E402


def count(px, xs, ys, test):
    return sum(1 for x in xs for y in ys if test(px(x, y)))


def olive(p):
    return 90 <= p[0] <= 140 and abs(p[0] - p[1]) <= 10 and p[2] <= 20


def teal(p):
    return 90 <= p[1] <= 140 and abs(p[1] - p[2]) <= 10 and p[0] <= 20


def blue(p):
    return p[2] >= 150 and p[0] <= 40


def orange(p):
    return p[0] >= 90 and p[0] > p[1] + 15 and p[1] > p[2] + 30


def lit(p):
    return sum(p) > 60


def need(what, n, least):
    if n < least:
        raise SystemExit("%s: %d pixels, wanted at least %d" % (what, n, least))


def main():
    _, _, panel = read_png(sys.argv[1])
    _, _, bar = read_png(sys.argv[2])
    readout = range(250, 391)
    need("money read-out", count(panel, readout, range(8, 22), olive), 10)
    need("energy read-out", count(panel, readout, range(18, 32), teal), 10)
    need("barracks panel", count(panel, range(160, 481), range(395, 466), lit), 200)
    need("current unit type", count(panel, range(165, 236), range(395, 466), blue), 20)
    need("build bar", count(bar, range(100, 541), range(15, 66), orange), 500)
    # the bar is tinted without blue, so teal can only be the read-out
    hidden = count(bar, readout, range(8, 32), teal)
    if hidden > 3:
        raise SystemExit("read-out still shown under the bar: %d pixels" % hidden)
    print("interface ok")


if __name__ == "__main__":
    main()

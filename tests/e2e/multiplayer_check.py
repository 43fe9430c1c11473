"""Answers one question about the screen for multiplayer.sh (exit status 0 for
yes); SHOT is an xwd dump of the X screen or the game's own PNG screenshot.
  SHOT menu            the main menu (its cyan and magenta floor grid)
  SHOT hostjoin        the host/join screen ("host game" in yellow)
  SHOT lobby           the lobby ("spectate" in red)
  SHOT chooser         the map chooser ("press f to exit" in its corner)
  SHOT mapchosen       the lobby, its header naming a map, not "you must choose..."
  SHOT rows N          at least N lobby rows show their colour bar
  SHOT teamsdiffer     the team numbers of the first two rows are different
  SHOT colour          prints the first row's colour (the user's) as R G B when
                       it can be told apart in the match: bright, saturated,
                       unlike the map's purples and the second row's colour
  SHOT match           the match (the money read-out at the top)
  SHOT base R G B [N]  the match with more than N (1500) pixels of colour
                       R G B in view: the user's buildings (the match starts
                       with the view on the user's base)
  SHOT minimap R G B   the match with dots of colour R G B on the minimap
                       (another machine's buildings, seen through replicas)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_shot import read_xwd  # noqa: E402
from minimap_check import read_png  # noqa: E402

ROWY = [170, 200, 230]  # centres of the first lobby rows
# the magenta crystals and the purple ground marks of the shipped maps
MAPCOLOURS = [(213, 33, 168), (132, 62, 132)]


def load(path):
    if path.endswith(".png"):
        w, h, px = read_png(path)
        return [[px(x, y)[:3] for x in range(w)] for y in range(h)]
    return read_xwd(path)[2]


def count(rows, xs, ys, test):
    return sum(1 for y in ys for x in xs if test(rows[y][x]))


def chroma(p):
    s = float(sum(p)) or 1.0
    return (p[0] / s, p[1] / s, p[2] / s)


def near(a, b, d):
    ca, cb = chroma(a), chroma(b)
    return max(abs(ca[i] - cb[i]) for i in range(3)) <= d


def yellow(p):
    return p[0] >= 180 and p[1] >= 130 and p[2] <= 110


def red(p):
    return p[0] >= 180 and p[1] <= 90 and p[2] <= 90


def olive(p):
    return 90 <= p[0] <= 140 and abs(p[0] - p[1]) <= 10 and p[2] <= 20


def headerwidth(rows):
    """Width of the widest run of letters in the lobby's header band. The
    letters take the user's colour, so a column counts as inked by its sharp
    steps from the column before; a run allows the gaps between words, a
    star in the background is a narrow run of its own."""
    inked = []
    for x in range(81, 560):
        steps = sum(1 for y in range(12, 30) if sum(abs(a - b) for a, b in zip(rows[y][x], rows[y][x - 1])) > 40)
        if steps >= 2:
            inked.append(x)
    widest, start = 0, None
    for i, x in enumerate(inked):
        if start is None or x - inked[i - 1] > 12:
            start = x
        widest = max(widest, x - start)
    return widest


def barpixels(rows, y):
    return sorted((p for p in rows[y][390:550] if sum(p) > 120), key=sum)


def digitmask(rows, cy):
    # the lit shape of a row's team number, at half its brightest
    pts = [(x, y) for y in range(cy - 13, cy + 13) for x in range(300, 341)]
    top = max(sum(rows[y][x]) for x, y in pts) or 1
    return set((x, y - cy) for x, y in pts if sum(rows[y][x]) >= 0.5 * top)


def answer(rows, question, args):
    if question == "menu":
        floor = range(110, 630), range(390, 470)
        cyan = count(rows, *floor, lambda p: p[2] >= 180 and p[1] >= 150 and p[0] <= 120)
        magenta = count(rows, *floor, lambda p: p[0] >= 180 and p[2] >= 180 and p[1] <= 120)
        print("floor grid %d cyan %d magenta" % (cyan, magenta))
        return cyan > 300 and magenta > 300
    if question == "hostjoin":
        n = count(rows, range(220, 420), range(182, 218), yellow)
        print("host game %d" % n)
        return n > 100
    if question == "lobby":
        n = count(rows, range(92, 188), range(86, 114), red)
        print("spectate %d" % n)
        return n > 300
    if question == "chooser":
        n = count(rows, range(480, 640), range(460, 480), yellow)
        print("press f to exit %d" % n)
        return n > 60
    if question == "mapchosen":
        # "you must choose a map first" is about 190 pixels wide, a map's
        # name far less
        width = headerwidth(rows)
        print("header %d pixels wide" % width)
        return answer(rows, "lobby", []) and 20 <= width < 150
    if question == "rows":
        shown = sum(1 for y in ROWY if len(barpixels(rows, y)) > 100)
        print("rows %d" % shown)
        return shown >= int(args[0])
    if question == "teamsdiffer":
        a, b = digitmask(rows, ROWY[0]), digitmask(rows, ROWY[1])
        same = len(a & b) / float(len(a | b) or 1)
        print("team numbers overlap %.2f" % same)
        return bool(a) and bool(b) and same < 0.75
    if question == "colour":
        mine, other = barpixels(rows, ROWY[0]), barpixels(rows, ROWY[1])
        if not mine or not other:
            print("bars: %d and %d pixels lit" % (len(mine), len(other)))
            return False
        c = mine[len(mine) // 2]
        print("%d %d %d" % c)
        unlike = [other[len(other) // 2]] + MAPCOLOURS
        return max(c) >= 150 and max(c) - min(c) >= 70 and not any(near(c, u, 0.1) for u in unlike)
    if question == "match":
        n = count(rows, range(250, 391), range(8, 22), olive)
        print("read-out %d" % n)
        return n >= 10
    if question == "base":
        ours = tuple(int(a) for a in args[:3])
        readout = count(rows, range(250, 391), range(8, 22), olive)
        # the field, without the build bar and the minimap
        n = count(rows, range(0, 560), range(30, 375), lambda p: max(p) >= 90 and near(p, ours, 0.05))
        print("read-out %d, our colour %d" % (readout, n))
        return readout >= 10 and n > (int(args[3]) if len(args) > 3 else 1500)
    if question == "minimap":
        theirs = tuple(int(a) for a in args[:3])
        readout = count(rows, range(250, 391), range(8, 22), olive)
        n = count(rows, range(2, 99), range(382, 478), lambda p: max(p) >= 90 and near(p, theirs, 0.05))
        print("read-out %d, their colour on the minimap %d" % (readout, n))
        return readout >= 10 and n >= 4
    raise SystemExit("unknown question " + question)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    sys.exit(0 if answer(load(sys.argv[1]), sys.argv[2], sys.argv[3:]) else 1)

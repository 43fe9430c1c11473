"""Counts the pixels of the replay bar's colours (its pale blue text and its
blue progress line) in the strip at the bottom right of an xwd dump; the
loading screen and the match light that strip in other colours.
usage: replaybar_check.py SHOT.xwd"""
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from xwdpixels import channel, load  # noqa: E402


def main():
    data, start, width, height, order, bpp, stride, masks = load(sys.argv[1])
    size = bpp // 8
    bar = 0
    for y in range(458, min(478, height)):
        for x in range(108, min(630, width)):
            at = start + y * stride + x * size
            v = int.from_bytes(data[at:at + size], "little" if order == 0 else "big")
            r, g, b = (channel(v, m) for m in masks)
            if b > 120 and b > r + 60 and b >= g:
                bar += 1
    print(bar)


main()

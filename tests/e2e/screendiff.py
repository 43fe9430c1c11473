#!/usr/bin/env python3
"""Compares two xwd screen dumps of one screen, rectangle by rectangle:
prints, for each rectangle x0,y0,x1,y1 (x1, y1 excluded), how many of its
pixels differ by more than 32 in some colour channel
(less is the noise of a frame's blending).
  screendiff.py A.xwd B.xwd x0,y0,x1,y1 [...]
With --lit instead of B.xwd, prints how many pixels of each rectangle of
A.xwd are lit (sum of channels above 90), with --white how many are near
white (above 600):
  screendiff.py A.xwd --lit|--white x0,y0,x1,y1 [...]"""
import sys

from xwdpixels import channel, load


def pixels(dump, x0, y0, x1, y1):
    data, start, width, height, order, bpp, stride, masks = dump
    if not (0 <= x0 < x1 <= width and 0 <= y0 < y1 <= height):
        sys.exit("screendiff: %d,%d,%d,%d outside %dx%d" % (x0, y0, x1, y1, width, height))
    size = bpp // 8
    end = "little" if order == 0 else "big"
    out = []
    for y in range(y0, y1):
        at = start + y * stride
        for x in range(x0, x1):
            value = int.from_bytes(data[at + x * size:at + x * size + size], end)
            out.append(tuple(channel(value, m) for m in masks))
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    a = load(sys.argv[1])
    floor = {"--lit": 90, "--white": 600}.get(sys.argv[2])
    b = None if floor else load(sys.argv[2])
    counts = []
    for arg in sys.argv[3:]:
        box = [int(v) for v in arg.split(",")]
        pa = pixels(a, *box)
        if b is None:
            counts.append(sum(1 for p in pa if sum(p) > floor))
        else:
            pb = pixels(b, *box)
            counts.append(sum(1 for p, q in zip(pa, pb) if max(abs(i - j) for i, j in zip(p, q)) > 32))
    print(*counts)


if __name__ == "__main__":
    main()

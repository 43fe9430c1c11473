#!/usr/bin/env python3
"""Prints the colour of pixels of an X window dump (xwd), one line per point:
'x y r g b'; or, with --lit, 'lit total': how many pixels are not black.
Usage: xwdpixels.py FILE x,y [x,y ...] | xwdpixels.py FILE --lit"""
import struct
import sys


def load(path):
    return parse(open(path, "rb").read())


def parse(data):
    if len(data) < 100:
        sys.exit("xwdpixels: file too short")
    h = struct.unpack(">25I", data[:100])
    header_size, width, height = h[0], h[4], h[5]
    byte_order, bpp, bytes_per_line = h[7], h[11], h[12]
    masks = h[14:17]
    ncolors = h[19]
    if bpp not in (16, 24, 32) or any(m == 0 for m in masks):
        sys.exit("xwdpixels: unsupported pixel format (%d bits)" % bpp)
    start = header_size + ncolors * 12
    if start + bytes_per_line * height > len(data):
        sys.exit("xwdpixels: truncated pixel data")
    return data, start, width, height, byte_order, bpp, bytes_per_line, masks


def channel(value, mask):
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return ((value & mask) >> shift) * 255 // top


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    data, start, width, height, order, bpp, stride, masks = load(sys.argv[1])
    size = bpp // 8
    if sys.argv[2] == "--lit":
        lit = 0
        for y in range(height):
            row = data[start + y * stride:start + y * stride + width * size]
            for x in range(0, len(row), size):
                value = int.from_bytes(row[x:x + size], "little" if order == 0 else "big")
                lit += any(value & m for m in masks)
        print(lit, width * height)
        return
    for arg in sys.argv[2:]:
        x, y = (int(v) for v in arg.split(","))
        if not (0 <= x < width and 0 <= y < height):
            sys.exit("xwdpixels: %d,%d outside %dx%d" % (x, y, width, height))
        at = start + y * stride + x * size
        value = int.from_bytes(data[at:at + size], "little" if order == 0 else "big")
        print(x, y, *(channel(value, m) for m in masks))


if __name__ == "__main__":
    main()

"""Checks that a 640x480 screenshot shows the minimap frame: the dark grey
square at the bottom left and the blue view rectangle inside it, with the
view at the centre of a 200 x 200 map."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise SystemExit("unexpected PNG format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append(line)
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


def main():
    w, h, px = read_png(sys.argv[1])
    if (w, h) != (640, 480):
        raise SystemExit("screenshot is %dx%d" % (w, h))
    grey = px(10, 470)
    if not (10 <= grey[0] <= 40 and abs(grey[0] - grey[1]) <= 4 and abs(grey[1] - grey[2]) <= 4):
        raise SystemExit("no minimap square at (10, 470): %s" % (grey,))
    # View rectangle of the view centred on (3000, 3000): about x 44..55,
    # y 426..434, and no blue elsewhere on the minimap.
    def isblue(p):
        return p[2] >= 200 and p[1] >= 50 and p[0] <= 60
    inside = sum(isblue(px(x, y)) for x in range(40, 60) for y in range(422, 439))
    outside = sum(isblue(px(x, y)) for x in range(0, 100) for y in range(381, 480)
                  if not (40 <= x < 60 and 422 <= y < 439))
    if inside < 30 or outside:
        raise SystemExit("no view rectangle: %d blue inside, %d outside" % (inside, outside))
    if px(320, 100) != (0, 0, 0) and sum(px(320, 100)) > 120:
        raise SystemExit("field is not dark: %s" % (px(320, 100),))
    print("minimap frame ok")


if __name__ == "__main__":
    main()

"""Reads an xwd screen dump of a 24/32-bit TrueColor screen; prints how many
pixels look like the menu background (purple/cyan, never the loading bar,
whose blue is always 0) and how many are lit at all; can save it as PNG."""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    f = struct.unpack(">25I", data[:100])
    header, width, height, bpp, line = f[0], f[4], f[5], f[11], f[12]
    ncolors = f[19]
    order = f[7]  # 0 = LSB first
    start = header + ncolors * 12
    if bpp != 32:
        raise SystemExit("unexpected %d bits per pixel" % bpp)
    rows = []
    for y in range(height):
        row = data[start + y * line: start + y * line + width * 4]
        px = []
        for x in range(width):
            b0, b1, b2, b3 = row[x * 4: x * 4 + 4]
            px.append((b2, b1, b0) if order == 0 else (b1, b2, b3))
        rows.append(px)
    return width, height, rows


def save_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for p in r for c in p) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


if __name__ == "__main__":
    w, h, rows = read_xwd(sys.argv[1])
    menu = sum(1 for r in rows for (R, G, B) in r if B > 80 and R > 40 and G < 120)
    lit = sum(1 for r in rows for (R, G, B) in r if R + G + B > 30)
    if len(sys.argv) > 2:
        save_png(sys.argv[2], w, h, rows)
    print(menu, lit)

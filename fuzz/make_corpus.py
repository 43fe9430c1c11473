#!/usr/bin/env python3
"""Writes the small seed corpora of the decoder fuzz targets: a few valid
tiny files and a few broken ones. Run from anywhere; deterministic."""
import os, struct, zlib

here = os.path.dirname(os.path.abspath(__file__))

def bmp(w, h, bpp, pixels, palette=()):
    stride = ((w * bpp + 31) // 32) * 4
    off = 54 + 4 * len(palette)
    rows = b''
    for y in reversed(range(h)):
        row = b''.join(pixels[y][x] for x in range(w))
        rows += row + b'\0' * (stride - len(row))
    head = b'BM' + struct.pack('<IHHI', off + len(rows), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, len(rows), 2835, 2835, len(palette), 0)
    return head + info + b''.join(palette) + rows

def png(w, h, colortype, rows, extra=b''):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    ihdr = struct.pack('>IIBBBBB', w, h, 8, colortype, 0, 0, 0)
    raw = b''.join(b'\0' + r for r in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + extra +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

def plte(colours, alphas=None):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    out = chunk(b'PLTE', b''.join(colours))
    if alphas:
        out += chunk(b'tRNS', alphas)
    return out

def wav(channels, bits, rate, frames):
    data = bytes((i * 37) & 0xff for i in range(frames * channels * bits // 8))
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(data)) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body

def write(folder, name, data):
    os.makedirs(os.path.join(here, 'corpus', folder), exist_ok=True)
    with open(os.path.join(here, 'corpus', folder, name), 'wb') as f:
        f.write(data)

px24 = [[bytes((x * 60, y * 90, 200)) for x in range(3)] for y in range(2)]
px8 = [[bytes((x,)) for x in range(3)] for y in range(2)]
pal = [bytes((0, 0, 0, 0)), bytes((255, 0, 0, 0)), bytes((0, 255, 0, 0))]
images = {
    'bmp24.bmp': bmp(3, 2, 24, px24),
    'bmp8.bmp': bmp(3, 2, 8, px8, pal),
    'bmp32.bmp': bmp(3, 2, 32, [[p + b'\0' for p in row] for row in px24]),
    'rgb.png': png(2, 2, 2, [bytes(6), bytes((255,) * 6)]),
    'rgba.png': png(2, 1, 6, [bytes((255, 0, 0, 128, 0, 255, 0, 255))]),
    'grey.png': png(3, 1, 0, [bytes((0, 128, 255))]),
    'palette.png': png(2, 1, 3, [bytes((0, 1))], plte([b'\0\0\0', b'\xff\0\0'], b'\0\xff')),
}
images['bmp_truncated.bmp'] = images['bmp24.bmp'][:60]
images['bmp_bad_palette_index.bmp'] = bmp(3, 2, 8, [[bytes((250,))] * 3] * 2, pal)
images['bmp_negative_offset.bmp'] = images['bmp24.bmp'][:10] + b'\xff\xff\xff\xff' + images['bmp24.bmp'][14:]
images['png_truncated.png'] = images['rgb.png'][:-25]
images['png_huge.png'] = png(100000, 100000, 2, [bytes(6)])
for name, data in images.items():
    write('image_decode', name, data)

# Row decoding and page cutting: six bytes choose the cells, then the picture.
cuts = {
    'whole': bytes((0, 0, 0, 0, 0, 1)),
    'cells_1x1': bytes((1, 1, 0, 5, 1, 0)),
    'cells_from_2': bytes((1, 2, 2, 3, 2, 1)),
    'tiny_pages': bytes((2, 1, 0, 15, 3, 0)),
}
for cname, prefix in cuts.items():
    for name, data in images.items():
        if 'huge' not in name:
            write('image_rows', cname + '_' + name, prefix + data)

sounds = {
    'mono16.wav': wav(1, 16, 22050, 8),
    'stereo8.wav': wav(2, 8, 11025, 8),
}
sounds['truncated.wav'] = sounds['mono16.wav'][:50]
sounds['odd_chunk.wav'] = sounds['mono16.wav'][:12] + b'junk\x03\0\0\0abc\0' + sounds['mono16.wav'][12:]
sounds['huge_data_size.wav'] = sounds['stereo8.wav'][:40] + b'\xff\xff\xff\x7f' + sounds['stereo8.wav'][44:]
for name, data in sounds.items():
    write('wav_decode', name, data)

def hiscore(name, time, score):
    return struct.pack('<i', len(name)) + name + struct.pack('<ii', time, score)

for name, data in [
    ('empty', b''),
    ('three_bytes', b'\x01\x00\x00'),
    ('one', hiscore(b'ann', 61000, 300)),
    ('negative_length', struct.pack('<iii', -1, 0, 0)),
    ('huge_length', struct.pack('<iii', 2**31 - 1, 0, 0)),
    ('over_cap', struct.pack('<i', 256) + b'x' * 264),
    ('score_cut', hiscore(b'ann', 61000, 300)[:-2]),
    ('twelve', b''.join(hiscore(b'p%d' % i, 1000 * i, 100 - i) for i in range(12))),
    ('two_then_garbage', hiscore(b'ann', 1, 2) + hiscore(b'bob', 3, 4) + b'\xde\xad\xbe\xef\x01'),
    ('extremes', hiscore(b'', -2**31, 2**31 - 1) + hiscore(b'\xff' * 255, 2**31 - 1, -2**31)),
]:
    write('hiscores', name, data)

# Map recipes ('X'): short inputs that grow into files with large counts.
def recipe(w, h, p, sections):
    out = b'X' + bytes((w, h, p + 8))
    for (count, tmpl), fields in zip(sections, (2, 2, 6, 8, 9)):
        out += struct.pack('<H', count) + bytes(tmpl) + bytes(fields - len(tmpl))
    return out
write('map_load', 'recipe_full_tables', recipe(200, 200, 4, [(999, (1, 1)), (9999, (2, 3)), (9999, (5, 6, 3, 1, 2, 3)),
                                                           (9999, (1, 1, 2, 2, 10, 20, 30, 0)),
                                                           (9999, (3, 3, 0, 0, 90, 1, 2, 3, 1))]))
write('map_load', 'recipe_over_tables', recipe(50, 50, 2, [(0, ()), (10000, (2, 3))]))
write('map_load', 'recipe_huge_angle', recipe(50, 50, 2, [(0, ()), (0, ()), (0, ()), (0, ()),
                                                          (300, (3, 3, 255, 0, 90, 1, 2, 3, 0))]))

// Windows bitmaps: 8-bit palette, 24-bit and 32-bit, uncompressed (32-bit
// may carry bit-field masks). Every read is checked against the buffer.
#include "platform/decode.h"

namespace {

struct Reader {
    const uint8_t *data;
    size_t size;
    // Written as n <= size - at after checking at <= size, so a large `at` or `n` cannot wrap
    // around.
    bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    // Little-endian; a read past the end gives 0 instead of failing, so callers check `has` for
    // what matters.
    uint32_t u16(size_t at) const { return has(at, 2) ? data[at] | data[at + 1] << 8 : 0; }
    uint32_t u32(size_t at) const
    {
        return has(at, 4) ? uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                                uint32_t(data[at + 3]) << 24
                          : 0;
    }
};

struct Mask {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
};

// Finds the lowest set bit (shift) and the run of set bits above it (bits): 0x00ff0000 gives shift
// 16, bits 8. A zero mask keeps bits 0 and is treated as absent by maskvalue.
Mask makemask(uint32_t m)
{
    Mask k;
    k.mask = m;
    if (!m)
        return k;
    while (!((m >> k.shift) & 1))
        k.shift++;
    while (k.shift + k.bits < 32 && ((m >> (k.shift + k.bits)) & 1))
        k.bits++;
    return k;
}

uint8_t maskvalue(const Mask &k, uint32_t px, uint8_t fallback)
{
    if (!k.mask)
        return fallback;
    // A non-zero mask has bits of at least 1, so max is never 0. The 64-bit product keeps a 32-bit
    // field from overflowing.
    uint32_t v = (px & k.mask) >> k.shift;
    uint32_t max = k.bits >= 32 ? 0xffffffffu : (1u << k.bits) - 1;
    // Scales the field to 0..255: a 5-bit field holding 31 gives 255, holding 16 gives 16 * 255 /
    // 31 = 131.
    return uint8_t(uint64_t(v) * 255 / max);
}

} // namespace

bool DecodeBMP(const uint8_t *data, size_t size, RawImage &out)
{
    Reader r{data, size};
    if (!r.has(0, 54) || data[0] != 'B' || data[1] != 'M')
        return false;
    uint32_t offbits = r.u32(10);
    uint32_t dibsize = r.u32(14);
    // At least the 40-byte info header, and the whole declared header must lie in the buffer.
    if (dibsize < 40 || !r.has(14, dibsize))
        return false;
    // Width and height are signed; a negative height means rows are stored top to bottom.
    long long w = int32_t(r.u32(18));
    long long h = int32_t(r.u32(22));
    bool topdown = h < 0;
    if (topdown)
        h = -h;
    uint32_t planes = r.u16(26), bpp = r.u16(28), compression = r.u32(30);
    if (planes != 1 || !DecodeSizeOk(w, h))
        return false;
    if (!(bpp == 8 || bpp == 24 || bpp == 32))
        return false;
    if (!(compression == 0 || (compression == 3 && bpp == 32)))
        return false;

    // palette for 8-bit: entries of 4 bytes right after the info header
    uint8_t pal[256][3] = {};
    if (bpp == 8) {
        // The used-colours count; 0 or more than 256 means a full table of 256. Entries past the
        // end of the buffer stay black.
        uint32_t used = r.u32(46);
        if (used == 0 || used > 256)
            used = 256;
        size_t at = 14 + size_t(dibsize);
        for (uint32_t i = 0; i < used && r.has(at + i * 4, 4); i++) {
            // Entries are stored blue, green, red, spare; they are turned into red, green, blue.
            pal[i][0] = data[at + i * 4 + 2];
            pal[i][1] = data[at + i * 4 + 1];
            pal[i][2] = data[at + i * 4];
        }
    }
    // Uncompressed 32-bit pixels are read as blue, green, red, spare; the empty alpha mask makes
    // every pixel opaque.
    Mask mr = makemask(0xff0000), mg = makemask(0xff00), mb = makemask(0xff), ma;
    if (bpp == 32 && compression == 3) {
        // masks follow a 40-byte header, or sit inside a V4/V5 header
        if (!r.has(54, 12))
            return false;
        mr = makemask(r.u32(54));
        mg = makemask(r.u32(58));
        mb = makemask(r.u32(62));
        // The alpha mask is read only from a header large enough to hold one.
        if (dibsize >= 56)
            ma = makemask(r.u32(66));
    }

    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    // The whole pixel array is checked once here, so the loops below read rows without further
    // checks.
    if (!r.has(offbits, stride * size_t(h)))
        return false;
    out.width = int(w);
    out.height = int(h);
    // Filled with 255 so 8- and 24-bit pixels, which only set red, green and blue, stay opaque.
    out.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (long long y = 0; y < h; y++) {
        // Bottom-up files store the last row first, so output row 0 reads stored row h - 1.
        const uint8_t *row = data + offbits + stride * size_t(topdown ? y : h - 1 - y);
        uint8_t *dst = &out.rgba[size_t(y) * size_t(w) * 4];
        for (long long x = 0; x < w; x++, dst += 4) {
            if (bpp == 8) {
                const uint8_t *c = pal[row[x]];
                dst[0] = c[0], dst[1] = c[1], dst[2] = c[2];
            } else if (bpp == 24) {
                dst[0] = row[x * 3 + 2], dst[1] = row[x * 3 + 1], dst[2] = row[x * 3];
            } else {
                const uint8_t *p = row + x * 4;
                uint32_t px = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                dst[0] = maskvalue(mr, px, 0);
                dst[1] = maskvalue(mg, px, 0);
                dst[2] = maskvalue(mb, px, 0);
                dst[3] = maskvalue(ma, px, 255);
            }
        }
    }
    return true;
}

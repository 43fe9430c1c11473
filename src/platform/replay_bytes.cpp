/*
 * Encodes and decodes the byte forms for replay files and snapshots. Fixed-width integers go low
 * byte first, varints are LEB128 and signed varints are zigzagged, floats travel as their bit
 * pattern, and strings and blobs carry a length prefix. Each reader checks what is left before it
 * touches the buffer, and a short read calls fail(). fail() latches `failed`, so left() becomes
 * zero and every later read returns zeros. A caller can therefore decode a whole record and test
 * `failed` once at the end.
 */
#include "platform/replay_bytes.h"

#include <cstring>

void TBytesOut::u32(uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back(uint8_t(v >> (8 * i)));
}

void TBytesOut::i64(int64_t v)
{
    for (int i = 0; i < 8; i++)
        b.push_back(uint8_t(uint64_t(v) >> (8 * i)));
}

void TBytesOut::var(uint64_t v)
{
    // Seven bits go in each byte, low bits first, with the high bit set on every byte but the
    // last: 300 goes out as 0xAC 0x02.
    while (v >= 0x80) {
        b.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    b.push_back(uint8_t(v));
}

// Zigzag folds the sign into bit 0 so small negatives stay short: 0 becomes 0, -1 becomes 1, 1
// becomes 2 and -2 becomes 3.
void TBytesOut::svar(int64_t v) { var((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }

void TBytesOut::f32(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    u32(u);
}

void TBytesOut::str(const std::string &s)
{
    var(s.size());
    b.insert(b.end(), s.begin(), s.end());
}

void TBytesOut::blob(const std::vector<uint8_t> &v)
{
    var(v.size());
    b.insert(b.end(), v.begin(), v.end());
}

uint8_t TBytesIn::u8()
{
    if (left() < 1)
        return uint8_t(fail());
    return p[pos++];
}

uint32_t TBytesIn::u32()
{
    if (left() < 4)
        return uint32_t(fail());
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= uint32_t(p[pos + i]) << (8 * i);
    pos += 4;
    return v;
}

int64_t TBytesIn::i64()
{
    if (left() < 8)
        return fail();
    uint64_t v = 0;
    for (int i = 0; i < 8; i++)
        v |= uint64_t(p[pos + i]) << (8 * i);
    pos += 8;
    return int64_t(v);
}

uint64_t TBytesIn::var()
{
    uint64_t v = 0;
    // At most ten bytes are read (shifts 0 through 63), and at shift 63 only the lowest bit of
    // that byte survives.
    for (int shift = 0; shift < 64; shift += 7) {
        if (left() < 1)
            return uint64_t(fail());
        uint8_t c = p[pos++];
        v |= uint64_t(c & 0x7f) << shift;
        if (!(c & 0x80))
            return v;
    }
    return uint64_t(fail()); // more than ten bytes: no number of ours
}

int64_t TBytesIn::svar()
{
    uint64_t v = var();
    // Undoes the zigzag: 3 gives (3 >> 1) ^ -(3 & 1) = 1 ^ -1 = -2.
    return int64_t(v >> 1) ^ -int64_t(v & 1);
}

float TBytesIn::f32()
{
    uint32_t u = u32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

std::string TBytesIn::str(size_t max)
{
    uint64_t len = var();
    // The length is checked against both the caller's cap and the bytes left before anything is
    // allocated.
    if (failed || len > max || len > left())
        return fail(), std::string();
    std::string s(reinterpret_cast<const char *>(p + pos), size_t(len));
    pos += size_t(len);
    return s;
}

std::vector<uint8_t> TBytesIn::blob(size_t max)
{
    uint64_t len = var();
    if (failed || len > max || len > left())
        return fail(), std::vector<uint8_t>();
    std::vector<uint8_t> v(p + pos, p + pos + size_t(len));
    pos += size_t(len);
    return v;
}

size_t TBytesIn::count(size_t max, size_t least)
{
    uint64_t c = var();
    // With `least` set, a count is refused when its entries could not all fit in what is left.
    // With 40 bytes left and least 9, any count above 4 fails, and dividing rather than
    // multiplying keeps the test free of overflow.
    if (failed || c > max || (least && c > left() / least))
        return size_t(fail());
    return size_t(c);
}

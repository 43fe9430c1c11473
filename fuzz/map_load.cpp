// Map files are untrusted input: any bytes must load or be refused cleanly,
// a refusal must leave the world as it was, and whatever loads must write
// back as a file that reads the same. An input starting with 'X' is a
// recipe that grows into a file with counts up to 65535, so short inputs
// reach the tables' limits: W, H, P bytes, then per list section a 16-bit
// count and one byte per field of a record repeated with varying points
// (255 in a field stands for 2147483647).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "maps/maps.h"
#include "platform/display.h"
#include "world/world.h"

static void check(bool ok)
{
    if (!ok)
        std::abort();
}

static void putint(std::vector<uint8_t> &out, int v)
{
    for (int i = 0; i < 4; i++)
        out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

static std::vector<uint8_t> grow(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> out;
    size_t pos = 1;
    auto byte = [&]() { return pos < size ? int(data[pos++]) : -1; };
    for (int k = 0; k < 3; k++) {
        int v = byte();
        if (v < 0)
            return out;
        putint(out, k < 2 ? v : v - 8); // players may go negative
    }
    const int fields[] = {2, 2, 6, 8, 9};
    for (int f : fields) {
        int lo = byte(), hi = byte();
        if (lo < 0 || hi < 0)
            return out;
        int count = lo | hi << 8, tmpl[9];
        for (int k = 0; k < f; k++)
            if ((tmpl[k] = byte()) < 0)
                return out;
        putint(out, count);
        for (int i = 0; i < count; i++)
            for (int k = 0; k < f; k++) { // points walk the grid; 255 stands for far out of range
                bool point = k < 2 || (f == 8 && k < 4);
                putint(out, tmpl[k] == 255 ? 2147483647 : point ? (tmpl[k] + i) % 201 * 30 : tmpl[k]);
            }
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int runs = 0;
    if (runs++ % 256 == 0) {
        // message lines of refusals pile up; start clean now and then
        UseBackend(BackendKind::Headless);
        resetworld();
        resetmaps();
    }
    std::vector<uint8_t> bytes = size > 0 && data[0] == 'X' ? grow(data, size) : std::vector<uint8_t>(data, data + size);
    TMapData m, again;
    std::string error;
    bool good = ParseMap(bytes, m, error);
    if (good) {
        check(m.w >= 1 && m.w <= MAXMAPSIZE && m.h >= 1 && m.h <= MAXMAPSIZE);
        check(ParseMap(EncodeMap(m), again, error) && EncodeMap(again) == EncodeMap(m));
    }
    std::vector<uint8_t> before = EncodeMap(currentmap());
    int w = mapw, h = maph;
    check(previewmapbytes("fuzz", bytes) == int(good));
    check(mapw == w && maph == h && EncodeMap(currentmap()) == before);
    check(loadmapbytes("fuzz", bytes) == int(good));
    if (!good)
        check(mapw == w && maph == h && EncodeMap(currentmap()) == before);
    check(mapw >= 1 && mapw <= MAXMAPSIZE && maph >= 1 && maph <= MAXMAPSIZE);
    check(nomines < MAXMINES && noblocks < MAXBLOCKS && nospawns < MAXSPAWNS);
    return 0;
}

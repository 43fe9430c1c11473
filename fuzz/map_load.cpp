// Map files are untrusted input: any bytes must load or be refused cleanly,
// a refusal must leave the world as it was, and whatever loads must write
// back as a file that reads the same.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int runs = 0;
    if (runs++ % 256 == 0) {
        // message lines of refusals pile up; start clean now and then
        UseBackend(BackendKind::Headless);
        resetworld();
        resetmaps();
    }
    std::vector<uint8_t> bytes(data, data + size);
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

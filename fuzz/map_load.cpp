// Map files are untrusted input: any bytes must parse or be refused cleanly,
// and whatever parses must write back as a file that parses to the same map.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "maps/mapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TMapData m, again;
    std::string error;
    if (!ParseMap(bytes, m, error))
        return 0;
    if (m.w < 1 || m.w > MAXMAPSIZE || m.h < 1 || m.h > MAXMAPSIZE)
        std::abort();
    if (!ParseMap(EncodeMap(m), again, error) || EncodeMap(again) != EncodeMap(m))
        std::abort();
    return 0;
}

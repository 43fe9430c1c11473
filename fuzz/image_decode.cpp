// Both picture decoders on arbitrary bytes: they must refuse or decode,
// never read outside the input or crash.
#include "platform/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RawImage raw;
    if (DecodeImage(data, size, raw) && raw.rgba.size() != size_t(raw.width) * raw.height * 4)
        __builtin_trap();
    // each decoder directly too, so neither relies on the other's checks
    DecodeBMP(data, size, raw);
    DecodePNG(data, size, raw);
    return 0;
}

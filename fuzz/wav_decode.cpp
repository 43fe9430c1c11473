// The WAV decoder on arbitrary bytes: refuse or decode, never overrun.
#include "platform/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TSound s;
    if (DecodeWAV(data, size, s) && s.samples.size() % size_t(s.channels))
        __builtin_trap();
    return 0;
}

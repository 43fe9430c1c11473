// The settings file is outside input (hand-edited, damaged): any bytes must
// read without a crash into values in their ranges, and what was read must
// write and read back the same, with no complaint.
#include <cstdint>
#include <cstdlib>

#include "frontend/settings.h"

static void check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TSettings s = parsesettings(data, size);
    check(s.compression >= 1 && s.compression <= 10);
    check(s.stars >= 0 && s.stars <= 100 && s.stars % 10 == 0);
    check(s.motionblur == 0 || s.motionblur == 1);
    check(s.gfxquality == 16 || s.gfxquality == 32);
    check(s.windoww >= 0 && s.windoww <= SETTINGSMAXWINDOW && s.windowh >= 0 && s.windowh <= SETTINGSMAXWINDOW);
    std::string text = encodesettings(s), complaint;
    TSettings back = parsesettings(reinterpret_cast<const uint8_t *>(text.data()), text.size(), &complaint);
    check(complaint.empty());
    check(back.compression == s.compression && back.stars == s.stars && back.motionblur == s.motionblur &&
          back.gfxquality == s.gfxquality && back.fullscreen == s.fullscreen && back.windoww == s.windoww &&
          back.windowh == s.windowh && back.name == s.name && back.address == s.address);
    return 0;
}

// The fonts and single pictures the menu and editor draw and hit-test with,
// loaded once per test program as start-up would load them (strips and
// sounds are left out: they are slow to decode and no screen test needs them).
#pragma once
#include "app/startup.h"
#include "assets/assets.h"
#include "assets/catalogue.h"
#include "platform/draw.h"
#include "platform/embedded.h"

inline void LoadScreenAssets()
{
    static bool loaded;
    if (loaded)
        return;
    loaded = true;
    registerembeddedfiles();
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.kind == ASSET_FONT && a.font)
            *a.font = LoadFont(a.name, a.size, FONT_SMOOTH);
        if (a.kind == ASSET_IMAGE && a.image)
            *a.image = LoadSprite(a.name, a.flags);
        if (a.image == &bkg)
            AutoCentreSprites(true);
    }
    AutoCentreSprites(false);
    setfixedhandles();
    fillblockkinds();
}

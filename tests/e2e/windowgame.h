// Start-up of the e2e programs without the full-screen question: the SDL
// backend in a 640 x 480 window with every asset loaded.
#pragma once
#include <cstdio>

#include "app/startup.h"
#include "platform/display.h"
#include "world/world.h"

inline bool openwindowgame()
{
    UseBackend(BackendKind::Sdl);
    registerembeddedfiles();
    initworld();
    if (!OpenDisplay(640, 480, 0, 60)) {
        std::fprintf(stderr, "no display\n");
        return false;
    }
    loadassets();
    setfixedhandles();
    fillblockkinds();
    settledefaults();
    return true;
}

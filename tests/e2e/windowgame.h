// Start-up of the e2e programs without the full-screen question: the SDL
// backend in a 640 x 480 window with every asset loaded.
#pragma once
#include <cstdio>

#include "app/startup.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/match.h"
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

// The local user, in the given colour, starting at (3000, 3000).
inline void windowuser(int r, int g, int b)
{
    myr = r;
    myg = g;
    myb = b;
    localplayer = TPlayer::CPlayer(3000, 3000, 0, myr, myg, myb, 0, 0, nullptr);
}

// Runs match frames: F11 held for frame `shot`, F7 pressed at `shot` + 10.
// Returns the frames run; `left` says whether the match frame ended.
inline int shotandleave(int shot, int most, int &left)
{
    int frames = 0;
    left = 0;
    while (frames < most) {
        frames++;
        if (frames == shot)
            InputKeyDown(VK_F11);
        if (frames == shot + 1)
            InputKeyUp(VK_F11);
        if (frames == shot + 10)
            InputKeyDown(VK_F7);
        if (!matchframe()) {
            left = 1;
            break;
        }
    }
    return frames;
}

// A match in a real window where the user places a barracks: barracks_window.sh
// presses B and clicks through xdotool; this program runs until the barracks
// is active, then takes an F11 screenshot and leaves with F7. It prints the
// barracks' screen position; exits 2 when no barracks became active in time.
#include <cstdio>

#include "buildings/building.h"
#include "e2e/windowgame.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/match.h"
#include "world/world.h"

static TUnitRef activebarracks()
{
    TUnitRef found;
    tableeach(buildings, nobuildings, [&](TUnit &b) {
        if (b.unittype == "baracks" && b.stance == BS_ACTIVE)
            found = b.shared_from_this();
    });
    return found;
}

int main()
{
    if (!openwindowgame())
        return 1;
    windowuser(0, 255, 0);
    localplayer->Money = 1000;
    startmatch();
    std::printf("ready\n");
    std::fflush(stdout);
    TUnitRef b;
    int frames = 0, shot = -1, sx = 0, sy = 0;
    while (frames < 6000) {
        frames++;
        if (!b && (b = activebarracks()))
            shot = frames + 30; // past its construction flash
        if (frames == shot) {
            sx = int(b->x) + camx;
            sy = int(b->y) + camy;
            InputKeyDown(VK_F11);
        }
        if (frames == shot + 1) {
            InputKeyUp(VK_F11);
            InputKeyDown(VK_F7);
        }
        if (!matchframe())
            break;
    }
    endmatch();
    CloseDisplay();
    std::printf("barracks %d %d frames %d\n", sx, sy, frames);
    return b ? 0 : 2;
}

// Control groups of barracks and the double-click selection.
#include <algorithm>

#include "frontend/afis.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/camera.h"
#include "world/geometry.h"
#include "world/world.h"

static void storegroup(int g)
{
    int n = 0;
    int last = tablelast(buildings, nobuildings);
    for (int i = 1; i <= last; i++) {
        const TUnitRef &b = buildings[i];
        if (!b || b->unittype != "baracks" || !b->selected)
            continue;
        // A row holds 29 barracks; further ones are left out.
        if (n + 1 >= GROUPCOLS)
            break;
        n += 1;
        groups[g][n] = b;
    }
    for (int c = n + 1; c < GROUPCOLS; c++)
        groups[g][c] = nullptr;
    groupsize[g][0] = n;
    tafis::cafis("control group set!", myr, myg, myb, 1);
}

static void recallgroup(int g)
{
    int n = std::min(groupsize[g][0], GROUPCOLS - 1);
    for (int c = 1; c <= n; c++) {
        if (groups[g][c]) {
            groups[g][c]->selected = 1;
            nodrag = 1;
        }
    }
    nselected = 0;
}

void controlgroups()
{
    int g = 0;
    // Left Shift + 9 is a money key; taking it as group 9 would swallow it.
    int last = KeyHeld(VK_LSHIFT) ? 8 : 9;
    for (int k = 1; k <= last; k++) {
        if (KeyHeld(VK_0 + k)) {
            g = k;
            break;
        }
    }
    if (!g)
        return;
    int store = KeyHeld(VK_LCONTROL);
    // Forgetting every key makes a held digit act once per key-down.
    ClearKeys();
    if (store)
        storegroup(g);
    else
        recallgroup(g);
}

void doubleclickpress()
{
    if (MouseHeld(1) && clickstate == 2) {
        if (Milliseconds() - clicktime < 200) {
            clickstate = 5;
            ClearMouse();
        } else {
            clickstate = 0;
        }
    }
}

// Selects every deployed unit of the local barracks of that kind whose
// position is on screen.
static void selectkind(const std::string &kind)
{
    if (!localplayer)
        return;
    int last = std::min(localplayer->notow, PLAYERLIST - 1);
    for (int t = 1; t <= last; t++) {
        const TUnitRef &b = localplayer->towers[t];
        if (!b)
            continue;
        for (int k = 1; k <= 10; k++) {
            TUnitRef u = unitslot(b, k);
            if (!u || !u->deployed || u->unittype != kind)
                continue;
            if (pointinrect(int(u->x), int(u->y), -camx, -camy, 640 - camx, 480 - camy))
                u->selected = 1;
        }
    }
}

void doubleclickselect()
{
    if (clickstate != 5)
        return;
    int wx = mx - camx, wy = my - camy;
    TUnitRef u = wx >= 0 && wy >= 0 ? tileat(wx / tilesize, wy / tilesize) : nullptr;
    if (u && u->compowned == 1)
        selectkind(u->unittype);
    clickstate = 0;
}

void doubleclickrelease()
{
    if (!MouseHeld(1) && clickstate == 1)
        clickstate = 2;
    else if (MouseHeld(1) && clickstate == 0) {
        clicktime = Milliseconds();
        clickstate = 1;
    }
}

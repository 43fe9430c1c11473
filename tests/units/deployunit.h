// A unit set straight onto the field, as a barracks deploys one: made by
// its factory with the owner's overrides, standing at (x, y) in its cell and
// tile, ready for orders. Shared by the unit tests, the fight benchmark and
// the fight e2e program.
#pragma once
#include "players/player.h"
#include "units/kinds.h"
#include "world/world.h"

inline TUnitRef deployunit(int type, const TPlayer &p, float x, float y)
{
    TUnitRef u = cunit(type, 0, 0, p.Name, p.ur, p.ug, p.ub);
    applyoverrides(*u, p);
    u->compowned = p.place;
    u->x = u->tx = x;
    u->y = u->ty = y;
    u->xpath = u->ypath = 0;
    u->deployed = 1;
    u->ign = 1;
    entercell(*u);
    settile(int(x / tilesize), int(y / tilesize), u);
    return u;
}

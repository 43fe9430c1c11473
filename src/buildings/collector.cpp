#include "buildings/collector.h"

#include "assets/assets.h"
#include "platform/draw.h"
#include "world/world.h"

TUnitRef cscollector(int x, int y, const TPlayerRef &owner, int r, int g, int b,
                     const std::string &side)
{
    return enterbuilding(std::make_shared<tscollector>(), BK_SCOLLECTOR, x, y,
                         owner ? owner->place : 0, owner, r, g, b, side);
}

// The deposit at (x, y), if the tile holds one.
// Pixels as ints: a peer's position past the float-to-int range would not convert.
static TUnitRef mineat(int x, int y)
{
    if (x < 0 || y < 0)
        return nullptr;
    TUnitRef m = tileat(x / tilesize, y / tilesize);
    // Only a deposit: a unit or building standing there is no mine.
    return m && m->ismine == 1 ? m : nullptr;
}

void tscollector::takemine()
{
    if (mine)
        return;
    mine = mineat(int(x), int(y));
    if (mine)
        mine->isocupied = 1;
}

void tscollector::takesite() { takemine(); }

void tscollector::building() { takemine(); }

// The deposit bar right of the station: what the mine still holds.
static void drawcargo(const TUnit &b, const TUnitRef &mine, float fade)
{
    if (!mine || fade <= 0)
        return;
    SetColor(int(255 * fade), 0, int(255 * fade));
    drawbar(b.x + 20, b.y, 30, mine->cargo / 100);
    SetColor(255, 255, 255);
}

void tscollector::active()
{
    if (!smallframe(!mine || mine->cargo <= 0))
        return;
    drawcargo(*this, mine, s2);
    if (pla) {
        pla->Money += COLLECTRATE * timescale;
        pla->earned += COLLECTRATE * timescale;
    }
    mine->cargo -= COLLECTRATE * timescale;
    DrawSelected();
    if (onscreen(*this)) {
        SetColor(ur, ug, ub);
        DrawSprite(factory, x, y);
        SetColor(255, 255, 255);
    }
    SetInt(obj, 10, int(life));
    SetInt(obj, 28, place);
}

void tscollector::destroyed()
{
    if (pla) {
        pla->nocolec = std::max(0, pla->nocolec - 1);
        pla->ckcol();
    }
    // The deposit writes itself back into its tile unless it is exhausted.
    if (mine)
        mine->isocupied = 0;
}

TUnitRef crscollector(const TNetObjectRef &o)
{
    auto r = std::make_shared<trscollector>();
    // Take the deposit before the replica covers its tile.
    r->mine = mineat(GetInt(o, netx), GetInt(o, nety));
    if (!setupreplica(r, BK_SCOLLECTOR, o))
        return nullptr;
    if (r->mine)
        r->mine->isocupied = 1;
    return r;
}

void trscollector::found()
{
    if (TPlayerRef p = playerat(pla))
        p->addbuilding(shared_from_this());
}

void trscollector::destroyed()
{
    // The count addbuilding raised for this replica goes down with it.
    TPlayerRef p = playerat(pla);
    if (p)
        p->nocolec = std::max(0, p->nocolec - 1);
    if (mine)
        mine->isocupied = 0;
}

void trscollector::frame()
{
    if (!mine) {
        mine = mineat(int(x), int(y));
    } else {
        mine->isocupied = 1;
        mine->cargo -= COLLECTRATE * timescale;
        settile(int(x) / tilesize, int(y) / tilesize, shared_from_this());
    }
    selected = 0;
    rt = GetInt(obj, 28);
    life = float(GetInt(obj, 10));
    stance = GetInt(obj, 7);
    DrawSelected();
    if (!pla)
        findowner();
    if (stance == BS_ACTIVE) {
        SetColor(ur, ug, ub);
        DrawSprite(factory, x, y);
        drawcommon(*this, s2, 0, 0);
        drawcargo(*this, mine, s2);
    } else {
        animate();
        if (framecreate > 28)
            stance = BS_ACTIVE;
    }
}

/*
 * cmine places a deposit on a tile centre and enters it in the mines table and tilegrid; drawmines
 * then calls draw for each entry every frame. draw takes the tile back when it is unoccupied,
 * keeps life at 100, and steps an animation frame held in fspeed. Once the cargo is spent, draw
 * removes the deposit from the table.
 */
#include "units/mine.h"

#include "assets/assets.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/world.h"

std::shared_ptr<tmine> tmine::cmine(int x, int y)
{
    int i = x / tilesize, j = y / tilesize;
    // Negative points are refused before division, since x = -10 would otherwise truncate to
    // column 0.
    if (x < 0 || y < 0 || !ingrid(i, j))
        return nullptr;
    auto m = std::make_shared<tmine>();
    m->x = float(i * tilesize + 15);
    m->y = float(j * tilesize + 15);
    m->place = tableadd(mines, nomines, m);
    if (!m->place)
        return nullptr;
    m->cargo = 100;
    m->ismine = 1;
    m->life = 100;
    // A random start frame keeps deposits from animating in step; fspeed wraps to 0 past 623.
    m->fspeed = RandomInt(1, 600);
    settile(i, j, m);
    return m;
}

void tmine::draw()
{
    if (!isocupied)
        settile(int(x) / tilesize, int(y) / tilesize, shared_from_this());
    life = 100;
    deployed = 1;
    fspeed += 1;
    if (fspeed > 623)
        fspeed = 0;
    if (pointinrect(int(x), int(y), -100 - camx, -100 - camy, 740 - camx, 580 - camy)) {
        SetColor(63, 63, 32);
        DrawSprite(minei, x, y, (fspeed / 2) * 2);
        SetColor(255, 255, 255);
    }
    if (cargo <= 0 && tableget(mines, place).get() == this)
        tableclear(mines, place);
}

void drawmines()
{
    for (int i = 1; i <= tablelast(mines, nomines); i++)
        if (auto m = mines[i]) // held: an empty deposit leaves the table
            m->draw();
}

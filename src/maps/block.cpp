/*
 * Snaps new terrain blocks to the tile grid, records the tiles they stop, and draws them each
 * frame. Every block is plotted on the minimap before it is culled against the view.
 */
#include "maps/block.h"

#include "assets/assets.h"
#include "platform/draw.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/minimap.h"
#include "world/world.h"

bool blockstops(int kind) { return kind < 26 || kind > 28; }

std::shared_ptr<tblock> tblock::createblock(int x, int y, int, int kind, int r, int g, int b)
{
    int i = x / tilesize, j = y / tilesize;
    // Integer division truncates toward zero, so x = -5 would give i = 0; negative points are
    // refused explicitly before the grid test.
    if (x < 0 || y < 0 || !ingrid(i, j))
        return nullptr;
    auto bl = std::make_shared<tblock>();
    bl->x = i * tilesize + 15;
    bl->y = j * tilesize + 15;
    bl->kind = kind;
    bl->r = r;
    bl->g = g;
    bl->b = b;
    // A place of 0 means the table had no free slot. The blocked grid is only written after a
    // successful add, so a refused block leaves movement unchanged.
    bl->place = tableadd(blocks, noblocks, bl);
    if (!bl->place)
        return nullptr;
    if (blockstops(kind))
        blocked[i][j] = 1;
    return bl;
}

void tblock::draw()
{
    plotminimap(float(x), float(y), 1, r, g, b);
    // The cull rectangle reaches 100 pixels beyond the view on every side, so a block partly on
    // screen still draws.
    if (!pointinrect(x, y, -100 - camx, -100 - camy, 740 - camx, 580 - camy))
        return;
    if (kind < 0 || kind >= NOBLOCKKINDS)
        return; // kinds past the palette have no picture
    SetColor(r, g, b);
    DrawSprite(blockkinds[kind], float(x), float(y));
    SetColor(255, 255, 255);
}

void drawblocks()
{
    for (int i = 1; i <= tablelast(blocks, noblocks); i++)
        if (blocks[i])
            blocks[i]->draw();
}

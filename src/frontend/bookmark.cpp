/*
 * Makes editor bookmarks in the bks table and draws each as a sprite at its point, crossed by a
 * horizontal and a vertical line spanning the whole map.
 */
#include "frontend/bookmark.h"

#include "assets/assets.h"
#include "platform/draw.h"
#include "world/world.h"

std::shared_ptr<tbk> tbk::cbk(int x, int y)
{
    auto b = std::make_shared<tbk>();
    b->x = x;
    b->y = y;
    b->place = tableadd(bks, nobks, b);
    if (!b->place)
        return nullptr;
    return b;
}

// Drawn in the current colour.
void tbk::update()
{
    DrawLine(0, float(y), float(tilesize * mapw), float(y));
    DrawLine(float(x), 0, float(x), float(tilesize * maph));
    DrawSprite(bookmark, float(x), float(y));
}

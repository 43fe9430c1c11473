// Placing with the left button and erasing with the right.
#include <algorithm>
#include <string>

#include "assets/assets.h"
#include "frontend/bookmark.h"
#include "frontend/button.h"
#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/block.h"
#include "maps/editor.h"
#include "maps/maps.h"
#include "maps/spawn.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "units/mine.h"
#include "world/world.h"

int pointerworldx() { return PointerX() - camx; }
int pointerworldy() { return PointerY() - camy; }
int tilecentre(int w) { return (w / tilesize) * tilesize + 15; }

int placeable(int x, int y)
{
    if (x < 0 || y < 0 || x >= tilesize * mapw || y >= tilesize * maph)
        return 0;
    return x / tilesize != 0 || y / tilesize != 0;
}

static std::shared_ptr<TImage> toolimage(int tool)
{
    switch (tool) {
    case TOOL_BLOCK:
        return editor.kind >= 0 && editor.kind < NOBLOCKKINDS ? blockkinds[editor.kind] : nullptr;
    case TOOL_MINE:
        return mine;
    case TOOL_GENLIGHT:
        return generatorback;
    case TOOL_LIGHT:
        return light1;
    case TOOL_STRIPE:
        return stripe;
    case TOOL_SPAWN:
        return spawnim;
    case TOOL_BOOKMARK:
        return bookmark;
    }
    return nullptr;
}

// Lights and stripes go where the pointer is, or to the tile centre while
// Left Shift is held; everything else always to the tile centre.
static int freeplaced(int tool) { return tool == TOOL_GENLIGHT || tool == TOOL_LIGHT || tool == TOOL_STRIPE; }

// The drawing colour runs up to 288, but a map file holds 0..255: the
// object gets what shows on screen anyway.
static int filecolour(int v) { return std::clamp(v, 0, 255); }

// Creates the tool's object at (x, y); the name of its list when that list
// is full, "" when it was made.
static std::string placeat(int x, int y)
{
    int r = filecolour(myr), g = filecolour(myg), b = filecolour(myb);
    switch (editor.tool) {
    case TOOL_BLOCK:
        return tblock::createblock(x, y, 0, editor.kind, r, g, b) ? "" : "blocks";
    case TOOL_MINE:
        return tmine::cmine(x, y) ? "" : "mines";
    case TOOL_GENLIGHT:
    case TOOL_LIGHT: {
        int light = editor.tool == TOOL_LIGHT;
        int d = light ? 3 : 1;
        auto made = tlight::clight(x, y, 90, 0, 0, filecolour(myr / d), filecolour(myg / d), filecolour(myb / d), nullptr, 0,
                                   light ? light1 : generatorback, 0);
        ClearMouse();
        return made ? "" : "lights";
    }
    case TOOL_STRIPE: {
        auto made = tstripe::clight(x, y, 0, 0, r, g, b, 0, 0);
        ClearMouse();
        return made ? "" : "stripes";
    }
    case TOOL_SPAWN:
        return TSpawn::cspawn(x, y) ? "" : "start positions";
    case TOOL_BOOKMARK:
        return tbk::cbk(x, y) ? "" : "bookmarks";
    }
    return "";
}

void editorplace()
{
    // A click on the palette or the panel is not kept for placing later; an
    // aiming light and the chooser read theirs further on in the frame.
    if (palettefade == -1 || choosershown)
        return;
    if (palettefade > 0 || editor.panelshown) {
        MouseClicked(1);
        return;
    }
    int wx = pointerworldx(), wy = pointerworldy();
    int exact = freeplaced(editor.tool) && !KeyHeld(VK_LSHIFT);
    int x = exact ? wx : tilecentre(wx), y = exact ? wy : tilecentre(wy);
    float f = 1 - palettefade;
    int d = editor.tool == TOOL_LIGHT ? 3 : 1;
    SetColor(int(myr * f) / d, int(myg * f) / d, int(myb * f) / d);
    DrawSprite(toolimage(editor.tool), float(x), float(y));
    SetColor(255, 255, 255);
    // off the field a map file could not hold the object
    if (!MouseClicked(1) || !placeable(x, y))
        return;
    std::string full = placeat(x, y);
    if (!full.empty())
        mapmessage("No room for more " + full);
}

template <class T, int N, class F>
static void eraseif(std::shared_ptr<T> (&table)[N], int count, F on)
{
    for (int k = 1; k <= tablelast(table, count); k++)
        if (table[k] && on(*table[k]))
            table[k] = nullptr;
}

// A light or stripe erased while it is aimed no longer holds placing back.
static bool erasedaimed(bool erased, int stance)
{
    if (erased && stance == 0)
        palettefade = 0;
    return erased;
}

void erasetile(int i, int j)
{
    auto at = [&](int x, int y) { return x / tilesize == i && y / tilesize == j; };
    eraseif(blocks, noblocks, [&](tblock &b) { return at(b.x, b.y); });
    eraseif(mines, nomines, [&](tmine &m) { return at(int(m.x), int(m.y)); });
    eraseif(spawns, nospawns, [&](TSpawn &s) {
        if (!at(s.x, s.y))
            return false;
        s.x = s.y = 0;
        return true;
    });
    eraseif(bks, nobks, [&](tbk &b) { return at(b.x, b.y); });
    eraseif(stripes, nostripes, [&](tstripe &s) { return erasedaimed(at(s.ix, s.iy), s.stance); });
    SetDrawRotation(0);
    eraseif(lights, nolights, [&](tlight &l) { return erasedaimed(at(l.x, l.y), l.stance); });
}

void editorerase()
{
    // hidden under the chooser, nothing is erased blind
    if (MouseClicked(2) && !choosershown)
        erasetile(pointerworldx() / tilesize, pointerworldy() / tilesize);
}

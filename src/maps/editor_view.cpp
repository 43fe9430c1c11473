// What the editor shows of the field: scrolling, the outline, the map's
// objects, the hints and the minimap.
#include <algorithm>
#include <string>

#include "assets/assets.h"
#include "frontend/bookmark.h"
#include "frontend/button.h"
#include "frontend/textbox.h"
#include "maps/editor.h"
#include "maps/spawn.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "world/geometry.h"
#include "world/hudtext.h"
#include "world/matchhooks.h"
#include "world/world.h"

enum { SCROLLSTEP = 30, EDGE = 5, MINIMAPMS = 200 };

// A pointer within EDGE pixels of a screen edge moves the view 30 pixels per frame. camx grows
// more negative as the view moves right.
void editorscroll()
{
    int px = PointerX(), py = PointerY();
    if (px >= DisplayWidth() - EDGE)
        camx -= SCROLLSTEP;
    if (py >= DisplayHeight() - EDGE)
        camy -= SCROLLSTEP;
    if (px < EDGE + 1)
        camx += SCROLLSTEP;
    if (py < EDGE + 1)
        camy += SCROLLSTEP;
    // a field smaller than the screen stays at 0: the pointer never reaches
    // a point left of or above the field
    camx = std::min(0, std::max(camx, -tilesize * mapw + DisplayWidth()));
    camy = std::min(0, std::max(camy, -tilesize * maph + DisplayHeight()));
    SetDrawOrigin(float(camx), float(camy));
}

void editoroutline()
{
    SetColor(myr, myg, myb);
    float w = float(tilesize * mapw), h = float(tilesize * maph);
    // The centre lines fall on a tile boundary through integer division; for example, maph = 15
    // puts the horizontal line after tile 7.
    DrawLine(0, float(maph / 2 * tilesize), w, float(maph / 2 * tilesize));
    DrawLine(float(mapw / 2 * tilesize), 0, float(mapw / 2 * tilesize), h);
    // Only the right and bottom borders are drawn; the left and top edges lie on the origin's
    // axes.
    DrawLine(w, 0, w, h);
    DrawLine(0, h, w, h);
    SetColor(255, 255, 255);
}

void editorcontent()
{
    SetColor(255, 255, 255);
    for (int i = 1; i <= tablelast(spawns, nospawns); i++)
        if (spawns[i])
            DrawSprite(spawnim, float(spawns[i]->x), float(spawns[i]->y));
    updatestripes();
    // Rotation is reset after the stripes and after the lights, so the objects drawn next are
    // upright.
    SetDrawRotation(0);
    updatelights();
    SetDrawRotation(0);
    updateunitexps();
    drawmines();
    drawblocks();
    // Bookmarks are tinted with the editor's current colour.
    SetColor(myr, myg, myb);
    tableeach(bks, nobks, [](tbk &b) { b.update(); });
    SetColor(255, 255, 255);
}

static void rightaligned(const std::string &text, float y)
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    DrawString(text, float(SCREENW - StringWidth(text)) - ox, y - oy);
}

void editorhints()
{
    // The hints are hidden while the name is being typed, so they do not cover the text.
    if (mapnamebox && mapnamebox->active)
        return;
    SetColor(40, 40, 40);
    rightaligned("press r to exit the map editor", bottomrow(0));
    rightaligned("press f to choose a map", bottomrow(1));
    SetColor(255, 255, 255);
}

void editorminimap()
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    if (minimap)
        DrawPixmap(minimap, -ox, 380 - oy);
    // Every 200 ms, unless the chooser is open, the minimap is cleared and the redraw flag is
    // raised for one frame. In every other frame the flag is 0, and the minimap keeps its last
    // image.
    if (Milliseconds() - editor.lastminimap >= MINIMAPMS && !choosershown) {
        editor.lastminimap = Milliseconds();
        if (minimap)
            ClearPixels(minimap, 0);
        minimapredraw = 1; // the blocks plot themselves as they draw next frame
    } else {
        minimapredraw = 0;
    }
    int sx = int(-ox), sy = int(-oy); // screen (0, 0) under the origin
    SetColor(20, 20, 20);
    drawbox(sx, sy + 380, sx + 100, sy + 480);
    DrawRect(float(sx), float(sy + 380), 100, 100);
    SetColor(0, 64, 255);
    // max(1, ...) keeps a zero-size field from dividing by zero below.
    int fw = std::max(1, tilesize * mapw), fh = std::max(1, tilesize * maph);
    // The view's rectangle is scaled onto the 100-pixel minimap. For example, camx = -300 on a
    // field 3000 wide puts its left edge at sx + 10.
    drawbox(sx - camx * 100 / fw, sy + 380 - camy * 100 / fh, sx + (640 - camx) * 100 / fw,
            sy + 380 + (480 - camy) * 100 / fh);
    SetColor(255, 255, 255);
}

/*
 * A local fire ball (tfball) flies toward a point, sends its position and heading through its net
 * object's slots, and bursts there. A remote copy (trfball) reads those slots, draws the ball and
 * bursts when the burst flag arrives. A local destroy sets NETBURST, and the next update closes
 * the object, so peers see the flag first. Both sides run fballburst, which makes the effect and
 * does the damage.
 */
#include "units/fball.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "buildings/building.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "units/unit.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/world.h"

static const float DEG = 3.14159265f / 180;

std::shared_ptr<tfball> tfball::cfball(int x0, int y0, int x1, int y1, int r, int g, int b)
{
    auto f = std::make_shared<tfball>();
    // Freed entries are reused: a long match launches many balls.
    f->place = tableinsert(fballs, nofballs, f);
    // When the table is full the result is null and no net object is made.
    if (!f->place)
        return nullptr;
    f->i = CreateObject(host);
    // The start goes out with the creation: a ball that bursts on its
    // first update is seen nowhere else in flight.
    SetInt(f->i, 0, x0);
    SetInt(f->i, 1, y0);
    // Slot 2 carries the heading in whole degrees.
    SetInt(f->i, 2, int(angleto(float(x0), float(y0), float(x1), float(y1))));
    SetInt(f->i, 3, r);
    SetInt(f->i, 4, g);
    SetInt(f->i, 5, b);
    SetString(f->i, netkind, "fball");
    f->r = r;
    f->g = g;
    f->b = b;
    f->x = float(x0);
    f->y = float(y0);
    f->tx = x1;
    f->ty = y1;
    return f;
}

static void drawball(float x, float y, int a, int r, int g, int b)
{
    SetDrawRotation(float(90 - a));
    SetColor(r, g, b);
    DrawSprite(rock2, x, y);
    SetColor(255, 255, 255);
    SetDrawRotation(0);
}

void tfball::update()
{
    if (gone)
        return;
    if (burst) {
        // The burst point and flag left with the last sync.
        gone = 1;
        if (tableget(fballs, place).get() == this)
            tableclear(fballs, place);
        if (i)
            CloseObject(i);
        return;
    }
    int a = int(angleto(x, y, float(tx), float(ty)));
    drawball(x, y, a, r, g, b);
    // The heading is worked out again each frame, and each step is s * timescale pixels.
    x += timescale * s * cosf(a * DEG);
    y -= timescale * s * sinf(a * DEG);
    // A ball within one step snaps to the point: at speed 30 and timescale 1, a ball 20 pixels
    // short lands exactly on it.
    if (distance(x, y, float(tx), float(ty)) < s * timescale) {
        x = float(tx);
        y = float(ty);
        // The final point goes out so that remote copies burst in the same place.
        SetInt(i, 0, int(x));
        SetInt(i, 1, int(y));
        destroy();
        return;
    }
    SetInt(i, 0, int(x));
    SetInt(i, 1, int(y));
    SetInt(i, 2, a);
}

void fballburst(float x, float y, int r, int g, int b)
{
    // The effect plays even at negative points; only the damage is skipped there.
    buildingexp(float(int(x)), float(int(y)), r, g, b, buyetxp2, 420, 0, rssnd);
    if (x < 0 || y < 0)
        return;
    int ci = int(x) / CELLSIZE, cj = int(y) / CELLSIZE;
    for (int i = ci - 1; i <= ci + 1; i++) {
        for (int j = cj - 1; j <= cj + 1; j++) {
            if (!ingrid(i, j))
                continue;
            // Copied: a hurt object may leave its list.
            TList l = cells[i][j];
            for (const TUnitRef &u : l)
                if (u && distance(u->x, u->y, x, y) < BURSTRADIUS)
                    u->life -= BURSTDAMAGE;
        }
    }
}

void tfball::destroy()
{
    // A second call, or a call after the ball has gone, does nothing.
    if (burst || gone)
        return;
    burst = 1;
    fballburst(x, y, r, g, b);
    if (i)
        SetInt(i, NETBURST, 1);
}

// Colours from a peer are clamped to 0 to 255.
static int colourslot(const TNetObjectRef &o, int slot) { return std::clamp(GetInt(o, slot), 0, 255); }

std::shared_ptr<trfball> trfball::crfball(const TNetObjectRef &o)
{
    if (!o)
        return nullptr;
    auto f = std::make_shared<trfball>();
    f->place = tableinsert(rfballs, norfballs, f);
    if (!f->place)
        return nullptr;
    f->i = o;
    f->r = colourslot(o, 3);
    f->g = colourslot(o, 4);
    f->b = colourslot(o, 5);
    f->x = clampmapx(float(GetInt(o, 0)));
    f->y = clampmapy(float(GetInt(o, 1)));
    PlaySoundEffect(rs2snd);
    return f;
}

void trfball::update()
{
    if (gone)
        return;
    // A peer's values are kept on the map and to one turn, like its units'.
    x = clampmapx(float(GetInt(i, 0)));
    y = clampmapy(float(GetInt(i, 1)));
    // The flag is checked before the object's state, so a closed object that carried the flag
    // still bursts.
    if (GetInt(i, NETBURST) == 1) {
        destroy();
        return;
    }
    int st = ObjectState(i);
    if (st == OBJ_CLOSED || st == OBJ_DISCARDED) {
        leave();
        return;
    }
    drawball(x, y, GetInt(i, 2) % 360, r, g, b);
}

void trfball::destroy()
{
    if (gone)
        return;
    fballburst(x, y, r, g, b);
    leave();
}

void trfball::leave()
{
    gone = 1;
    // The slot is cleared only if it still holds this ball, since the table may have reused it.
    if (tableget(rfballs, place).get() == this)
        tableclear(rfballs, place);
}

void updatefballs()
{
    for (int n = 1; n <= tablelast(fballs, nofballs); n++)
        if (auto f = fballs[n])
            f->update();
}

void updaterfballs()
{
    for (int n = 1; n <= tablelast(rfballs, norfballs); n++)
        if (auto f = rfballs[n])
            f->update();
}

/*
 * Creates map lights in the lights table and draws them each frame. A new light in stance 0
 * follows the pointer in aim until a click fixes its bounds. Placed lights then swing between amin
 * and amax at their own speed, and those tied to a unit clear their slot once it is gone.
 */
#include "frontend/light.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "maps/editor.h"
#include "platform/input.h"
#include "platform/draw.h"
#include "platform/net.h"
#include "platform/random.h"
#include "units/unit.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/world.h"

static const float DEG = 3.14159265f / 180;

std::shared_ptr<TImage> lightpicture(int image) { return image == 1 ? generatorback : light1; }

std::shared_ptr<tlight> tlight::clight(int x, int y, int a, int amin, int amax, int r, int g, int b,
                                       const std::shared_ptr<TUnit> &u, int withunit,
                                       const std::shared_ptr<TImage> &im, int stance)
{
    auto l = std::make_shared<tlight>();
    l->image = (im && im == generatorback) ? 1 : 0;
    // The beam is drawn from its trimmed sprite, pushed 32 pixels out along the direction; any
    // other picture sits on (x, y).
    if (!im || im == light1) {
        l->im = lighttrim;
        l->tx = 32;
    } else {
        l->im = im;
        l->tx = 0;
    }
    l->s = RandomFloat(0.1f, 1.0f);
    l->x = x;
    l->y = y;
    l->a = float(a);
    l->amin = amin;
    l->amax = amax;
    l->r = r;
    l->g = g;
    l->b = b;
    l->u = u;
    l->withunit = withunit;
    l->stance = stance;
    l->place = tableinsert(lights, nolights, l); // corner lights come and go
    if (!l->place)
        return nullptr;
    return l;
}

// Only the editor makes lights in this state: the pointer's direction is the
// middle of the sweep and its distance, up to 180 pixels, the half-width in
// degrees. Placing stays blocked until the click that fixes them.
void tlight::aim()
{
    palettefade = -1;
    SetDrawRotation(0);
    SetColor(r, g, b);
    float px = float(PointerX() - camx), py = float(PointerY() - camy);
    a = angleto(float(x), float(y), px, py);
    int d = int(distance(float(x), float(y), px, py));
    int w = std::min(180, d);
    // Y is subtracted because screen y grows downward: at a = 90 and d = 100 the end point is 100
    // pixels straight above.
    float ex = x + d * cosf(a * DEG), ey = y - d * sinf(a * DEG);
    DrawLine(float(x), float(y), ex, ey);
    DrawRect(ex - 2, ey - 2, 4, 4);
    DrawLine(float(x), float(y), x + 50 * cosf((a + w) * DEG), y - 50 * sinf((a + w) * DEG));
    DrawLine(float(x), float(y), x + 50 * cosf((a - w) * DEG), y - 50 * sinf((a - w) * DEG));
    SetColor(r / 8, g / 8, b / 8);
    DrawOval(float(x - 50), float(y - 50), 100, 100);
    SetDrawRotation(360 - a);
    SetColor(r, g, b);
    DrawSprite(im, float(x), float(y));
    SetDrawRotation(0);
    SetColor(255, 255, 255);
    if (MouseClicked(1)) {
        stance = 1;
        palettefade = 0;
        ClearMouse();
        // Example: a pointer 120 pixels away at 30 degrees gives w = 120, so the light sweeps from
        // -90 to 150.
        amin = int(a - w);
        amax = int(a + w);
    }
}

void tlight::update()
{
    if (stance == 0) {
        aim();
        return;
    }
    if (pointinrect(x, y, -100 - camx, -100 - camy, 740 - camx, 580 - camy)) {
        SetDrawRotation(360 - a);
        SetColor(r, g, b);
        DrawSprite(im, x + tx * cosf(a * DEG), y - tx * sinf(a * DEG));
        SetDrawRotation(0);
        SetColor(255, 255, 255);
        // Past either bound the speed flips before the step, so a overshoots by less than one
        // step: a = 150.3, amax 150 and s 0.5 give s = -0.5 and a = 149.8.
        if (a >= amax || a <= amin)
            s = -s;
        a += s;
    }
    if (withunit == 1) {
        int st = u && u->obj ? ObjectState(u->obj) : 0;
        if (!u || u->life <= 0 || st == OBJ_CLOSED || st == OBJ_DISCARDED)
            if (tableget(lights, place).get() == this)
                tableclear(lights, place);
    }
}

void updatelights()
{
    for (int i = 1; i <= tablelast(lights, nolights); i++)
        if (auto l = lights[i]) // held: a light may remove itself
            l->update();
}

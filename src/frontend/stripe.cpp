#include "frontend/stripe.h"

#include <cmath>

#include "assets/assets.h"
#include "maps/editor.h"
#include "platform/input.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/world.h"

static const float DEG = 3.14159265f / 180;

std::shared_ptr<tstripe> tstripe::clight(int ix, int iy, int tx, int ty, int r, int g, int b, int a, int stance)
{
    auto st = std::make_shared<tstripe>();
    st->x = float(ix);
    st->y = float(iy);
    st->s = 3;
    st->a = float(a);
    st->ix = ix;
    st->iy = iy;
    st->tx = tx;
    st->ty = ty;
    st->r = r;
    st->g = g;
    st->b = b;
    st->stance = stance;
    st->place = tableadd(stripes, nostripes, st);
    if (!st->place)
        return nullptr;
    return st;
}

// Only the editor makes stripes in this state: the direction snaps to the
// nearest multiple of 90 degrees and the length to whole tiles.
void tstripe::aim()
{
    palettefade = -1;
    SetDrawRotation(0);
    SetColor(r, g, b);
    float px = float(PointerX() - camx), py = float(PointerY() - camy);
    a = float((int(angleto(x, y, px, py) + 45) / 90) * 90);
    int d = (int(distance(x, y, px, py)) / tilesize) * tilesize;
    // rounded: cos 90 is not exactly 0 in floats, and truncating would put
    // the end a pixel off its axis
    int ex = int(lroundf(x + d * cosf(a * DEG))), ey = int(lroundf(y - d * sinf(a * DEG)));
    DrawLine(x, y, float(ex), float(ey));
    DrawRect(float(ex - 2), float(ey - 2), 4, 4);
    SetDrawRotation(360 - a);
    DrawSprite(stripe, x, y);
    SetDrawRotation(0);
    SetColor(255, 255, 255);
    if (MouseClicked(1)) {
        stance = 1;
        palettefade = 0;
        ix = int(x);
        iy = int(y);
        tx = ex;
        ty = ey;
        ClearMouse();
    }
}

void tstripe::update()
{
    if (stance == 0) {
        aim();
        return;
    }
    if (pointinrect(int(x), int(y), -100 - camx, -100 - camy, 740 - camx, 580 - camy)) {
        SetDrawRotation(360 - a);
        SetColor(r, g, b);
        DrawSprite(stripe, x, y);
        SetDrawRotation(0);
        SetColor(255, 255, 255);
    }
    x += s * cosf(a * DEG);
    y -= s * sinf(a * DEG);
    run += s;
    // An end point off the stripe's path (a map file may hold one) is never
    // reached: the run also ends after the start-to-end distance.
    if (distance(x, y, float(tx), float(ty)) < s || run >= distance(float(ix), float(iy), float(tx), float(ty))) {
        x = float(ix);
        y = float(iy);
        run = 0;
        s = RandomFloat(3, 7);
    }
}

void updatestripes()
{
    for (int i = 1; i <= tablelast(stripes, nostripes); i++)
        if (auto s = stripes[i]) // held: an update may clear its entry
            s->update();
}

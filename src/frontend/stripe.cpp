#include "frontend/stripe.h"

#include <cmath>

#include "assets/assets.h"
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

void tstripe::update()
{
    if (stance != 1)
        return; // aiming belongs to the map editor
    if (pointinrect(int(x), int(y), -100 - camx, -100 - camy, 740 - camx, 580 - camy)) {
        SetDrawRotation(360 - a);
        SetColor(r, g, b);
        DrawSprite(stripe, x, y);
        SetDrawRotation(0);
        SetColor(255, 255, 255);
    }
    x += s * cosf(a * DEG);
    y -= s * sinf(a * DEG);
    if (distance(x, y, float(tx), float(ty)) < s) {
        x = float(ix);
        y = float(iy);
        s = RandomFloat(3, 7);
    }
}

void updatestripes()
{
    for (int i = 1; i <= tablelast(stripes, nostripes); i++)
        if (auto s = stripes[i]) // held: an update may clear its entry
            s->update();
}

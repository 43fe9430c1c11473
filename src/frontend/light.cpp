#include "frontend/light.h"

#include <cmath>

#include "assets/assets.h"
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

void tlight::update()
{
    if (stance != 1)
        return; // aiming belongs to the map editor
    if (pointinrect(x, y, -100 - camx, -100 - camy, 740 - camx, 580 - camy)) {
        SetDrawRotation(360 - a);
        SetColor(r, g, b);
        DrawSprite(im, x + tx * cosf(a * DEG), y - tx * sinf(a * DEG));
        SetDrawRotation(0);
        SetColor(255, 255, 255);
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

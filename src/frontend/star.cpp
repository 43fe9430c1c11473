#include "frontend/star.h"

#include "platform/draw.h"
#include "platform/random.h"
#include "world/world.h"

std::shared_ptr<tstar> tstar::cstar(int x, int y, float sx, float sy)
{
    auto s = std::make_shared<tstar>();
    s->x = float(x);
    s->y = float(y);
    s->sx = sx;
    s->sy = sy;
    return s;
}

// One axis of the wrap: past the far edge back by the span, before the near
// edge on by the span, else drift.
static float wrapaxis(float v, float lo, float span, float drift)
{
    if (v >= lo + span)
        return v - span;
    if (v < lo)
        return v + span;
    return v + drift * timescale;
}

void tstar::update()
{
    DrawRect(x, y, 4, 4);
    x = wrapaxis(x, float(-camx), SCREENW, sx);
    y = wrapaxis(y, float(-camy), SCREENH, sy);
}

void makestars(int n)
{
    float vx = RandomFloat(-3.5f, 3.5f);
    float vy = RandomFloat(-3.5f, 3.5f);
    for (int i = 1; i <= n && i < MAXSTARS; i++) {
        int x = int(RandomFloat(0, float(mapw * tilesize)));
        int y = int(RandomFloat(0, float(maph * tilesize)));
        stars[i] = tstar::cstar(x, y, vx, vy);
    }
}

void drawstars(int n)
{
    SetColor(30, 30, 30);
    for (int i = 1; i <= n && i < MAXSTARS; i++) {
        if (stars[i])
            stars[i]->update();
    }
    SetColor(255, 255, 255);
}

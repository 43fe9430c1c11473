#include "frontend/afis.h"

#include <algorithm>

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "world/screen.h"
#include "world/world.h"

int afisrows[AFISROWS];


// The first free row: y = 4 for row 0, 20 n for row n. With every row in
// use the last row is shared rather than looking past the table.
static int freerow()
{
    int y = 0;
    do {
        y += 4;
    } while (y / 20 < AFISROWS && afisrows[y / 20] != 0);
    if (y / 20 >= AFISROWS)
        y = (AFISROWS - 1) * 20;
    afisrows[y / 20] = 1;
    return y;
}

std::shared_ptr<tafis> tafis::cafis(const std::string &text, int r, int g, int b, int local, int)
{
    auto a = std::make_shared<tafis>();
    a->t1 = Milliseconds();
    a->obj = CreateObject(host);
    if (local == 0) {
        SetString(a->obj, netkind, "afis");
        SetString(a->obj, 0, text);
        SetInt(a->obj, 1, r);
        SetInt(a->obj, 2, g);
        SetInt(a->obj, 3, b);
    }
    // noafises never shrinks, so a full table reuses the entry of a line
    // that has ended.
    a->place = tableinsert(afises, noafises, a);
    if (!a->place) {
        CloseObject(a->obj);
        return nullptr;
    }
    a->x = 0;
    // Colours come from other machines too; the fade multiplies them as floats.
    a->r = std::clamp(r, 0, 255);
    a->g = std::clamp(g, 0, 255);
    a->b = std::clamp(b, 0, 255);
    a->y = freerow();
    a->tip = text;
    a->timer = AFISLIFE;
    return a;
}

void tafis::update()
{
    timer -= timescale;
    float m = std::min(timer, float(AFISFADE));
    SetColor(int(r * m / AFISFADE), int(g * m / AFISFADE), int(b * m / AFISFADE));
    DrawSprite(bar, screenx(x), screeny(y - 15));
    int shown = std::max(0, (Milliseconds() - t1) / 16);
    DrawString(tip.substr(0, std::min<size_t>(tip.size(), size_t(shown))), screenx(x + 20),
               screeny(y));
    if (timer < 0) {
        int row = y / 20;
        if (row >= 0 && row < AFISROWS)
            afisrows[row] = 0;
        CloseObject(obj);
        tableclear(afises, place);
    }
}

void updateafises()
{
    tableeach(afises, noafises, [](tafis &a) { a.update(); });
}

void resetafises()
{
    for (int &r : afisrows)
        r = 0;
    tablereset(afises, noafises);
}

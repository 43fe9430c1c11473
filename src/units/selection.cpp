// A unit's part in the local user's selection and orders, and its overlays:
// the targeted ring, the hover ring with life and recall bars, the body tint
// and the minimap dot.
#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "players/player.h"
#include "units/unit.h"
#include "world/geometry.h"
#include "world/minimap.h"
#include "world/world.h"

static bool friendly(const TUnit &u) { return localplayer && u.player == localplayer->Name; }

static bool pointernear(const TUnit &u)
{
    return std::fabs(float(mx - camx) - u.x) <= 15 && std::fabs(float(my - camy) - u.y) <= 15;
}

static void ring(const TUnit &u)
{
    SetDrawRotation(float(u.r));
    DrawSprite(selection1, u.x, u.y);
    SetDrawRotation(0);
}

// 1. The ring of a unit picked as an attack target.
static void targetedring(TUnit &u)
{
    if (u.blip == 0)
        return;
    u.blip -= 1;
    u.r += 6;
    if (u.r >= 360)
        u.r = 0;
    if (u.compowned == 1)
        SetColor(0, 255, 0);
    else if (friendly(u))
        SetColor(255, 255, 0);
    else
        SetColor(255, 0, 0);
    ring(u);
}

// 2. The selection box takes the local user's own units.
static void boxselect(TUnit &u)
{
    if (dragging != 1)
        return;
    bool inbox = pointinrect(int(u.x), int(u.y), selleft, seltop, selright, selbottom) ||
                 pointernear(u);
    u.selected = inbox && u.compowned == 1 && u.obj && ObjectIsLocal(u.obj) ? 1 : 0;
}

// The enemy object nearest to the point within reach: 20 pixels, twice that
// for a barracks.
static TUnitRef picktarget(const TUnit &u, int px, int py)
{
    TUnitRef best;
    float reach = 20;
    int ci = px / CELLSIZE, cj = py / CELLSIZE;
    for (int i = ci - 1; i <= ci + 1; i++) {
        for (int j = cj - 1; j <= cj + 1; j++) {
            if (!ingrid(i, j))
                continue;
            for (const TUnitRef &c : cells[i][j]) {
                if (!c || c->player == u.player || c->life <= 0 || c->ismine ||
                    !(c->deployed || c->isbuilding))
                    continue;
                float d = distance(float(px), float(py), c->x, c->y);
                float lim = c->unittype == "baracks" ? 2 * reach : reach;
                if (d <= lim) {
                    best = c;
                    reach = d;
                }
            }
        }
    }
    return best;
}

// 3. Holding the right button gives the selected unit an order.
static void giveorder(TUnit &u)
{
    if (!u.selected || !MouseHeld(2))
        return;
    std::string order = attackmode == 1 ? "attackmove" : "move";
    TUnitRef target;
    int px, py;
    if (mx >= 0 && mx <= 100 && my >= 380 && my <= 480 && dragging == 0 && nodrag == 0) {
        // A point of the minimap; it can lie past the map's edge.
        px = int(clampmapx(mapw * mx * 0.3f + mx));
        py = int(clampmapy(maph * (my - 380) * 0.3f + my - 380));
    } else {
        px = mx - camx;
        py = my - camy;
        target = picktarget(u, px, py);
        if (target) {
            order = "attack";
            target->blip = 60;
        }
    }
    auto c = tcommand::ccommand(order, px, py, target);
    if (KeyHeld(VK_LSHIFT)) {
        c->addordertounit(u);
    } else {
        u.clearqueue();
        c->orderunit(u);
    }
    nodrag = 0;
}

// One bar 20 pixels beside the centre, filled to f.
static void drawbar(const TUnit &u, float side, float f, float top)
{
    float bx = u.x + side, by = u.y;
    DrawSprite(ub, bx, top);
    DrawSprite(lb, bx, by + 17);
    SetDrawScale(1, f * 30 / 4);
    DrawSprite(mb, bx, (1 - f) * 15 + by);
    SetDrawScale(1, 1);
}

// 4. Hover ring with the life and recall bars.
static void hover(TUnit &u)
{
    if (pointernear(u))
        u.s2 = std::min(1.0f, u.s2 + 0.1f);
    else
        u.s2 = std::max(0.0f, u.s2 - 0.1f);
    if (u.s2 <= 0)
        return;
    u.r += 3;
    if (u.r >= 360)
        u.r = 0;
    int v = int(255 * u.s2);
    SetColor(u.compowned != 1 ? v : 0, friendly(u) ? v : 0, 0);
    ring(u);
    float f = u.maxlife > 0 ? std::max(0.0f, u.life / u.maxlife) : 0;
    SetColor(0, v, int(128 * u.s2));
    drawbar(u, -20, f, (1 - f) * 30 + u.y - 17);
    float t = std::min(1.0f, u.timer3 / 300);
    SetColor(v, 0, v);
    drawbar(u, 20, std::max(0.0f, t), u.y - 17 + std::max(0.0f, 1 - u.timer3 / 300) * 30);
    SetColor(255, 255, 255);
}

void TUnit::DrawSelected()
{
    if (!isbuilding) {
        targetedring(*this);
        boxselect(*this);
        giveorder(*this);
        hover(*this);
    }
    // 5. The body colour the caller draws in; a stunned unit darkens, never
    // below black.
    int r = ur, g = ug, b = ub;
    if (!isbuilding) {
        float f = std::max(0.0f, 1 - 1.5f * stun);
        if (selected) {
            r = 130;
            g = 100;
            b = 70;
        }
        r = int(r * f);
        g = int(g * f);
        b = int(b * f);
    }
    SetColor(r, g, b);
    // 6. The minimap dot.
    plotminimap(x, y, 1 + sz, r, g, b);
}

/*
 * Upgrade buildings, owned here or replicated. Each holds one upgrade type in utype, which
 * applyupgrade grants to the owner at placement and removeupgrade takes back at destruction.
 * switchupgrade lets the local user change the type, paying through paychoice, and utypes marks
 * the types already had. Active frames publish the type in slot 0. Replicas read it back,
 * range-checked, for the icon, and both kinds share the pulse-and-swing drawing in drawupg.
 */
#include "buildings/upg.h"

#include <algorithm>

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "players/upgrade.h"
#include "world/world.h"

// Indexed by upgrade type. Type 1 costs 0, and cupg also marks it as had.
const int upgradeprices[UNITTYPES] = {0, 0, 10, 20, 20, 20};

TUnitRef cupg(int x, int y, const TPlayerRef &owner, int r, int g, int b, const std::string &side)
{
    auto t = std::make_shared<TUpg>();
    t->utype = 1;
    t->utypes[1] = 2;
    t->sz = 1;
    TUnitRef made = enterbuilding(t, BK_UPG, x, y, owner ? owner->place : 0, owner, r, g, b, side);
    if (made)
        made->sz = 1;
    return made;
}

// pla.get() passes the owner's raw record, which is null for an owner index outside players.
void TUpg::placed() { applyupgrade(pla.get(), this); }

void TUpg::destroyed() { removeupgrade(pla.get(), this); }

// Payment comes first, so a refused payment changes nothing. The old level is removed while utype
// still names it, and only then is the new one applied, so the owner never holds both. Example:
// utype 1 with type 3 not yet had charges 10, removes type 1 and applies type 3.
int switchupgrade(const TUnitRef &u, int k)
{
    auto g = std::dynamic_pointer_cast<TUpg>(u);
    if (!g || g->gone || !paychoice(*g, k, upgradeprices))
        return 0;
    // Only a placed building hosts a level; one still placing has none yet.
    int hosting = g->stance != BS_PLACING;
    if (hosting)
        removeupgrade(localplayer.get(), g.get());
    g->utype = k;
    if (hosting)
        applyupgrade(localplayer.get(), g.get());
    g->utypes[k] = 2;
    return 1;
}

// Entry 0 is null; drawupgicon's range check keeps it from being used.
static const TImageRef *upgicons[UNITTYPES] = {nullptr, &speedupg, &mitupg, &lasupg, &lifeupg,
                                               &dmgupg};

// As fade goes 0 → 1, the icon rises from 35 to 41 px above the centre.
void drawupgicon(const TUnit &u, float fade)
{
    if (fade <= 0 || u.utype < 1 || u.utype >= UNITTYPES)
        return;
    SetColor(int(u.ur * fade), int(u.ug * fade), int(u.ub * fade));
    DrawSprite(*upgicons[u.utype], u.x, u.y - 35 - 6 * fade);
    SetColor(255, 255, 255);
}

// Only for the local user's building while the right button is held. A pointer within 15 px
// selects it and makes it selbuilding. Moving away deselects it while other selections are
// counted. With nothing counted and no panel shown, it is deselected.
void TUpg::updateselected()
{
    if (compowned != 1 || !MouseHeld(2))
        return;
    int wx = mx - camx, wy = my - camy;
    int over = std::abs(wx - x) <= 15 && std::abs(wy - y) <= 15;
    if (over && !selected) {
        selected = 1;
        selbuilding = shared_from_this();
        nselected += 1;
    } else if (!over && selected && nselected != 0) {
        selected = 0;
        nselected -= 1;
    } else if (selected && nselected == 0 && panelshown == 0) {
        selected = 0;
    }
}

// Scale pulse: every 2000±500 ms ssz goes 0 and sz shrinks 0.05 a frame to 0.7, grows back to 1,
// then rests at ssz −1. Swing: every 3000±500 ms a direction is drawn, and a 0 becomes −1; rot
// moves 10 degrees a frame to ±90, then snaps to 0. The timers only advance while on screen.
void drawupg(TUnit &u, float &ssz, int &timerrot, int &rot, int &rots, int &timerss)
{
    if (!onscreen(u))
        return;
    int now = Milliseconds();
    if (ssz == 1 && u.sz < 1)
        u.sz += 0.05f;
    if (u.sz >= 1 && ssz == 1)
        ssz = -1;
    if (ssz == 0 && u.sz > 0.7f)
        u.sz -= 0.05f;
    else if (ssz == 0)
        ssz = 1;
    if (now - timerss > 2000 + RandomInt(-500, 500)) {
        timerss = now;
        ssz = 0;
    }
    SetColor(u.ur, u.ug, u.ub);
    SetDrawScale(u.sz, u.sz);
    DrawSprite(upgfront, u.x, u.y);
    SetDrawScale(1, 1);
    if (now - timerrot > 3000 + RandomInt(-500, 500)) {
        timerrot = now;
        rots = RandomInt(0, 1);
        if (rots == 0)
            rots = -1;
    }
    if (rots != 0 && std::abs(rot) < 90) {
        rot += 10 * rots;
    } else {
        rot = 0;
        rots = 0;
    }
    SetDrawRotation(float(rot));
    DrawSprite(upgback, u.x, u.y);
    SetDrawRotation(0);
    SetColor(255, 255, 255);
}

void TUpg::active()
{
    if (!smallframe(0))
        return;
    drawselring(*this, 0);
    drawupgicon(*this, s2);
    SetInt(obj, 0, utype);
    SetInt(obj, netx, int(x));
    SetInt(obj, nety, int(y));
    // Slots 4 and 5 are always 0 here.
    SetInt(obj, 4, 0);
    SetInt(obj, 5, 0);
    SetInt(obj, 7, stance);
    SetInt(obj, 28, place);
    DrawSelected();
    updateselected();
    drawupg(*this, ssz, timerrot, rot, rots, timerss);
    SetInt(obj, 10, int(life));
}

TUnitRef crupg(const TNetObjectRef &o)
{
    auto r = std::make_shared<TRUpg>();
    // utype stays 1 only until the first frame reads slot 0.
    r->utype = 1;
    r->sz = 1;
    if (!setupreplica(r, BK_UPG, o))
        return nullptr;
    return r;
}

void TRUpg::frame()
{
    settile(int(x) / tilesize, int(y) / tilesize, shared_from_this());
    life = float(GetInt(obj, 10));
    stance = GetInt(obj, 7);
    rt = GetInt(obj, 28);
    // An upgrade from another machine names one of the five or none.
    int u = GetInt(obj, 0);
    // A 0 makes drawupgicon draw nothing.
    utype = u >= 1 && u < UNITTYPES ? u : 0;
    if (stance == BS_ACTIVE) {
        territoryalert(*this, 0);
        drawcommon(*this, s2, 0, 0);
        drawupgicon(*this, s2);
        DrawSelected();
        drawupg(*this, ssz, timerrot, rot, rots, timerss);
    } else if (stance == BS_CONSTRUCTING) {
        DrawSelected();
        animate();
    }
}

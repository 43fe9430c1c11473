/*
 * Towers, owned here or replicated from another machine. The factory fixes the tower's damage and
 * birth time. Each active frame, smallframe destroys the tower once its lifetime has passed;
 * otherwise the frame handles selection and right-click targeting, writes the network state, looks
 * for an enemy and lets Attack turn the turret and fire. The flash, recoil and turret are drawn
 * after that. A shot is announced through slot 16, with the aim point in slots 23 and 22 and the
 * damage in slot 31. Each replica applies the shot to its own machine's objects with local 0, so
 * it awards no kill points.
 */
#include "buildings/tower.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "units/combat.h"
#include "world/geometry.h"
#include "world/world.h"

// Angles here are in degrees and the y axis grows downward, which is why y terms subtract the
// sine.
static const float DEG = 3.14159265f / 180;

TUnitRef ctower(int x, int y, const TPlayerRef &owner, int r, int g, int b,
                const std::string &side)
{
    auto t = std::make_shared<ttower>();
    t->range = TOWERRANGE;
    // Fixed now: a later damage upgrade does not change standing towers.
    t->dmg = TOWERDAMAGE * (owner ? owner->OvDmg : 1.0f);
    // The lifetime counts from here, placing and construction included.
    t->timer3 = float(Milliseconds());
    return enterbuilding(t, BK_TOWER, x, y, owner ? owner->place : 0, owner, r, g, b, side);
}

// A mine deposit is never a target, nor is anything already at zero life.
static int foe(const TUnit &t, const TUnit &o)
{
    return o.player != t.player && o.life > 0 && o.ismine == 0;
}

// Impact spark a little back along the line from the victim's centre.
static void impact(const TUnit &o, int angle)
{
    // Worked example: with angle 0 and back 10, the spark lands 10 px to the victim's left (the
    // side the shot came from), then shifts up to 7 px on both axes.
    float back = RandomFloat(0, 15), shift = RandomFloat(-7, 7);
    float ix = o.x - back * cosf(angle * DEG) + shift;
    float iy = o.y + back * sinf(angle * DEG) + shift;
    buildingexp(ix, iy, 255, 255, 255, biexp, 60, RandomInt(0, 360), nullptr);
}

// Each candidate is projected onto the firing line at its own distance d and is hit when within
// TOWERHITBOX on both axes. Example: from (0,0) at angle 0, a foe at (100,20) has d≈102 and
// projects to (102,0); the offsets are 2 and 20, both within 25, so it is hit. Units must be
// deployed unless they are buildings.
void towershot(TUnit &t, int angle, float dmg, int local)
{
    eachincells(t.x, t.y, t.range, [&](TUnit &o) {
        float d = distance(t.x, t.y, o.x, o.y);
        if (d > t.range || !foe(t, o) || (!o.deployed && o.isbuilding != 1))
            return;
        float px = t.x + d * cosf(angle * DEG), py = t.y - d * sinf(angle * DEG);
        if (std::abs(int(o.x) - px) > TOWERHITBOX || std::abs(int(o.y) - py) > TOWERHITBOX)
            return;
        o.life -= dmg;
        o.dmged = 1;
        // With dmg 15, a collector loses only 3 (15 minus 12), while a laser loses 30.
        if (o.unittype == "scollector")
            o.life += dmg * 4 / 5;
        else if (o.unittype == "laser")
            o.life -= dmg;
        impact(o, angle);
        // The victim's own worth, whichever object was aimed at.
        if (o.life <= 0 && local && localplayer)
            localplayer->uppoints += o.maxlife;
    });
}

// The turret turns at most 5×timescale degrees a frame. It fires only after more than 1000 ms and
// when within 10 degrees of the target. It fires along anglefront, not a, so the line can be up to
// 10 degrees off, and the 25 px box absorbs part of that.
void ttower::Attack()
{
    if (!enemy)
        return;
    float a = angleto(x, y, enemy->x, enemy->y);
    anglefront = turntoward(anglefront, a, 5 * timescale);
    int now = Milliseconds();
    if (now - timer <= TOWERRELOAD || !anglesnear(anglefront, a, 10))
        return;
    towershot(*this, int(anglefront), dmg, compowned == 1);
    timer = now;
    attacked = 1;
    amps = 1;
    l = 1;
    la = int(a);
    SetFloat(obj, 23, enemy->x);
    SetFloat(obj, 22, enemy->y);
    buildingexp(x, y, 255, 255, 255, texp, 30, int(90 - a), tantexpsnd);
}

// attacked 1 means a shot happened this frame: slot 16 is raised and attacked becomes the current
// time. After 300 ms the slot is lowered. Example: a shot at 5000 keeps slot 16 at 1 until about
// 5301.
void ttower::SetNetData()
{
    if (!obj || objclosed(obj))
        return;
    SetInt(obj, netx, int(x));
    SetInt(obj, nety, int(y));
    SetInt(obj, 4, int(angleback));
    SetInt(obj, 5, int(anglefront));
    SetInt(obj, 7, stance);
    SetInt(obj, 8, int(timer3));
    SetInt(obj, TOWERSLOTLA, la);
    int now = Milliseconds();
    if (attacked == 1) {
        SetInt(obj, 16, 1);
        attacked = std::max(now, 2); // 0 and 1 mean something else
    } else if (attacked != 0 && now - attacked > 300) {
        SetInt(obj, 16, 0);
    }
    SetInt(obj, 21, ready ? 1 : 0);
    ready = 0;
    SetInt(obj, 24, int(amp));
    SetInt(obj, 28, place);
    SetFloat(obj, 31, dmg);
}

// The fill is 1 at birth and 0.5 after 15 s.
static void lifetimebar(const TUnit &t, float fade, float born)
{
    if (fade <= 0)
        return;
    SetColor(int(255 * fade), 0, int(255 * fade));
    drawbar(t.x + 20, t.y, 30, 1 - (Milliseconds() - born) / TOWERLIFETIME);
    SetColor(255, 255, 255);
}

// l goes 1 → 0.6 → 0.2 → −0.2, so a flash is drawn three frames, at brightness 0.6, 0.2 and 0.
static void flash(const TUnit &t, float &l, int la)
{
    if (l <= 0)
        return;
    l -= 0.4f;
    float v = std::max(0.0f, l);
    SetDrawRotation(float(360 - la));
    SetColor(int(200 * v), int(255 * v), int(255 * v));
    DrawSprite(bam, t.x, t.y);
    SetDrawRotation(0);
    SetColor(255, 255, 255);
}

// Base and turret, the turret pushed back by the recoil away from (ex, ey).
static void drawturret(const TUnit &t, float amp, float ex, float ey)
{
    if (!onscreen(t))
        return;
    SetColor(t.ur, t.ug, t.ub);
    DrawSprite(towerback, t.x, t.y);
    float a = angleto(t.x, t.y, ex, ey);
    SetDrawRotation(360 - t.anglefront);
    DrawSprite(tower, t.x - amp * cosf(a * DEG), t.y + amp * sinf(a * DEG));
    SetDrawRotation(0);
    SetColor(255, 255, 255);
}

// Only while the right button is held. The pointer's world point picks the tile's occupant. An own
// unit clears the mouse instead of being targeted; any other occupant that is not a mine becomes
// the forced target and blips for 60.
void ttower::choosetarget()
{
    if (!MouseHeld(2))
        return;
    int wx = mx - camx, wy = my - camy;
    TUnitRef o = wx >= 0 && wy >= 0 ? tileat(wx / tilesize, wy / tilesize) : nullptr;
    if (o && o->player == player) {
        ClearMouse();
    } else if (o && o->ismine == 0) {
        attackenemy = o;
        o->blip = 60;
    }
    nodrag = 0;
}

// Drag selection applies only to the local user's tower whose object is local. A forced target is
// dropped once it dies or leaves range. Recoil: amp rises 3, 6, 9, 12, then falls back by 3 a
// frame to 0, and it resets at once without an enemy. With no enemy the turret aims at (x+1, y),
// which is angle 0.
void ttower::active()
{
    if (!smallframe(Milliseconds() - timer3 > TOWERLIFETIME))
        return;
    lifetimebar(*this, s2, timer3);
    drawselring(*this, 0);
    if (selected)
        choosetarget();
    if (dragging == 1)
        selected = pointinrect(int(x), int(y), selleft, seltop, selright, selbottom) &&
                   compowned == 1 && ObjectIsLocal(obj);
    updatecommands();
    SetNetData();
    if (attackenemy &&
        (attackenemy->life <= 0 || distance(x, y, attackenemy->x, attackenemy->y) > range))
        attackenemy = nullptr;
    enemyfound = checkenemy(attackenemy ? CHECK_SPECIFIC : CHECK_LIFELESS);
    if (enemyfound)
        Attack();
    flash(*this, l, la);
    DrawSelected();
    if (amp < 10 && amps == 1)
        amp += 3;
    else
        amps = 0;
    if (amp > 0 && amps == 0)
        amp -= 3;
    if (!enemy)
        amp = 0;
    drawturret(*this, amp, enemy ? enemy->x : x + 1, enemy ? enemy->y : y);
    SetInt(obj, 10, int(life));
}

// The lifetime bar of a replica counts from when this machine created it, not from the owner's
// factory call.
TUnitRef crtower(const TNetObjectRef &o)
{
    auto r = std::make_shared<trtower>();
    r->range = TOWERRANGE;
    r->timer3 = float(Milliseconds());
    if (!setupreplica(r, BK_TOWER, o))
        return nullptr;
    return r;
}

// A shot the owner announced, applied here to the objects of this machine.
static void replicashot(trtower &t)
{
    int now = Milliseconds();
    // timer2: a shot was applied before, so timer holds its time.
    if (GetInt(t.obj, 16) != 1 || (t.timer2 && now - t.timer <= 400))
        return;
    t.timer = now;
    t.timer2 = 1;
    t.l = 1;
    // A float past the int range would not convert: the aim stays on the map.
    t.xb = int(clampmapx(GetFloat(t.obj, 23)));
    t.yb = int(clampmapy(GetFloat(t.obj, 22)));
    float d = GetFloat(t.obj, 31);
    // Damage from another machine is never negative nor absurd.
    t.dmg = std::isfinite(d) ? std::clamp(d, 0.0f, 1000.0f) : 0;
    float a = angleto(t.x, t.y, float(t.xb), float(t.yb));
    towershot(t, int(a), t.dmg, 0);
    buildingexp(t.x, t.y, 255, 255, 255, texp, 30, int(90 - a), tantexpsnd);
}

// A replica still constructing removes itself once its life reads 0 or less. The clamps keep
// remote values inside the ranges drawing uses (recoil 0..10, flash angle 0..359).
void trtower::frame()
{
    settile(int(x) / tilesize, int(y) / tilesize, shared_from_this());
    life = float(GetInt(obj, 10));
    stance = GetInt(obj, 7);
    rt = GetInt(obj, 28);
    if (!pla)
        findowner();
    if (stance == BS_CONSTRUCTING) {
        DrawSelected();
        animate();
        if (life <= 0)
            smash();
        return;
    }
    if (stance != BS_ACTIVE)
        return;
    territoryalert(*this, 0);
    drawcommon(*this, s2, 0, 0);
    lifetimebar(*this, s2, timer3);
    la = std::clamp(GetInt(obj, TOWERSLOTLA), 0, 359);
    flash(*this, l, la);
    DrawSelected();
    anglefront = float(std::clamp(GetInt(obj, 5), -720, 720));
    amp = float(std::clamp(GetInt(obj, 24), 0, 10));
    drawturret(*this, amp, float(xb), float(yb));
    replicashot(*this);
}

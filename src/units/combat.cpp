/*
 * Units pick targets and deal damage here. checkenemy refreshes u.enemy at most every 250 ms, and
 * the attack routines act on that target each frame: aimed guns with a reload, a continuous beam,
 * and a charge that blasts on contact. Each hit is announced through the shooter's net object
 * slots. remotehit applies hits reported by other machines to this machine's objects, but only
 * after it has checked the table places and the shot point.
 */
#include "units/combat.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/net.h"
#include "platform/random.h"
#include "players/player.h"
#include "units/effects.h"
#include "units/path.h"
#include "world/geometry.h"
#include "world/world.h"

static const float DEG = 3.14159265358979f / 180;

// ---- target search

static bool foe(const TUnit &u, const TUnit &c)
{
    // Objects with ismine set, dead objects and the unit's own side never count.
    return c.player != u.player && c.life > 0 && !c.ismine;
}

// One pass over the cells around the unit for units (buildings = 0) or
// buildings; closest keeps the nearest, else the one with the least life.
static void searchpass(TUnit &u, bool closest, int buildings)
{
    // The distance search starts at the unit's range, and the weakest-target search at 3000 life.
    int best = closest ? int(u.range) : 3000;
    eachincells(u.x, u.y, u.range, [&](TUnit &c) {
        // Units have to be deployed to be targets, but buildings do not.
        if (c.isbuilding != buildings || !foe(u, c) || (!buildings && !c.deployed))
            return;
        float d = distance(u.x, u.y, c.x, c.y);
        // Whole pixels: a later one at an equal truncated distance wins.
        if (closest && int(d) <= best) {
            u.enemy = c.shared_from_this();
            best = int(d);
        } else if (!closest && d <= u.range && c.life <= best) {
            u.enemy = c.shared_from_this();
            best = int(c.life);
        }
    });
}

static int specific(TUnit &u)
{
    TUnitRef t = u.attackenemy;
    if (!t)
        return 0;
    // An ordered target that has gone, is not deployed or is dead is dropped, which ends the
    // pursuit.
    if (t->ismine || (!t->deployed && !t->isbuilding) || t->life <= 0) {
        u.attackenemy = nullptr;
        return 0;
    }
    if (distance(u.x, u.y, t->x, t->y) > u.range)
        return 0; // still walking toward it
    u.enemy = t;
    return 1;
}

int TUnit::checkenemy(int mode)
{
    int now = Milliseconds();
    // Between searches the last target stays while it is alive, so a call 100 ms after a search
    // does not rescan.
    if (!(now - timer6 > 250))
        return enemy && enemy->life > 0 ? 1 : 0;
    timer6 = now;
    // Cleared first so that a search that finds nothing leaves no old target behind.
    enemy = nullptr;
    if (mode == CHECK_SPECIFIC)
        return specific(*this);
    if (mode != CHECK_CLOSEST && mode != CHECK_LIFELESS)
        return 0;
    // Units come first, and buildings are searched only when no unit qualified.
    searchpass(*this, mode == CHECK_CLOSEST, 0);
    if (!enemy)
        searchpass(*this, mode == CHECK_CLOSEST, 1);
    return enemy ? 1 : 0;
}

// ---- shared pieces of the weapons

// The hit is announced in the shooter's slots for the victim's machine.
static void announce(TUnit &u, const TUnit &t, bool point)
{
    if (!u.obj)
        return;
    // Slot 25 carries the victim's side and slots 19 and 20 its rt and rp places, which together
    // name the victim; aimed guns add the hit point in slots 23 and 22.
    SetString(u.obj, 25, t.player);
    SetFloat(u.obj, 19, float(t.rt));
    SetFloat(u.obj, 20, float(t.rp));
    if (point) {
        SetFloat(u.obj, 23, t.x);
        SetFloat(u.obj, 22, t.y);
    }
}

// A computer's victim turns on the shooter. Buildings and other machines'
// units take no orders here.
static void react(TUnit &t, const TUnit &u)
{
    if (t.compowned == 1 || t.isbuilding || !islocal(t))
        return;
    // The victim attack-moves to where the shooter stood when it fired.
    tcommand::ccommand("attackmove", int(u.x), int(u.y), nullptr)->orderunit(t);
}

// A computer's unit that outranges its target backs off while inside the
// target's range, and keeps walking instead of stopping to fire.
static void kite(TUnit &u, const TUnit &t, float d)
{
    // This applies only when the unit outranges the target and stands within the target's range
    // plus 10 pixels.
    if (u.compowned == 1 || !(t.range < u.range) || d > t.range + 10)
        return;
    // The angle runs from the target to the unit, so the 60-pixel step leads away from the target,
    // and y is subtracted as in the other movement code.
    float a = angleto(t.x, t.y, u.x, u.y) * DEG;
    float px = clampmapx(u.x + 60 * std::cos(a)), py = clampmapy(u.y - 60 * std::sin(a));
    setpath(u, int(px), int(py));
    u.CanAttack = 0;
}

static float bonusdamage(float dmg, float laserbonus, const TUnit &victim)
{
    // For example, a laserbonus of 0.5 turns 20 damage into 30 against a laser unit.
    return victim.unittype == "laser" ? dmg * (1 + laserbonus) : dmg;
}

// ---- aimed guns

void gunattack(tunitkind &u)
{
    TUnitRef t = u.enemy;
    if (!t)
        return;
    const TKind &k = *u.kind;
    // The aim angle is cut to whole degrees before the unit turns toward it.
    float a = float(int(angleto(u.x, u.y, t->x, t->y)));
    u.anglefront = turntoward(u.anglefront, a, 25 * timescale);
    int now = Milliseconds();
    // Stun stretches the reload (a stun of 0.5 doubles it), up to 50 ms of random delay is added,
    // and the gun must face within 10 degrees of the target.
    bool fire = now - u.timer > k.reload * (1 + 2 * u.stun) + RandomFloat(0, 50) &&
                anglesnear(u.anglefront, a, 10);
    if (fire) {
        u.timer = now;
        u.attacked = 1;
        u.amps = 1;
        t->life -= bonusdamage(u.dmg, k.laserbonus, *t);
        announce(u, *t, true);
        // The spark lands up to 15 pixels from the target on the shooter's side, shifted by up to
        // 7 pixels on each axis.
        float r = RandomFloat(0, 15), back = angleto(t->x, t->y, u.x, u.y) * DEG;
        float s = RandomFloat(-7, 7);
        if (k.spark)
            k.spark(int(t->x + r * std::cos(back) + s), int(t->y - r * std::sin(back) + s));
        createunitexp(int(u.x), int(u.y), 255, 255, 255, texp, 30, int(90 - a), 1,
                      k.shot ? *k.shot : nullptr, 1);
        if (k.reacts)
            react(*t, u);
    } else if (k.reacts) {
        // Kiting happens only on frames when the gun does not fire.
        kite(u, *t, distance(u.x, u.y, t->x, t->y));
    }
}

// ---- beam

void beamvolume(TUnit &u)
{
    if (u.ch)
        u.ch->SetVolume(viewvolume(u.x, u.y, 0, 0));
}

void drawbeam(const TUnit &u, float ex, float ey, float strength, int frame, bool twice)
{
    // With twice set, the beam flickers between half and full brightness and is drawn twice.
    float f = twice ? RandomFloat(0.5f, 1) : 1;
    float a = angleto(u.x, u.y, ex, ey);
    float d = distance(u.x, u.y, ex, ey);
    SetColor(int(u.ur * f * strength), int(u.ug * f * strength), int(u.ub * f * strength));
    // The beam sprite is drawn at the midpoint, rotated 360 - a and stretched to d/5 along its
    // length.
    SetDrawTransform(360 - a, d / 5, strength);
    float midx = (u.x + ex) / 2, midy = (u.y + ey) / 2;
    DrawSprite(laserbeam, midx, midy);
    if (twice)
        DrawSprite(laserbeam, midx, midy);
    SetDrawTransform(0, strength, strength);
    // p runs from 0 to 59/60, so one impact flash brightens while the other fades, each at most
    // half colour, and the frame is rounded down to an even number.
    float p = frame / 60.0f;
    int shown = (frame / 2) * 2;
    SetColor(int(u.ur * p / 2), int(u.ug * p / 2), int(u.ub * p / 2));
    DrawSprite(lexp, ex, ey, shown);
    SetColor(int(u.ur * (1 - p) / 2), int(u.ug * (1 - p) / 2), int(u.ub * (1 - p) / 2));
    DrawSprite(lexp, ex, ey, shown);
    SetDrawTransform(0, 1, 1);
    SetColor(255, 255, 255);
}

void beamattack(tunitkind &u)
{
    TUnitRef t = u.enemy;
    if (!t)
        return;
    // size grows by 0.05 each frame up to 1, so the beam fades in and reaches full strength after
    // 20 frames.
    if (u.size < 1)
        u.size += 0.05f;
    float a = angleto(u.x, u.y, t->x, t->y);
    u.anglefront = turntoward(u.anglefront, a, 25 * timescale);
    u.xb = int(t->x);
    u.yb = int(t->y);
    announce(u, *t, false);
    // Beam damage is per frame and scaled by timescale, while gun damage is per shot.
    t->life -= u.dmg * timescale;
    if (t->compowned != 1 && t->tx != u.x && t->ty != u.y)
        react(*t, u);
    kite(u, *t, float(int(distance(u.x, u.y, t->x, t->y))));
    // Stun grows by 0.1 each frame only while it is below 0.8, so it can end anywhere up to just
    // under 0.9.
    if (u.laserstun != 0 && t->stun < 0.8f)
        t->stun += 0.1f;
    beamvolume(u);
    // framecreate cycles through 0 to 59 and drives the impact flash crossfade in drawbeam.
    u.framecreate = (u.framecreate + 1) % 60;
    drawbeam(u, t->x, t->y, std::min(u.size, 1.0f), u.framecreate, true);
}

// ---- charge and blast

void blastdamage(TUnit &v, float dmg)
{
    v.life -= dmg;
    const std::string &k = v.unittype;
    // For example, 90 damage costs a generator 30 and a tower 180.
    if (v.isbuilding && (k == "scollector" || k == "upg" || k == "generator"))
        v.life += dmg * 2 / 3;
    if (v.isbuilding && k == "tower")
        v.life -= dmg;
}

void blast(const TUnit &source, float x, float y, float radius, float dmg, bool onlylocal)
{
    eachincells(x, y, radius, [&](TUnit &c) {
        // The source itself is skipped, as are objects that are not foes and units that are not
        // deployed.
        if (&c == &source || !foe(source, c) || !(c.deployed || c.isbuilding))
            return;
        if (onlylocal && !islocal(c))
            return;
        if (distance(x, y, c.x, c.y) <= radius)
            blastdamage(c, dmg);
    });
}

void tkamikaze::boom()
{
    blast(*this, x, y, 85, dmg, false);
    range = 110;
    if (obj)
        SetInt(obj, NETBLAST, 1);
}

void chargeattack(tunitkind &u)
{
    TUnitRef t = u.enemy;
    if (!t)
        return;
    float a = angleto(u.x, u.y, t->x, t->y);
    u.anglefront = turntoward(u.anglefront, a, 25 * timescale);
    // At each waypoint the order is renewed toward where the target is now.
    if (nearwaypoint(u)) {
        if (u.attackenemy)
            tcommand::ccommand("attack", 0, 0, u.attackenemy)->orderunit(u);
        else if (u.CanAttack == 1)
            tcommand::ccommand("attackmove", int(t->x), int(t->y), nullptr)->orderunit(u);
    }
    TPlayerRef o = unitowner(u);
    float ov = o ? o->OvSpeed : 1;
    int d = int(distance(u.x, u.y, t->x, t->y));
    // Farther than tilesize + 50 pixels, the unit walks its path at 3 times the owner's speed
    // factor; closer in, it rushes at 4 times.
    if (d > tilesize + 50) {
        u.speed = 3 * ov;
        if (u.pathstatus != 0)
            u.move();
    } else {
        // Straight at the target, past paths and stun; the cell follows.
        leavecell(u);
        u.x = clampmapx(u.x + timescale * u.speed * std::cos(a * DEG));
        u.y = clampmapy(u.y - timescale * u.speed * std::sin(a * DEG));
        if (u.deployed)
            entercell(u);
        u.speed = 4 * ov;
    }
    // Within 30 pixels, only a tkamikaze blasts, but every charging unit is destroyed.
    if (d <= 30) {
        if (auto *k = dynamic_cast<tkamikaze *>(&u))
            k->boom();
        u.Destroy();
    }
}

// ---- hits announced by other machines

// rt and rp name objects by table places, which every machine hands out
// on its own: the victim must also stand where the shot went.
static bool nearshot(const TUnit &v, const TRemoteHit &h)
{
    // The point may be off by up to three tiles, and a NaN or infinite point never passes.
    return std::isfinite(h.x) && std::isfinite(h.y) && distance(v.x, v.y, h.x, h.y) <= 3 * tilesize;
}

// NaN, infinite, zero and negative values give 0, and 1e30 becomes 250.
float remotedamage(float d) { return std::isfinite(d) && d > 0 ? std::min(d, MAXREMOTEDMG) : 0; }

void remotehit(const TRemoteHit &h)
{
    // This test has to come first: every comparison with NaN is false, so the range tests below
    // would let a NaN through.
    if (!std::isfinite(h.rt) || !std::isfinite(h.rp) || !std::isfinite(h.dmg) || h.dmg < 0)
        return;
    float dmg = remotedamage(h.dmg);
    // rt counts from 1 like the buildings table, and rp must be a valid unit slot.
    if (h.rt < 1 || h.rt >= float(MAXBUILDINGS) || h.rp < 0 || h.rp >= float(UNITSLOTS))
        return;
    // Only a building this machine runs can take the hit, because the other machines handle their
    // own.
    TUnitRef b = tableget(buildings, int(h.rt));
    if (!b || !islocal(*b))
        return;
    TUnitRef u = unitslot(b, int(h.rp));
    // A unit in the slot is hit when it belongs to the named side or to the building's side;
    // otherwise the building itself is hit, but only if it is of the named side.
    if (u && (h.side == u->player || h.side == b->player)) {
        if (!nearshot(*u, h))
            return;
        u->life -= bonusdamage(dmg, h.laserbonus, *u);
        if (h.stunstep > 0)
            u->stun = std::min(0.8f, u->stun + h.stunstep);
    } else if (h.side == b->player && nearshot(*b, h)) {
        // Buildings get neither the laser bonus nor stun.
        b->life -= dmg;
    }
}

// What the five local unit kinds share: creation, the replication record,
// drawing with recoil, death.
#include <cmath>

#include "platform/clock.h"
#include "platform/draw.h"
#include "players/player.h"
#include "units/combat.h"
#include "units/effects.h"
#include "units/kinds.h"
#include "units/unitdraw.h"
#include "world/geometry.h"
#include "world/world.h"

// Degrees-to-radians factor: recoiloffset treats what angleto returns as degrees before taking cos
// and sin.
static const float DEG = 3.14159265358979f / 180;

// Stats are copied from the table into the unit, so later per-unit changes leave the shared table
// alone. Position, target and waypoint all start on the same point, so no walk is pending.
TUnitRef createkind(const std::shared_ptr<tunitkind> &u, const TKind &k, int x, int y,
                    const std::string &player, int r, int g, int b)
{
    u->kind = &k;
    u->unittype = k.tag;
    u->player = player;
    u->ur = r;
    u->ug = g;
    u->ub = b;
    u->life = k.life;
    u->speed = k.speed;
    u->range = k.range;
    u->dmg = k.dmg;
    u->x = u->tx = u->xpath = float(x);
    u->y = u->ty = u->ypath = float(y);
    u->fspeed = 1;
    u->stance = k.weapon == WEAPON_BEAM ? 0 : 5;
    // maxlife is taken before any override, cut to an int.
    u->maxlife = int(u->life);
    // Multipliers of 1 leave the table values as they are until the barracks applies its
    // overrides.
    u->OvSpeed = u->OvLife = u->OvDmg = 1;
    // A unit is made inside its barracks: it takes a tile when it is
    // deployed, not at the point it is made at.
    u->obj = host ? CreateObject(host) : nullptr;
    // Without a host no object is made, and SetNetData and Destroy then return at once on their
    // null check.
    if (u->obj) {
        SetString(u->obj, netkind, k.tag);
        SetInt(u->obj, 10, int(u->life));
        SetString(u->obj, netowner, "0");
        // Each channel is packed into three decimal digits, offset by 100. For example (255, 0,
        // 10) gives 355*1000000 + 100*1000 + 110 = 355100110. readcolour in replica.cpp reverses
        // this.
        SetInt(u->obj, 8, (r + 100) * 1000000 + (g + 100) * 1000 + (b + 100));
    }
    // The beam sound plays from creation at volume 0 on its own channel. The destructor and
    // Destroy stop it.
    if (k.weapon == WEAPON_BEAM) {
        u->ch = AllocateChannel();
        u->ch->SetVolume(0);
        PlaySoundEffect(lastexpsnd, u->ch);
    }
    return u;
}

// Maps the barracks' type numbers to factories; any other number falls through to null.
TUnitRef cunit(int type, int x, int y, const std::string &player, int r, int g, int b)
{
    switch (type) {
    case 1: return cmitra(x, y, player, r, g, b);
    case 2: return ckamikaze(x, y, player, r, g, b);
    case 3: return ctank(x, y, player, r, g, b);
    case 4: return csniper(x, y, player, r, g, b);
    case 5: return claser(x, y, player, r, g, b);
    }
    return nullptr;
}

tunitkind::~tunitkind()
{
    if (ch)
        ch->Stop();
}

// Once an object is closed or discarded it takes no more writes.
static bool closed(const TNetObjectRef &o)
{
    int s = ObjectState(o);
    return s == OBJ_CLOSED || s == OBJ_DISCARDED;
}

void tunitkind::SetNetData()
{
    if (!obj || closed(obj))
        return;
    SetInt(obj, 0, deployed);
    SetInt(obj, netx, int(x));
    SetInt(obj, nety, int(y));
    SetString(obj, netowner, player);
    SetInt(obj, 4, int(angleback));
    SetInt(obj, 5, int(anglefront));
    SetInt(obj, 10, int(life));
    // Slot 17 carries the owner's id, or an empty string without an owner. findowner on other
    // machines matches it against remote players.
    TPlayerRef o = unitowner(*this);
    SetString(obj, 17, o ? o->id : "");
    SetInt(obj, 21, 0);
    // ready is a one-shot flag. Slot 21 reads 1 for a single sync, then goes back to 0 on the next
    // one.
    if (ready == 1) {
        SetInt(obj, 21, 1);
        ready = 0;
    }
    SetInt(obj, 27, rp);
    SetInt(obj, 28, rt);
    SetInt(obj, 29, int(timer3));
    // Beam damage is sent scaled by timescale; other weapons send their raw dmg.
    SetFloat(obj, 30, kind->weapon == WEAPON_BEAM ? dmg * timescale : dmg);
    if (kind->weapon == WEAPON_GUN) {
        // 1 for 300 ms after a shot.
        int now = Milliseconds();
        // attacked is both flag and timestamp: 1 means a shot just happened and is replaced by the
        // clock. A shot at 5000 ms sets attacked to 5000, and the first sync after 5300 writes 0.
        if (attacked == 1) {
            SetInt(obj, 16, 1);
            attacked = now;
        } else if (now - attacked > 300) {
            SetInt(obj, 16, 0);
        }
    } else if (kind->weapon == WEAPON_BLAST) {
        SetInt(obj, 16, 0);
    }
    if (kind->ampslot)
        SetInt(obj, 24, int(amp));
    if (kind->weapon == WEAPON_BEAM) {
        // Without deployment or an enemy, slots 11 and 12 are 0. beamreplica needs both above 0 to
        // draw a beam.
        int firing = deployed && enemyfound ? 1 : 0;
        SetInt(obj, 11, xb * firing);
        SetInt(obj, 12, yb * firing);
        SetInt(obj, 31, laserstun);
    }
}

// The front sprite takes the recoil offset and the back sprite is not shifted. Rotation and colour
// are reset afterwards so later drawing is unaffected.
void drawbody(const TUnit &u, const TKind &k, float ox, float oy)
{
    float sx = u.x, sy = u.y; // the drawing origin is the camera
    SetDrawRotation(360 - u.anglefront);
    DrawSprite(*k.front, sx + ox, sy + oy);
    if (k.back) {
        SetDrawRotation(360 - u.angleback);
        DrawSprite(*k.back, sx, sy);
    }
    SetDrawRotation(0);
    SetColor(255, 255, 255);
}

// Offsets by amp pixels along the angle from (fromx, fromy) to the unit, with sin negated for
// screen y. amp 3 at angle 0 gives (3, 0).
void recoiloffset(const TUnit &u, float fromx, float fromy, float &ox, float &oy)
{
    float a = angleto(fromx, fromy, u.x, u.y) * DEG;
    ox = u.amp * std::cos(a);
    oy = -u.amp * std::sin(a);
}

void tunitkind::Draw()
{
    DrawSelected();
    float ox = 0, oy = 0;
    // amp climbs by 3 while amps is 1 and below 5, then amps drops and amp falls by 3. Starting at
    // 0 with amps 1, amp runs 0, 3, 6, 3, 0 over the frames.
    if (kind->recoil) {
        if (amps == 1 && amp < 5)
            amp += 3;
        else
            amps = 0;
        if (amps == 0 && amp > 0)
            amp -= 3;
        if (!enemy)
            amp = 0;
        if (enemy)
            recoiloffset(*this, enemy->x, enemy->y, ox, oy);
    }
    drawbody(*this, *kind, ox, oy);
}

void deathexplosion(const TUnit &u, const TKind &k)
{
    // Blast units explode with their own image and sound; the others explode without sound.
    if (k.weapon == WEAPON_BLAST)
        createunitexp(int(u.x), int(u.y), 255, 255, 255, unitiexp, 300, 0, 1, kamexpsnd, 1);
    else
        createunitexp(int(u.x), int(u.y), 255, 255, 255, unitexp, 300, 0, 1, nullptr, 1);
}

void tunitkind::Destroy()
{
    // closelater also blocks any second call while the close waits for the next sync.
    if (!obj || closed(obj) || closelater)
        return;
    if (kind->weapon == WEAPON_BLAST) {
        life = -1;
        int i = int(x / tilesize), j = int(y / tilesize);
        // The tile is only cleared if it still holds this unit, so a unit that took it over keeps
        // it.
        if (tileat(i, j).get() == this)
            settile(i, j, nullptr);
    }
    if (kind->weapon == WEAPON_BEAM && ch)
        ch->Stop();
    cleararound(*this);
    // A sync sends a closed object's close without that frame's writes: the
    // blast flag and the point must leave first.
    if (kind->weapon == WEAPON_BLAST && GetInt(obj, NETBLAST) == 1)
        closelater = 1;
    else
        CloseObject(obj);
    // A unit destroyed inside its barracks disappears without an explosion.
    if (deployed)
        deathexplosion(*this, *kind);
    leavecell(*this);
}

void tunitkind::Attack()
{
    // Any weapon value not listed leaves Attack doing nothing.
    switch (kind->weapon) {
    case WEAPON_GUN: gunattack(*this); break;
    case WEAPON_BEAM: beamattack(*this); break;
    case WEAPON_BLAST: chargeattack(*this); break;
    }
}

// Replicas of other machines' units: made once per incoming object, they
// mirror its slots every frame, show its shots and apply its hits to this
// machine's objects.
#include <algorithm>
#include <climits>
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

// The colour of slot 8, (r + 100) * 1000000 + (g + 100) * 1000 + (b + 100).
static void readcolour(TUnit &u, int v)
{
    // Reverses the packing: 355100110 gives 355 - 100 = 255, 355100 % 1000 - 100 = 0, and 110 -
    // 100 = 10. The clamp keeps odd values within 0..255.
    u.ur = std::clamp(v / 1000000 - 100, 0, 255);
    u.ug = std::clamp(v / 1000 % 1000 - 100, 0, 255);
    u.ub = std::clamp(v % 1000 - 100, 0, 255);
}

// The first remote player whose id is the owner slot; 0 while none is.
static void findowner(trunit &u)
{
    std::string id = GetString(u.i, 17);
    // While compowned stays 0, Draw calls this again every frame.
    u.compowned = 0;
    for (int k = 1; k <= tablelast(players, noplayers); k++) {
        const TPlayerRef &p = players[k];
        if (p && p->IsRemote && p->id == id) {
            u.compowned = k;
            return;
        }
    }
}

TUnitRef createreplica(const std::shared_ptr<trunit> &u, const TKind &k, const TNetObjectRef &o)
{
    // Null comes back without an object, or when runits has no free entry.
    if (!o)
        return nullptr;
    u->kind = &k;
    u->unittype = k.tag;
    u->i = o;
    u->obj = o;
    // Starting this far back lets the first shot pass gunreplica's 400 ms test, and now - lasthit
    // still fits in an int.
    u->lasthit = INT_MIN / 2;
    // A long match makes many replicas: reuse the entries of those gone.
    u->place = tableinsert(runits, norunits, TUnitRef(u));
    if (!u->place)
        return nullptr;
    readcolour(*u, GetInt(o, 8));
    findowner(*u);
    // Life comes from the table only until the first readslots, which overwrites it from slot 10
    // every frame.
    u->life = k.rlife;
    u->maxlife = int(k.rlife);
    u->range = k.rrange;
    u->fspeed = 1;
    // The channel starts silent; beamreplica mutes it when there is no beam and otherwise hands it
    // to beamvolume.
    if (k.weapon == WEAPON_BEAM) {
        u->ch = AllocateChannel();
        u->ch->SetVolume(0);
        PlaySoundEffect(lastexpsnd, u->ch);
    }
    return u;
}

trunit::~trunit()
{
    if (ch)
        ch->Stop();
}

static void leavetile(TUnit &u)
{
    // The tile is only cleared when this replica still holds it.
    int i = int(u.x / tilesize), j = int(u.y / tilesize);
    if (tileat(i, j).get() == &u)
        settile(i, j, nullptr);
}

// NaN or infinity from a peer's float slot becomes 0 before it is clamped to the map.
static float finiteor0(float v) { return std::isfinite(v) ? v : 0; }

// The object closed, or its kamikaze blasted: the replica leaves, a
// deployed one explodes, and a blast hurts this machine's objects around it.
static void vanish(trunit &u, bool blasted)
{
    TUnitRef self = u.shared_from_this();
    if (tableget(runits, u.place) == self)
        tableclear(runits, u.place);
    leavetile(u);
    leavecell(u);
    // life -1 marks the replica as gone, so Draw's closed branch only runs vanish again while the
    // table still holds it.
    u.life = -1;
    if (u.deployed) {
        deathexplosion(u, *u.kind);
        if (blasted)
            blast(u, u.x, u.y, 65, u.dmg, true);
    }
    u.deployed = 0;
    if (u.ch)
        u.ch->Stop();
}

static void readslots(trunit &u)
{
    const TNetObjectRef &o = u.i;
    // These read the same slot numbers that SetNetData writes on the owning machine.
    u.rt = GetInt(o, 28);
    u.rp = GetInt(o, 27);
    // A peer's position is kept on the map.
    u.x = clampmapx(float(GetInt(o, netx)));
    u.y = clampmapy(float(GetInt(o, nety)));
    u.deployed = GetInt(o, 0) ? 1 : 0;
    u.life = float(GetInt(o, 10));
    u.player = GetString(o, netowner);
    u.angleback = float(GetInt(o, 4));
    u.anglefront = float(GetInt(o, 5));
    if (u.kind->ampslot)
        u.amp = float(std::clamp(GetInt(o, 24), 0, 10));
    u.timer3 = float(GetInt(o, 29));
    u.dmg = remotedamage(GetFloat(o, 30));
    if (u.kind->weapon == WEAPON_BEAM) {
        u.xb = GetInt(o, 11);
        u.yb = GetInt(o, 12);
        u.laserstun = GetInt(o, 31);
    }
}

static void gunreplica(trunit &u)
{
    const TNetObjectRef &o = u.i;
    int now = Milliseconds();
    // The owner holds slot 16 at 1 for more than 300 ms after a shot. Spacing hits at least 400 ms
    // apart applies one shot only once across those syncs.
    if (GetInt(o, 16) != 1 || !(now - u.lasthit > 400))
        return;
    u.lasthit = now;
    // Slot 23 carries the shot's x and slot 22 its y.
    u.hitx = int(clampmapx(finiteor0(GetFloat(o, 23))));
    u.hity = int(clampmapy(finiteor0(GetFloat(o, 22))));
    const TKind &k = *u.kind;
    float a = angleto(u.x, u.y, float(u.hitx), float(u.hity));
    createunitexp(int(u.x), int(u.y), 255, 255, 255, texp, 30, int(90 - a), 1,
                  k.shot ? *k.shot : nullptr, 1);
    if (k.rspark)
        k.rspark(u.hitx, u.hity);
    TRemoteHit h;
    h.rt = GetFloat(o, 19);
    h.rp = GetFloat(o, 20);
    h.side = GetString(o, 25);
    h.x = GetFloat(o, 23);
    h.y = GetFloat(o, 22);
    h.dmg = u.dmg;
    h.laserbonus = k.laserbonus;
    remotehit(h);
}

static void beamreplica(trunit &u)
{
    if (!(u.xb > 0 && u.yb > 0)) {
        if (u.ch)
            u.ch->SetVolume(0); // silent unless firing
        return;
    }
    // The frame counts 1..59 once, then loops 10..59.
    u.beamframe += 1;
    if (u.beamframe > 59)
        u.beamframe = 10;
    float ex = clampmapx(float(u.xb)), ey = clampmapy(float(u.yb));
    drawbeam(u, ex, ey, 1, u.beamframe, false);
    const TNetObjectRef &o = u.i;
    TRemoteHit h;
    h.rt = GetFloat(o, 19);
    h.rp = GetFloat(o, 20);
    h.side = GetString(o, 25);
    h.x = float(u.xb);
    h.y = float(u.yb);
    h.dmg = u.dmg;
    // The hit is applied on every frame the beam shows. A stunning beam adds a stun step of 0.1.
    h.stunstep = u.laserstun ? 0.1f : 0;
    remotehit(h);
    beamvolume(u);
}

void trunit::Draw()
{
    TUnitRef self = shared_from_this();
    int st = i ? ObjectState(i) : OBJ_CLOSED;
    if (st == OBJ_CLOSED || st == OBJ_DISCARDED) {
        if (life != -1 || tableget(runits, place) == self)
            vanish(*this, false);
        return;
    }
    // Leaving the tile and cell before reading the new position frees the old tile when the peer
    // moved.
    leavecell(*this);
    leavetile(*this);
    readslots(*this);
    // The blast is checked after readslots so the explosion happens at the latest position.
    if (kind->weapon == WEAPON_BLAST && GetInt(i, NETBLAST) == 1) {
        vanish(*this, true);
        return;
    }
    // Stun decays by 0.05 per frame: 1.0 reaches 0 in 20 frames.
    if (stun > 0)
        stun = std::max(0.0f, stun - 0.05f);
    if (compowned == 0)
        findowner(*this);
    if (!deployed) {
        // Inside its barracks: no tile, no cell; its surroundings cleared once.
        if (!cleared)
            cleararound(*this);
        cleared = 1;
    } else {
        cleared = 0;
        settile(int(x / tilesize), int(y / tilesize), self);
        entercell(*this);
        unitalert(*this);
        DrawSelected();
        float ox = 0, oy = 0;
        if (amp > 0)
            recoiloffset(*this, float(hitx), float(hity), ox, oy);
        drawbody(*this, *kind, ox, oy);
    }
    // Slot 21 is the one-sync ready flag; it shows an effect in the unit's colour.
    if (GetInt(i, 21) == 1)
        createunitexp(int(x), int(y), ur, ug, ub, tel, 60, 0, 1, nullptr, 1);
    if (kind->weapon == WEAPON_GUN)
        gunreplica(*this);
    else if (kind->weapon == WEAPON_BEAM)
        beamreplica(*this);
}

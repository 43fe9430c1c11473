#include "players/queue.h"
#include <algorithm>

#include "buildings/barracks.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "players/placement.h"
#include "players/upgrade.h"
#include "world/world.h"

static_assert(int(QUEUEMAX) <= int(PLAYERQUEUE), "the queue storage holds every step");

const TStepCode stepcodes[NOSTEPCODES] = {
    {"", 0, 0, 0, 0, 0},
    {"MC", SG_UNIT, 1, 100, 0, 100},
    {"KC", SG_UNIT, 2, 130, 30, 100},
    {"TC", SG_UNIT, 3, 200, 100, 100},
    {"SC", SG_UNIT, 4, 140, 40, 100},
    {"LC", SG_UNIT, 5, 150, 50, 100},
    {"SU", SG_UPG, 1, 30, 0, 30},
    {"MU", SG_UPG, 2, 40, 10, 40},
    {"LU", SG_UPG, 3, 50, 20, 50},
    {"LIU", SG_UPG, 4, 50, 20, 50},
    {"DU", SG_UPG, 5, 50, 20, 50},
    {"CC", SG_COLLECTOR, 0, 50, 0, 50},
    {"CG", SG_GENERATOR, 0, 50, 0, 50},
};

int stepcode(const std::string &code)
{
    for (int i = 1; i < NOSTEPCODES; i++) {
        if (code == stepcodes[i].code)
            return i;
    }
    return 0;
}

const char *unitstep(int k) { return k >= 1 && k <= 5 ? stepcodes[k].code : ""; }

// ---- storage

void queuepush(TPlayer &p, const TQueueRef &s)
{
    p.noq += 1;
    if (p.noq > QUEUEMAX || p.noq < 1)
        p.noq = 1; // the queue starts again from this step
    for (int i = p.noq; i < PLAYERQUEUE; i++)
        p.q[i] = nullptr;
    p.q[p.noq - 1] = s;
}

void queuefront(TPlayer &p, const TQueueRef *steps, int count)
{
    count = std::clamp(count, 0, int(QUEUEMAX));
    int keep = std::clamp(p.noq, 0, QUEUEMAX - count);
    for (int i = keep - 1; i >= 0; i--)
        p.q[i + count] = p.q[i];
    for (int i = 0; i < count; i++)
        p.q[i] = steps[i];
    p.noq = keep + count;
    for (int i = p.noq; i < PLAYERQUEUE; i++)
        p.q[i] = nullptr;
}

void queuepop(TPlayer &p)
{
    if (p.noq <= 0)
        return;
    int n = std::min(p.noq, int(PLAYERQUEUE));
    for (int i = 1; i < n; i++)
        p.q[i - 1] = p.q[i];
    p.q[n - 1] = nullptr;
    p.noq = n - 1;
}

TQueueRef TQueue::cqueue(const std::string &code, TPlayer &p, int detached)
{
    TPlayerRef owner = tableget(players, p.place);
    if (owner.get() != &p)
        return nullptr;
    auto s = std::make_shared<TQueue>();
    s->_Type = code;
    s->player = owner;
    s->timer = (3 - p.dif) * 5000;
    s->timer2 = Milliseconds();
    s->ur = p.ur;
    s->ug = p.ug;
    s->ub = p.ub;
    if (p.dif == 4 && code != "CC") {
        // A single-kind computer made outside the lobby gets its kind now.
        if (p.massu < 1 || p.massu > 5)
            p.massu = RandomInt(1, 5);
        s->_Type = unitstep(p.massu);
    }
    if (!detached)
        queuepush(p, s);
    return s;
}

// ---- stages

// Buildings the queue may use: standing (life left) and not claimed.
static int standing(const TUnitRef &b) { return b && b->life > 0; }

// First standing, unclaimed entry of list[1..count] (of kind tag, unless
// Null) that produces `kind`, has it unlocked, or any for kind 0.
static TUnitRef idlein(const TUnitRef *list, int count, const char *tag, int kind, int unlocked)
{
    int last = std::clamp(count, 0, PLAYERLIST - 1);
    for (int i = 1; i <= last; i++) {
        const TUnitRef &b = list[i];
        if (!standing(b) || b->istaken || (tag && b->unittype != tag))
            continue;
        if (kind == 0 || (!unlocked && b->utype == kind) || (unlocked && b->utypes[kind]))
            return b;
    }
    return nullptr;
}

static TUnitRef idlebarracks(TPlayer &p, int kind, int unlocked)
{
    return idlein(p.towers, p.notow, nullptr, kind, unlocked);
}

static TUnitRef idlebuilding(TPlayer &p, const char *tag, int kind, int unlocked)
{
    return idlein(p.buildings, p.nobuild, tag, kind, unlocked);
}

// Units still inside set out around the barracks and stay there.
static void release(const TUnitRef &b)
{
    if (auto t = std::dynamic_pointer_cast<tbaracks>(b))
        t->DeployUnit(int(t->x), int(t->y), 1, 1);
}

// Waits out the step's delay and any recent failure; 1 when a placement may run now.
static int mayplace(const TQueue &s, int now)
{
    if (now - s.timer2 <= s.timer)
        return 0;
    return s.lastfail == 0 || now - s.lastfail >= RETRYMS;
}

// Against a user the plan is made anew every 2-3 s, before an Easy or
// Normal step's wait could end: the wait runs from when the player first
// stood ready to build and ends with the next placement.
static void saving(TQueue &s, TPlayer &p, const TStepCode &c)
{
    if (p.Money >= float(c.start)) {
        s._step = ST_BUILD;
        if (p.readysince < 0)
            p.readysince = Milliseconds();
        s.timer2 = p.readysince;
    }
}

// What unit steps and upgrade steps do differently.
struct TStepKind {
    // An idle building of the kind: producing k, having k unlocked, or any (k 0).
    TUnitRef (*idle)(TPlayer &p, int k, int unlocked);
    // Turns b to k; `paid`: k is bought now, so it becomes unlocked.
    void (*turn)(TPlayer &p, TUnit &b, int k, int paid);
    TUnitRef (*place)(TPlayer &p, TQueue &s, const TStepCode &c);
};

static TUnitRef idleunits(TPlayer &p, int k, int unlocked) { return idlebarracks(p, k, unlocked); }
static TUnitRef idleupg(TPlayer &p, int k, int unlocked) { return idlebuilding(p, "upg", k, unlocked); }

static void turnbarracks(TPlayer &, TUnit &b, int k, int paid)
{
    release(b.shared_from_this());
    b.utype = k;
    if (paid)
        b.utypes[k] = 1;
}

static void turnupg(TPlayer &p, TUnit &b, int k, int paid)
{
    if (paid)
        b.utypes[k] = 1; // before the upgrade is applied
    removeupgrade(&p, &b);
    b.utype = k;
    applyupgrade(&p, &b);
}

static TUnitRef newbarracks(TPlayer &p, TQueue &s, const TStepCode &c)
{
    return placebarracks(p, s.ur, s.ug, s.ub, 1, &s, float(c.cost));
}

static TUnitRef newupg(TPlayer &p, TQueue &s, const TStepCode &c)
{
    return placeupgrade(p, s.ur, s.ug, s.ub, c.kind, &s, float(c.cost));
}

static const TStepKind unitkind = {idleunits, turnbarracks, newbarracks};
static const TStepKind upgkind = {idleupg, turnupg, newupg};

static void kindstage(TQueue &s, TPlayer &p, const TStepCode &c, const TStepKind &o)
{
    int k = c.kind;
    switch (s._step) {
    case ST_LOOK:
        if (TUnitRef b = o.idle(p, k, 0)) {
            b->istaken = 1;
            s.finished = 1;
        } else if (TUnitRef b = o.idle(p, k, 1)) {
            b->istaken = 1;
            o.turn(p, *b, k, 0);
            p.ChStrat = 1;
            s.finished = 1;
        } else {
            s._step = c.retool ? ST_IDLE : ST_SAVE;
        }
        break;
    case ST_IDLE:
        s._step = o.idle(p, 0, 0) ? ST_RETOOL : ST_SAVE;
        break;
    case ST_RETOOL: {
        // A barracks this step placed is claimed by it: that one is retooled.
        TUnitRef b = s.placed.lock();
        if (!standing(b))
            b = o.idle(p, 0, 0);
        if (!b || p.Money < float(c.retool))
            break;
        b->istaken = 1;
        o.turn(p, *b, k, 1);
        p.Money -= float(c.retool);
        p.ChStrat = 1;
        s.finished = 1;
        break;
    }
    case ST_SAVE:
        saving(s, p, c);
        break;
    case ST_BUILD: {
        int now = Milliseconds();
        if (!mayplace(s, now))
            break;
        TUnitRef b = o.place(p, s, c);
        p.ChStrat = 1;
        if (!b) {
            s.lastfail = now; // tried again in a second
            break;
        }
        p.readysince = -1;
        if (c.group == SG_UNIT && c.retool) {
            // the new barracks makes machine guns: retool it next
            s.finished = 0;
            s.placed = b;
            s._step = ST_RETOOL;
        }
        break;
    }
    }
}

// Collector stations and generators: claim a standing one, else build one.
static void plainstage(TQueue &s, TPlayer &p, const TStepCode &c)
{
    const char *tag = c.group == SG_COLLECTOR ? "scollector" : "generator";
    switch (s._step) {
    case ST_LOOK:
        if (TUnitRef b = idlebuilding(p, tag, 0, 0)) {
            b->istaken = 1;
            s.finished = 1;
        } else {
            s._step = ST_SAVE;
        }
        break;
    case ST_SAVE:
        saving(s, p, c);
        break;
    case ST_BUILD:
        if (Milliseconds() - s.timer2 <= s.timer)
            break;
        if (c.group == SG_COLLECTOR)
            placecollector(p, s.ur, s.ug, s.ub, &s, float(c.cost));
        else
            placegenerator(p, s.ur, s.ug, s.ub, &s, float(c.cost));
        p.readysince = -1;
        s.finished = 1; // also when there was no spot
        break;
    default:
        s._step = ST_LOOK;
        break;
    }
}

void TQueue::update()
{
    TPlayerRef p = player.lock();
    int i = stepcode(_Type);
    if (!p || !i) {
        finished = 1; // an orphan or unknown step is dropped
        return;
    }
    const TStepCode &c = stepcodes[i];
    if (c.group == SG_UNIT)
        kindstage(*this, *p, c, unitkind);
    else if (c.group == SG_UPG)
        kindstage(*this, *p, c, upgkind);
    else
        plainstage(*this, *p, c);
}

// The computer player's strategy: it answers what its enemy built, defends
// its territory and sends its army against the enemy's buildings. Each
// operation throttles itself with its own timer.
#include "players/strategy.h"

#include <algorithm>
#include <cmath>

#include "buildings/barracks.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "players/placement.h"
#include "players/queue.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/world.h"

// The computer's turn runs defend, then the queue, then UpdateStrat and SendUnits, all on the
// enemy held in tarpl; the strength sums compare the two records. defend answers a request flagged
// by atk 1 at xa, ya. UpdateStrat clears the queue, lets ckcol put collector steps at its head,
// and queues answers to the enemy's counted barracks and upgrade buildings behind them. SendUnits
// sends the army to the enemy building nearest this player's start. The three operations throttle
// on separate timers: tim, timmera and timer.
int fieldstrength(const TPlayer &p) { return p.uptow + p.nbofgen / 2; }
int economystrength(const TPlayer &p) { return p.nbofgen + p.noupg + p.totu; }
int armystrength(const TPlayer &p) { return p.uptow + p.nbofgen / 2 + p.totu; }
int supportstrength(const TPlayer &p) { return p.nbofgen + p.noupg; }

// A destroyed barracks stays listed with life -21: it sends nothing.
int usablebarracks(const TUnitRef &b) { return b && b->stance != -1 && b->life > 0; }

// A count outside 0..399 is pulled in, so loops over 1..lastof stay inside the 400-entry lists; a
// negative count gives no iterations.
static int lastof(int count) { return std::clamp(count, 0, PLAYERLIST - 1); }

// Null for a listed unit that is not a tbaracks; callers skip it.
static tbaracks *asbarracks(const TUnitRef &b) { return dynamic_cast<tbaracks *>(b.get()); }

// Whatever maxnou holds, slot loops stop at UNITSLOTS - 1.
static int capacity(const tbaracks &b) { return std::clamp(int(b.maxnou), 0, UNITSLOTS - 1); }

// Deploys every usable barracks' waiting units toward (x, y) and hands the
// units out on the map an attack-move there. `fresh`: their orders are
// replaced; otherwise only units heading elsewhere are redirected.
// Returns the number of units out on the map.
static int sendarmy(TPlayer &p, int x, int y, int fresh)
{
    int out = 0;
    for (int i = 1; i <= lastof(p.notow); i++) {
        tbaracks *b = usablebarracks(p.towers[i]) ? asbarracks(p.towers[i]) : nullptr;
        if (!b)
            continue;
        b->DeployUnit(x, y, 1, 0);
        for (int k = 1; k <= capacity(*b); k++) {
            const TUnitRef &u = b->Units[k];
            if (!u || !u->deployed)
                continue;
            out++;
            if (!fresh && (int(u->tx) == x || int(u->ty) == y))
                continue;
            // With fresh, earlier orders are dropped so the attack-move is the unit's only order.
            if (fresh)
                u->clearqueue();
            tcommand::ccommand("attackmove", x, y, nullptr)->orderunit(*u);
        }
    }
    return out;
}

int TPlayer::defend()
{
    int now = Milliseconds();
    // Acts only on a defence request (atk 1), at most once per 500 to 1000 ms (750 plus a random
    // -250..250).
    if (atk != 1 || float(now - tim) <= 750 + RandomFloat(-250, 250))
        return 0;
    tim = now;
    if (energy >= 100) {
        // Offsets -60..60 in steps of 30: a tower lands on one of 25 points around xa, ya.
        // placetower does not check the balance, so the 100 check is needed here.
        int j = RandomInt(-2, 2);
        int i = RandomInt(-2, 2);
        placetower(*this, ur, ug, ub, nullptr, 100, xa + 30 * i, ya + 30 * j);
    }
    if (energy >= 25)
        generatorstrike(xa, ya, this);
    sendarmy(*this, xa, ya, 1);
    // Cleared after acting, so SendUnits later in the same update no longer counts a pending
    // defence.
    atk = 0;
    return 0;
}

// ---- re-planning

// Counters of what the enemy built: 1..5 its barracks by unit kind (2 also
// half a generator each), 6 speed, 9 life, 10 damage upgrade buildings.
enum { NOCOUNTERS = 11 };

static void countenemy(const TPlayer &e, float (&c)[NOCOUNTERS])
{
    // One index walks both lists, so the bound is the larger count.
    int last = lastof(std::max(e.nobuild, e.notow));
    for (int i = 1; i <= last; i++) {
        const TUnitRef &b = e.buildings[i];
        if (b && b->life > 0 && b->stance != 0 && b->unittype == "upg") {
            // Speed counts stop at 3, life and damage at 4.
            if (b->utype == 1 && c[6] < 3)
                c[6] += 1;
            else if (b->utype == 4 && c[9] < 4)
                c[9] += 1;
            else if (b->utype == 5 && c[10] < 4)
                c[10] += 1;
        }
        if (b && b->life > 0 && b->unittype == "generator")
            c[2] += 0.5f;
        const TUnitRef &t = e.towers[i];
        // A remote barracks' kind comes from another machine.
        if (t && t->life > 0 && t->utype >= 1 && t->utype <= 5)
            c[t->utype] += 1;
    }
}

static void plan(TPlayer &p, const char *code) { TQueue::cqueue(code, p, 0); }

static void lasers(TPlayer &p)
{
    plan(p, "LC");
    if (p.LaserStun == 0)
        plan(p, "LU");
}

// The answer to one enemy barracks of kind k (its t-th).
static void answer(TPlayer &p, int k, int t)
{
    switch (k) {
    case 5:
        plan(p, "SC");
        break;
    case 4:
        // On difficulty 3 with at most 4 own barracks, machine guns answer kind 4 instead.
        plan(p, p.dif == 3 && p.notow <= 4 ? "MC" : "KC");
        break;
    case 3:
        lasers(p);
        break;
    case 2:
        // Alternates by position: three kind-2 barracks give TC, then KC with DU, then TC.
        if (t % 2 == 0) {
            plan(p, "KC");
            plan(p, "DU");
        } else {
            plan(p, "TC");
        }
        break;
    case 1: {
        // r is 0..7, so at difficulty 3 and up a generator is planned one time in eight, or always
        // while there are at most 3 generators and more than 4 barracks.
        int r = RandomInt(0, 7);
        if (p.dif >= 3 && (r == 0 || (p.nbofgen <= 3 && p.notow > 4)))
            plan(p, "CG");
        else
            lasers(p);
        break;
    }
    }
}

static const char *const mirrorcodes[NOCOUNTERS] = {"", "", "", "", "", "",
                                                    "SU", "MU", "LU", "LIU", "DU"};

int TPlayer::UpdateStrat()
{
    TPlayerRef e = tarpl;
    // e->n counts re-plans against e; e's UPDATE clears its ChStrat once n equals na, the number
    // of players that chose it. A user enemy is always answered.
    if (!e || !(e->ChStrat == 1 || !e->IsComp) || !IsComp || IsDead)
        return 0;
    int now = Milliseconds();
    // Re-plans every 2001 to 3000 ms.
    if (now - timmera <= 2000 + RandomInt(1, 1000))
        return 0;
    timmera = now;
    // The old plan is dropped; ckcol then fronts collector steps, and the answers below queue
    // behind them.
    ClearQueue();
    e->n += 1;
    ckcol();
    float c[NOCOUNTERS] = {};
    countenemy(*e, c);
    for (int k = 5; k >= 1; k--) {
        // Counters are truncated: three generators and no barracks give c[2] 1.5, so one kind-2
        // answer (TC).
        for (int t = 1; t <= int(c[k]); t++)
            answer(*this, k, t);
    }
    if (dif < 3)
        return 0;
    for (int k = 6; k <= 10; k++) {
        int n = int(c[k]);
        // An odd count mirrors the upgrade once; each pair gives a generator and a machine-gun
        // barracks. Count 3: one mirror step, one CG and MC.
        for (int t = 0; t < n % 2; t++)
            plan(*this, mirrorcodes[k]);
        for (int t = 0; t < n / 2; t++) {
            plan(*this, "CG");
            plan(*this, "MC");
        }
    }
    return 0;
}

static int collectors(const TPlayer &p)
{
    int m = 0;
    for (int i = 1; i <= lastof(p.nobuild); i++) {
        const TUnitRef &b = p.buildings[i];
        m += b && b->life > 0 && b->unittype == "scollector";
    }
    return m;
}

int TPlayer::ckcol()
{
    // A user's queue never runs: only computers plan collectors.
    TPlayerRef e = tarpl;
    if (IsDead || !e || !IsComp)
        return 0;
    // Against a computer always 10 steps. Against a user: its collectors less its barracks lead,
    // at most 100 (the array size). Enemy with 6 collectors and 5 barracks against own 3: 6 - 2 =
    // 4.
    int count = e->IsComp ? 10 : std::min(100, collectors(*e) - (e->notow - notow));
    if (count <= 0)
        return 0;
    TQueueRef steps[100];
    int made = 0;
    for (int i = 0; i < count; i++) {
        TQueueRef s = TQueue::cqueue("CC", *this, 1);
        if (s)
            steps[made++] = s;
    }
    if (!made)
        return 0;
    // Own collectors are released so the new CC steps can claim them again instead of placing new
    // ones.
    for (int i = 1; i <= lastof(nobuild); i++) {
        const TUnitRef &b = buildings[i];
        if (b && b->unittype == "scollector")
            b->istaken = 0;
    }
    queuefront(*this, steps, made);
    return 0;
}

// ---- attack

// The enemy building nearest to p's base among list[1..count] that passes
// `want`; the first of equally near ones wins.
template <class F>
static void nearest(const TPlayer &p, const TUnitRef *list, int count, F want, TUnitRef &best,
                    int &bestd)
{
    for (int i = 1; i <= lastof(count); i++) {
        const TUnitRef &b = list[i];
        if (!b || b->life <= 0 || !want(*b))
            continue;
        float d = distance(b->x, b->y, float(p.StartX), float(p.StartY));
        // Strict less-than keeps the first of equally near buildings; bestd carries over between
        // calls, so the nearest across both lists wins.
        if (d < float(bestd)) {
            best = b;
            bestd = int(d);
        }
    }
}

static TUnitRef choosetarget(const TPlayer &p, const TPlayer &e)
{
    TUnitRef best;
    int bestd = 1000000;
    auto any = [](const TUnit &) { return true; };
    // Stronger economy, or any difficulty but 3: the nearest building of any kind. Otherwise
    // collectors while ours are not more numerous, else generators and upgrade buildings.
    if (economystrength(p) > economystrength(e) || p.dif != 3) {
        nearest(p, e.towers, e.notow, any, best, bestd);
        nearest(p, e.buildings, e.nobuild, any, best, bestd);
    } else if (p.nocolec <= e.nocolec) {
        nearest(p, e.buildings, e.nobuild,
                [](const TUnit &b) { return b.unittype == "scollector"; }, best, bestd);
    } else {
        nearest(p, e.buildings, e.nobuild,
                [](const TUnit &b) { return b.unittype == "generator" || b.unittype == "upg"; },
                best, bestd);
    }
    return best;
}

// A usable barracks with an empty slot.
static int anyroom(const TPlayer &p)
{
    for (int i = 1; i <= lastof(p.notow); i++) {
        tbaracks *b = usablebarracks(p.towers[i]) ? asbarracks(p.towers[i]) : nullptr;
        if (!b)
            continue;
        for (int k = 1; k <= capacity(*b); k++) {
            if (!b->Units[k])
                return 1;
        }
    }
    return 0;
}

int TPlayer::SendUnits()
{
    TPlayerRef e = tarpl;
    int now = Milliseconds();
    // Attacks at most every 2000 ms, and only with no defence pending or a stronger field.
    if (!e || !(atk == 0 || fieldstrength(*this) > fieldstrength(*e)) || now - timer <= 2000)
        return 0;
    timer = now;
    TUnitRef target = choosetarget(*this, *e);
    if (!target)
        return 0;
    int tx = int(target->x), ty = int(target->y);
    // At difficulties 3 and 4 a not-stronger army waits while any barracks still has an empty
    // slot.
    if ((dif == 3 || dif == 4) && armystrength(*this) <= armystrength(*e) && anyroom(*this))
        return 0;
    if (sendarmy(*this, tx, ty, 0) > 0 && firstattack < 0)
        firstattack = now - matchstart;
    if (supportstrength(*this) <= supportstrength(*e) && energy > 100) {
        // Only on a placed tower is the chosen building set as its enemy.
        TUnitRef t = placetower(*this, ur, ug, ub, nullptr, 100, tx, ty);
        if (t)
            t->attackenemy = target;
    }
    return 0;
}

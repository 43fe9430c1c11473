// The per-frame update of a player record and its elimination check.
#include <algorithm>

#include "frontend/afis.h"
#include "platform/clock.h"
#include "players/player.h"
#include "world/geometry.h"
#include "world/world.h"

void (*computerprobe)(int end);

int TPlayer::UPDATE()
{
    if (IsDead)
        Money = 0;
    setnetdata();
    if (IsRemote) {
        ChStrat = 1;
        atk = 0;
        return 0;
    }
    if (na == n) {
        ChStrat = 0;
        n = 0;
    }
    int64_t step = std::max<int64_t>(10, (uppoints - points) / 10);
    points = std::min(uppoints, points + step);
    death();
    if (IsComp && !IsDead && tarpl) {
        if (computerprobe)
            computerprobe(0);
        defend();
        UpdateQueue();
        UpdateStrat();
        SendUnits();
        if (computerprobe)
            computerprobe(1);
    } else {
        atk = 0;
    }
    return 0;
}

TPlayerRef findenemy(const TPlayer &p)
{
    TPlayerRef best;
    int bestd = 0;
    int last = tablelast(players, noplayers);
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &o = players[i];
        // A machine that has not yet published its match state still
        // shows no team: it may be an ally.
        if (!o || o->IsDead || o.get() == &p || o->Name == p.Name || (o->IsRemote && !o->inmatch))
            continue;
        float d = distance(p.StartX, p.StartY, o->StartX, o->StartY);
        if (d >= 100000)
            continue;
        int di = int(d);
        if (!best || di < bestd) {
            best = o;
            bestd = di;
        }
    }
    return best;
}

static int anyalive(const TUnitRef (&list)[PLAYERLIST], int count)
{
    int last = std::min(PLAYERLIST - 1, count + 2);
    for (int i = 1; i <= last; i++) {
        if (list[i] && list[i]->life > 0)
            return 1;
    }
    return 0;
}

int TPlayer::death()
{
    int now = Milliseconds();
    if (now - timer111 <= 3000)
        return 0;
    timer111 = now;
    int alive = anyalive(towers, notow) || anyalive(buildings, nobuild);
    if (!alive && began) {
        if (!IsDead)
            tafis::cafis(id + " died!", ur, ug, ub, 0, 0);
        IsDead = 1;
        if (tarpl)
            tarpl->na -= 1;
    }
    // An enemy that turned out to be on this side (a remote record read
    // before its team was known) is given up.
    if (tarpl && tarpl->Name == Name) {
        tarpl->na -= 1;
        tarpl = nullptr;
    }
    if (tarpl && tarpl->IsDead) {
        TPlayerRef e = findenemy(*this);
        if (e)
            chooseenemy(e);
        else if (tarpl->IsDead)
            tarpl = nullptr;
    }
    if (!tarpl) {
        TPlayerRef e = findenemy(*this);
        if (e)
            chooseenemy(e);
    }
    return 0;
}

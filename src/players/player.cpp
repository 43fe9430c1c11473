#include "players/player.h"

#include <algorithm>
#include <cmath>

#include "frontend/afis.h"
#include "platform/clock.h"
#include "world/world.h"

TPlayerRef TPlayer::CPlayer(int StartX, int StartY, int IsComp, int ur, int ug, int ub, int dif,
                            int IsRemote, const TNetObjectRef &obj)
{
    auto p = std::make_shared<TPlayer>();
    // The lobby frees the records of those who leave: reused once the
    // table is full, or arrivals and departures would fill it in one lobby.
    p->place = tableinsert(players, noplayers, p);
    if (!p->place)
        return nullptr;
    p->StartX = StartX;
    p->StartY = StartY;
    p->IsRemote = IsRemote;
    p->ur = ur;
    p->ug = ug;
    p->ub = ub;
    p->IsComp = IsComp;
    p->dif = dif;
    p->timer111 = Milliseconds();
    if (IsRemote) {
        p->obj = obj;
    } else {
        p->obj = CreateObject(host);
        SetString(p->obj, netkind, "player");
    }
    return p;
}

// The state another machine publishes for its player.
void TPlayer::readremote()
{
    Money = float(GetInt(obj, 0));
    id = GetString(obj, 2);
    // Death is permanent, also when a stalled machine comes back.
    if (GetInt(obj, 6))
        IsDead = 1;
    Name = GetString(obj, 8);
    StartX = GetInt(obj, 10);
    StartY = GetInt(obj, 11);
    // Added to generator and upgrade counts when a computer weighs its enemy.
    totu = std::clamp(GetInt(obj, 13), 0, int(PLAYERLIST) * int(UNITSLOTS));
    uppoints = int64_t(GetInt(obj, 14));
    ur = std::clamp(GetInt(obj, 16), 0, 255);
    ug = std::clamp(GetInt(obj, 17), 0, 255);
    ub = std::clamp(GetInt(obj, 18), 0, 255);
}

int TPlayer::setnetdata()
{
    if (!obj)
        return 0;
    if (!IsRemote) {
        SetInt(obj, 16, ur);
        SetInt(obj, 17, ug);
        SetInt(obj, 18, ub);
        SetString(obj, 2, id);
        SetInt(obj, 10, StartX);
        SetInt(obj, 11, StartY);
        SetInt(obj, 0, int(Money));
        SetInt(obj, 6, IsDead);
        SetInt(obj, 13, totu);
        SetInt(obj, 14, int32_t(uint32_t(uint64_t(uppoints))));
        SetString(obj, 8, Name);
        // Wrapped well below 2^24, where adding 1 to a float changes
        // nothing and the peers would take the stalled beat for a death.
        SetFloat(obj, 25, std::fmod(GetFloat(obj, 25) + 1.0f, HEARTBEATWRAP));
        return 0;
    }
    // Until its machine enters the match the object still carries the
    // lobby's slots (colours where death and the start position go): none
    // of it is a player's state yet. The lobby never writes the heartbeat;
    // a name in slot 2 would not do, as a user may type any name.
    float beat = GetFloat(obj, 25);
    if (beat != 0)
        inmatch = 1;
    if (inmatch)
        readremote();
    // A machine that closed its objects (or whose link to the host dropped:
    // the host then closes them) has left. One that publishes nothing new is given
    // up on only after as long as the network layer waits before dropping
    // it: a brief stall must not eliminate a player for good.
    // The stall clock starts at the machine's first match heartbeat: one
    // still loading its match (or waiting for its start position) has sent
    // none yet and is not late.
    int now = Milliseconds();
    if (hi == 0 ? beat != 0 : beat != lo) {
        lo = beat;
        hi = now ? now : 1; // the time of the last change; 0 = not seen yet
    }
    int state = ObjectState(obj);
    int stalled = hi != 0 && now - hi > STALLMS;
    if ((state == OBJ_CLOSED || state == OBJ_DISCARDED || stalled) && !IsDead) {
        IsDead = 1;
        tafis::cafis(id + " left the match", ur, ug, ub, 1, 0);
    }
    return 0;
}

int TPlayer::chooseenemy(const TPlayerRef &p)
{
    if (!p)
        return 0;
    p->na += 1;
    tarpl = p;
    return 0;
}

// First empty slot of a 1..399 list, 0 when all are taken.
static int firstfree(const TUnitRef (&list)[PLAYERLIST])
{
    for (int i = 1; i < PLAYERLIST; i++) {
        if (!list[i])
            return i;
    }
    return 0;
}

int TPlayer::addtower(const TUnitRef &b)
{
    int i = firstfree(towers);
    if (!i)
        return 0;
    towers[i] = b;
    began = 1;
    notow = std::min(notow + 1, PLAYERLIST - 1);
    uptow = 0;
    int last = std::min(PLAYERLIST - 1, notow + 10);
    for (int j = 1; j <= last; j++) {
        const TUnitRef &t = towers[j];
        if (!t)
            continue;
        if (t->life > 0)
            uptow += 1;
        if (t->utype == 3 && place != 1)
            uptow += 1;
    }
    return 0;
}

int TPlayer::addbuilding(const TUnitRef &b)
{
    int i = firstfree(buildings);
    if (!i)
        return 0;
    if (b && b->unittype == "scollector")
        nocolec += 1;
    buildings[i] = b;
    began = 1;
    nobuild = std::min(nobuild + 1, PLAYERLIST - 1);
    if (nobuild == 1)
        timer111 = Milliseconds();
    return 0;
}

int TPlayer::destroy()
{
    int last = std::min(notow, PLAYERLIST - 1);
    for (int i = 1; i <= last; i++) {
        if (towers[i])
            towers[i]->Destroy();
    }
    return 0;
}

void unlinkbuilding(TUnit &b)
{
    dropunitlinks(b);
    for (auto &u : b.Units) {
        if (u)
            dropunitlinks(*u);
    }
}

void TPlayer::droplinks()
{
    tarpl = nullptr;
    ClearQueue();
    for (int i = 0; i < PLAYERLIST; i++) {
        if (towers[i])
            unlinkbuilding(*towers[i]);
        if (buildings[i])
            unlinkbuilding(*buildings[i]);
        towers[i] = nullptr;
        buildings[i] = nullptr;
    }
}

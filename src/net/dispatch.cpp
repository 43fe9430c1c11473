#include "net/dispatch.h"

#include <string>
#include <vector>

#include "buildings/building.h"
#include "frontend/afis.h"
#include "players/player.h"
#include "units/fball.h"
#include "units/kinds.h"
#include "world/world.h"

static void makeplayer(const TNetObjectRef &o)
{
    TPlayer::CPlayer(GetInt(o, 10), GetInt(o, 11), 0, GetInt(o, 3), GetInt(o, 4), GetInt(o, 5), 1,
                     1, o);
}

static void makefball(const TNetObjectRef &o) { trfball::crfball(o); }

// The replica factories return their object; the table keeps it.
static void makebaracks(const TNetObjectRef &o) { crbaracks(o); }
static void makeupg(const TNetObjectRef &o) { crupg(o); }
static void makescollector(const TNetObjectRef &o) { crscollector(o); }
static void makegenerator(const TNetObjectRef &o) { crgenerator(o); }
static void maketower(const TNetObjectRef &o) { crtower(o); }

static void makeafis(const TNetObjectRef &o)
{
    // Shown here only: the copy is never published again.
    tafis::cafis(GetString(o, 0), GetInt(o, 1), GetInt(o, 2), GetInt(o, 3), 1, 0);
}

struct DispatchRow {
    const char *tag;
    void (*make)(const TNetObjectRef &o); // Null until the kind's replica exists
};

// In the order the tags are tested.
static const DispatchRow rows[] = {
    {"player", makeplayer},
    {"baracks", makebaracks},
    {"tank", [](const TNetObjectRef &o) { crtank(o); }},
    {"upg", makeupg},
    {"mitra", [](const TNetObjectRef &o) { crmitra(o); }},
    {"laser", [](const TNetObjectRef &o) { crlaser(o); }},
    {"sniper", [](const TNetObjectRef &o) { crsniper(o); }},
    {"kamikaze", [](const TNetObjectRef &o) { crkamikaze(o); }},
    {"scollector", makescollector},
    {"generator", makegenerator},
    {"tower", maketower},
    {"afis", makeafis},
    {"fball", makefball},
};

void dispatchobject(const TNetObjectRef &o)
{
    if (!o)
        return;
    int state = ObjectState(o);
    if (state == OBJ_CLOSED || state == OBJ_DISCARDED)
        return;
    std::string tag = GetString(o, netkind);
    for (const DispatchRow &row : rows) {
        if (row.make && tag == row.tag)
            row.make(o);
    }
}

static std::vector<TNetObjectRef> pending;
static int hadhost; // this joined machine has been connected to its host

void dispatchlater(const TNetObjectRef &o)
{
    if (o && pending.size() < 100000)
        pending.push_back(o);
}

const std::vector<TNetObjectRef> &dispatchwaiting() { return pending; }

void resetdispatch()
{
    pending.clear();
    hadhost = 0;
}

// A joined machine whose host vanished says so once and plays on.
static void watchhost()
{
    if (HostMachine(host) < 2) // listening or idle: no host to lose
        return;
    if (HostPeers(host) > 0) {
        hadhost = 1;
    } else if (hadhost) {
        hadhost = 0;
        tafis::cafis("lost the connection to the host", 255, 80, 80, 1, 0);
    }
}

void dispatch()
{
    if (!host)
        return;
    SyncHost(host);
    watchhost();
    std::vector<TNetObjectRef> early;
    early.swap(pending);
    for (const TNetObjectRef &o : early)
        dispatchobject(o);
    for (const TNetObjectRef &o : HostObjects(host, HOSTOBJ_CREATED))
        dispatchobject(o);
}

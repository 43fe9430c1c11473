#include "net/dispatch.h"

#include <string>
#include <vector>

#include "buildings/building.h"
#include "frontend/afis.h"
#include "net/chatlimit.h"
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
    if (chatallowed(o))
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
int hostleft;

void dispatchlater(const TNetObjectRef &o)
{
    if (o && pending.size() < 100000)
        pending.push_back(o);
}

void resetdispatch()
{
    pending.clear();
    hostleft = 0;
    resetchatlimit();
}

// A joined machine (numbered 2 and up) without its host. Its copies stay
// as last heard: nothing closes, blasts or hits on the way out.
static void watchhost()
{
    if (!hostleft && HostMachine(host) >= 2 && HostPeers(host) == 0)
        hostleft = 1;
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

// Leaving the lobby into the match: the host names its computers, draws
// their difficulty and hands out start positions; a joined machine takes
// the position the host sent it.
#include <algorithm>
#include <string>

#include "maps/maps.h"
#include "maps/spawn.h"
#include "net/lobby.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "players/player.h"
#include "world/world.h"

const char *compnames[30][2] = {
    {"Anna", "Boris"},      {"Clara", "Dmitri"},   {"Elena", "Felix"},   {"Greta", "Hugo"},
    {"Ines", "Jonas"},      {"Katja", "Lars"},     {"Mara", "Nils"},     {"Olga", "Pavel"},
    {"Rosa", "Stefan"},     {"Tanja", "Udo"},      {"Vera", "Willem"},   {"Xenia", "Yuri"},
    {"Zora", "Anton"},      {"Random Dude", "Self"}, {"You", "Wazz up!"}, {"Beware!", "Force"},
    {"Lol", "Thing"},       {"Ufo", "Pro"},        {"GO!!!", "OMG"},     {"Lame", "Cold"},
    {"Hot", "Freezing hot!"}, {"gl hf", "GG"},     {"Nobody", "Wait"},   {"Bleep", "Tin Can"},
    {"Sparky", "Grumpy"},   {"Mr Bolt", "Sneaky"}, {"Rusty", "Turbo"},   {"No Mercy", "Zap"},
    {"Old Iron", "Quick"},  {"Ghost", "Buzz"},
};

// Indexed by difficulty 1 to 4, which namecomputer ensures before computerid reads it; the entry
// becomes the start of the id.
static const char *difnames[] = {"", "Easy ", "Normal ", "Hard ", "Ammaser "};

static int idtaken(const std::string &id)
{
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        if (players[i] && players[i]->id == id)
            return 1;
    return 0;
}

// A computer id no other participant has, so units find their owner; a
// few draws, then a number makes it unique.
static std::string computerid(int dif, int place)
{
    std::string id;
    // Up to 60 random table draws; if every one is taken, the last draw gets the place appended,
    // so difficulty 3 at place 5 ends as "Hard " plus a name plus " 5".
    for (int tries = 0; tries < 60; tries++) {
        int row = RandomInt(0, 29), col = RandomInt(0, 1);
        id = std::string(difnames[dif]) + compnames[row][col];
        if (!idtaken(id))
            return id;
    }
    return id + " " + std::to_string(place);
}

static void namecomputer(TPlayer &p)
{
    TNetObjectRef o = p.obj;
    p.ur = std::clamp(GetInt(o, LS_RED), 0, 255);
    p.ug = std::clamp(GetInt(o, LS_GREEN), 0, 255);
    p.ub = std::clamp(GetInt(o, LS_BLUE), 0, 255);
    int dif = GetInt(o, LS_DIF);
    // A difficulty outside 1..4, such as an unset 0, is drawn at random; difficulty 4 also draws
    // massu from 1 to 5.
    p.dif = dif >= 1 && dif <= 4 ? dif : RandomInt(1, 4);
    if (p.dif == 4)
        p.massu = RandomInt(1, 5);
    // Only rows still named "Computer" get a team name and a fresh id; team 3 gives "team 3".
    if (p.Name == "Computer") {
        p.Name = "team " + std::to_string(std::clamp(GetInt(o, LS_TEAM), 0, int(LOBBYMAXTEAM)));
        p.id = computerid(p.dif, p.place);
    }
    // The id and name go into the object's mark and ally slots, where other machines can read
    // them.
    SetString(o, LS_MARK, p.id);
    SetString(o, LS_ALLY, p.Name);
    // the match's slots leave with the start, so no machine reads the
    // lobby's colours as death or a start position
    p.setnetdata();
}

static void handoutspawns()
{
    // Every spawn is freed first, so each call hands out positions afresh.
    for (int i = 1; i <= tablelast(spawns, nospawns); i++)
        if (spawns[i])
            spawns[i]->istaken = 0;
    for (int i = 1; i <= tablelast(players, noplayers); i++) {
        TPlayerRef p = players[i];
        // Dead, objectless and spectating participants, and those whose object is closed or
        // discarded, get no position.
        if (!p || p->IsDead || !p->obj || GetInt(p->obj, LS_SPECTATOR) != 0)
            continue;
        int st = ObjectState(p->obj);
        if (st == OBJ_CLOSED || st == OBJ_DISCARDED)
            continue;
        std::shared_ptr<TSpawn> sp = takespawn(std::clamp(GetInt(p->obj, LS_TEAM), 0, int(LOBBYMAXTEAM)));
        if (!sp)
            continue;
        p->StartX = sp->x;
        p->StartY = sp->y;
        // Only remote machines get the "sl" message (x in slot 1, y in slot 2); local rows use
        // StartX and StartY directly.
        if (p->IsRemote) {
            TNetObjectRef m = CreateMessage(host);
            SetInt(m, 1, sp->x);
            SetInt(m, 2, sp->y);
            SetString(m, 3, "sl");
            SendMessage(m, p->obj);
        }
    }
}

static void becomeplayer(TPlayer &p)
{
    // The machine is renamed "team N" from its team slot; a spectator stays dead so it does not
    // play.
    int team = std::clamp(GetInt(p.obj, LS_TEAM), 0, int(LOBBYMAXTEAM));
    myname = "team " + std::to_string(team);
    p.ur = myr;
    p.ug = myg;
    p.ub = myb;
    p.Name = myname;
    p.IsDead = spectating;
}

void lobbyhoststart()
{
    TPlayer &me = *localplayer;
    // a machine joining now would start alone without the map
    HostGameStarted(host);
    SetString(me.obj, LS_NAME, "go");
    SetInt(me.obj, LS_STARTED, 1);
    // The host's id comes from its owner slot, read before becomeplayer renames it.
    me.id = GetString(me.obj, LS_OWNER);
    becomeplayer(me);
    for (int i = 1; i <= tablelast(players, noplayers); i++) {
        TPlayerRef p = players[i];
        if (p && !p->IsDead && p != localplayer && !p->IsRemote)
            namecomputer(*p);
    }
    me.setnetdata();
    handoutspawns();
}

int lobbyjoinstart()
{
    TLobby &L = lobbystate;
    // Spectators leave at once; a player waits for the host's position until LOBBYSLWAITMS after
    // the start was seen, so gotime 10000 and now 11500 still waits.
    if (!spectating && !L.havesl && Milliseconds() - L.gotime < LOBBYSLWAITMS)
        return 0;
    TPlayer &me = *localplayer;
    // The id is taken from myname before becomeplayer overwrites it with the team name.
    me.id = myname;
    becomeplayer(me);
    // If the wait ran out without a position, the start stays as it was.
    if (L.havesl && !spectating) {
        me.StartX = L.slx;
        me.StartY = L.sly;
    }
    me.setnetdata();
    return 1;
}

// Two-process matches over the network: the host's computers on one side,
// the joiner's on the other, each process running its own, met through the
// lobby's own frames. The set-up is fixed by the command line: the host's
// players take the map's first start positions, the joiner's its last.
#include <chrono>
#include <cstdio>
#include <thread>

#include "maps/spawn.h"
#include "net/lobby.h"
#include "platform/net.h"
#include "players/player.h"
#include "sim.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

enum { JOINWAITMS = 3000, LINKMINMS = 1000, LINKMAXMS = 3000 };
constexpr double LOBBYWAITS = 60; // seconds

int refuse(const std::string &why)
{
    std::fprintf(stderr, "vexidor-sim: %s\n", why.c_str());
    return 2;
}

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

int remoteplayers()
{
    int n = 0;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        n += players[i] && players[i]->IsRemote;
    return n;
}

// Own computers in order take start positions from the front (host) or
// the back (joiner) of the map's list.
void placeown(int fromback)
{
    int last = tablelast(spawns, nospawns), k = 0;
    for (int i = 1; i <= last && k < last; i++) {
        TPlayerRef p = players[i];
        if (!p || p == localplayer || p->IsRemote)
            continue;
        const auto &s = spawns[fromback ? last - k : k + 1];
        k++;
        if (!s)
            continue;
        p->StartX = s->x;
        p->StartY = s->y;
    }
}

// Lobby frames until `done` says so; false when the wait runs out or the
// lobby ends otherwise.
template <class F> int lobbyuntil(F done, int &result)
{
    Clock::time_point begin = Clock::now();
    while (since(begin) < LOBBYWAITS) {
        result = lobbyframe();
        if (done(result))
            return 1;
        if (result != LOBBY_ON)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

} // namespace

int netmatch(const TSimArgs &a, const std::vector<uint8_t> &bytes)
{
    int r = LOBBY_ON;
    if (a.hostport) {
        ishost = 1;
        if (!ListenHost(host, a.hostport))
            return refuse("cannot listen on port " + std::to_string(a.hostport) + " (in use?)");
        SetHostTimeout(host, LINKMINMS, LINKMAXMS);
        simlobby(a, a.map, bytes, a.seed, "host");
        // the joiner's user and at least one of its computers
        if (!lobbyuntil([](int) { return remoteplayers() >= 2; }, r))
            return refuse("nobody joined port " + std::to_string(a.hostport));
        // a moment for the rest of the joiner's rows
        for (int i = 0; i < 20; i++) {
            lobbyframe();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        lobbyhoststart(); // what the start button does
        if (!lobbyuntil([](int res) { return res == LOBBY_START; }, r))
            return refuse("the lobby ended before the match");
        placeown(0);
    } else {
        ishost = 0;
        if (!ConnectHost(host, a.joinaddr, a.joinport, JOINWAITMS))
            return refuse("no answer from " + a.joinaddr + ":" + std::to_string(a.joinport));
        SetHostTimeout(host, LINKMINMS, LINKMAXMS);
        // each side draws its own names and colours
        simlobby(a, a.map, bytes, a.seed + 7919, SIMJOINER);
        if (!lobbyuntil([](int res) { return res == LOBBY_START; }, r))
            return refuse("the host went away before the match");
        lobbyhoststart(); // names this machine's computers and their teams
        placeown(1);
    }
    TSimResult res = runsimmatch(a, a.map, a.seed, 1);
    printresult(res, a.json);
    return 0;
}

// The lobby under a hostile peer on loopback: a hosting lobby and an honest
// joined lobby (each a process of its own, driven frame by frame on the
// headless backend at about 60 frames per second) while a joined peer
// creates 500 objects of a match kind every sync and closes the 500 of the
// sync before, inside every limit of the layer. Each lobby prints its
// resident memory at the start and at the end, the most it held, the
// objects its lobby kept for a match, and its mean frame time. Uses only
// what the lobby always had, so the same program measures before and after.
//
//   bench_lobby_flood [seconds]     (default 10)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "world/imagesfixture.h"

#include "loopback.h"
#include "rss.h"
#include "net/connect.h"
#include "net/lobby.h"
#include "platform/display.h"
#include "platform/net.h"
#include "players/player.h"
#include "world/world.h"

using Clock = std::chrono::steady_clock;

static void Pace(Clock::time_point &next)
{
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
}

// One lobby, hosting or joined, for `seconds`; prints its figures.
static int Lobby(bool hosting, int port, int seconds)
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    initworld();
    resetworld();
    loadimages({"start.bmp", "mapbar.bmp", "spectateim.bmp", "addcomputer.bmp", "playercolor.bmp", "close.bmp"});
    gameport = port;
    lastname = myname = hosting ? "Host" : "Honest";
    myr = myg = myb = 128;
    if (hosting) {
        if (!ListenHostAt(host, "127.0.0.1", port))
            return 1;
        ishost = 1;
    } else {
        bool in = false;
        for (int i = 0; i < 50 && !in; i++)
            in = ConnectHost(host, "127.0.0.1", port, 200);
        if (!in)
            return 1;
    }
    myobj = CreateObject(host);
    lobbyslots();
    enterlobby();
    long start = RssKb(), peak = start;
    size_t kept = 0;
    double ms = 0;
    int frames = 0;
    auto next = Clock::now();
    for (; frames < seconds * 60; frames++) {
        auto t = Clock::now();
        if (lobbyframe() != LOBBY_ON)
            break;
        ms += std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        kept = std::max(kept, lobbystate.matchobjects.size());
        if (frames % 30 == 0)
            peak = std::max(peak, RssKb());
        Pace(next);
    }
    long end = RssKb();
    printf("%-6s lobby: RSS %ld MB at start, %ld MB at the end, %ld MB at most; %zu objects kept for a match at "
           "most; %.3f ms per frame over %d frames\n",
           hosting ? "host" : "joined", start / 1024, end / 1024, std::max(peak, end) / 1024, kept,
           frames ? ms / frames : 0.0, frames);
    fflush(stdout);
    _exit(0);
}

int main(int argc, char **argv)
{
    int seconds = argc > 1 ? std::clamp(atoi(argv[1]), 1, 600) : 10;
    int port = FreeUdpPort();
    pid_t hostpid = fork();
    if (hostpid == 0)
        return Lobby(true, port, seconds + 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pid_t joinedpid = fork();
    if (joinedpid == 0)
        return Lobby(false, port, seconds + 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // the hostile peer: a stock host of the game's own layer
    THostRef rogue = CreateHost();
    bool in = false;
    for (int i = 0; i < 50 && !in; i++)
        in = ConnectHost(rogue, "127.0.0.1", port, 200);
    if (!in) {
        fprintf(stderr, "the flooding peer could not join\n");
        return 1;
    }
    std::vector<TNetObjectRef> live;
    long made = 0;
    auto next = Clock::now();
    for (int f = 0; f < seconds * 60; f++) {
        for (auto &o : live)
            CloseObject(o);
        live.clear();
        for (int i = 0; i < 500; i++) {
            TNetObjectRef o = CreateObject(rogue);
            SetString(o, 9, "tank");
            live.push_back(o);
        }
        made += 500;
        SyncHost(rogue);
        Pace(next);
    }
    printf("flooder: %ld objects made and closed over %d s; its link %s\n", made, seconds,
           HostPeers(rogue) ? "still up" : ("cut: " + HostDropReason(rogue)).c_str());
    fflush(stdout);
    CloseHost(rogue);
    waitpid(joinedpid, nullptr, 0);
    waitpid(hostpid, nullptr, 0);
    return 0;
}

// vexidor-sim: headless matches between computer players. Every argument
// is checked before anything runs; a bad one is one line on standard error
// and exit status 2, with nothing written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "platform/files.h"
#include "world/replaymatch.h"
#include "sim.h"

static const char *usage =
    "usage: vexidor-sim [--map NAME|FILE[,NAME...]] [--players hard,normal,easy,ammaser,random,...]\n"
    "                   [--teams 1,2,...] [--frames N] [--seed S] [--games N] [--workers 1|2] [--json]\n"
    "                   [--host PORT | --join ADDR:PORT] [--speed X] [--rss-every FRAMES] [--quiet]\n"
    "                   [--record FILE]\n"
    "       vexidor-sim --replay FILE [--verify] [--json] [--quiet]";

static int refuse(const std::string &why)
{
    std::fprintf(stderr, "vexidor-sim: %s\n", why.c_str());
    return 2;
}

// A match that ends writes the high-score file into the working folder; the
// simulator's matches do that in a scratch folder of their own.
static std::string scratch;
static void dropscratch()
{
    if (scratch.empty())
        return;
    std::string hs = scratch + "/hiscores.dat";
    unlink(hs.c_str());
    rmdir(scratch.c_str());
}

static bool enterscratch()
{
    char tmpl[] = "/tmp/vexidor-sim.XXXXXX";
    if (!mkdtemp(tmpl))
        return false;
    scratch = tmpl;
    std::atexit(dropscratch);
    return chdir(tmpl) == 0;
}

int main(int argc, char **argv)
{
    TSimArgs a;
    std::string error;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("%s\n", usage);
        return 0;
    }
    if (!parseargs(argc, argv, a, error))
        return refuse(error);
    // the scratch folder is the working folder from here on
    for (std::string *path : {&a.replay, &a.record})
        if (!path->empty() && (*path)[0] != '/')
            *path = CurrentFolder() + "/" + *path;
    replayrecordpath = a.record;
    registerembeddedfiles(); // the shipped maps, before the slower start-up
    if (!a.replay.empty()) {
        if (!enterscratch())
            return refuse("cannot make a scratch folder in /tmp");
        simstartup();
        return simreplay(a);
    }
    std::vector<std::string> maps = splitlist(a.map);
    std::vector<std::vector<uint8_t>> bytes(maps.size());
    for (size_t i = 0; i < maps.size(); i++) {
        if (!readsimmap(maps[i], bytes[i], error))
            return refuse(error);
        int room = mapspawns(bytes[i]);
        int need = int(a.difs.size());
        if (room < need)
            return refuse("map \"" + maps[i] + "\" has " + std::to_string(room) + " start positions for " +
                          std::to_string(need) + " players");
    }
    if ((a.hostport || !a.joinaddr.empty()) && maps.size() != 1)
        return refuse("a two-process match is played on one map");
    if (!enterscratch())
        return refuse("cannot make a scratch folder in /tmp");
    simstartup();
    if (a.hostport || !a.joinaddr.empty())
        return netmatch(a, bytes[0]);
    return tournament(a, maps, bytes);
}

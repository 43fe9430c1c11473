// What one simulated match produced, and the steps that play it.
#pragma once
#include <string>
#include <vector>

#include "args.h"

// The names of the users who watch: the host's (or a single match's) and the
// joiner's.
#define SIMWATCHER "spectator"
#define SIMJOINER "joiner"

struct TSimPlayer {
    std::string id;
    int dif = 0, team = 0, remote = 0;
    double earned = 0;
    int made = 0; // units its barracks produced (the computer's own count)
    int ubuilt = 0, ulost = 0, bbuilt = 0, blost = 0;
};

struct TSimResult {
    std::string map;
    unsigned seed = 0;
    std::string winner; // the winning team's alliance key, "" for a draw
    std::vector<std::string> winners; // ids of its players
    long long frames = 0;
    double simsec = 0, wallsec = 0;
    int peakunits = 0, peakbuildings = 0;
    long long unitframes = 0; // units alive added up over the frames
    long long searches = 0;
    double meancost = 0;
    unsigned long long bytes = 0;
    std::vector<TSimPlayer> players;
    // two-process matches: what this side saw of the other
    int net = 0;
    int peerplayers = 0, peerunits = 0, peerbuildings = 0;
    unsigned long long bytesin = 0;
    long long peerleftframe = -1;
};

// setup.cpp
// Headless start-up as the game does it, assets included; once per process.
void simstartup();
// The map's bytes, checked; false with one line in `error`.
bool readsimmap(const std::string &map, std::vector<uint8_t> &bytes, std::string &error);
// Start positions a checked map offers.
int mapspawns(const std::vector<uint8_t> &bytes);
// The lobby of this machine: the map, the spectating user, the computers
// of the command line.
void simlobby(const TSimArgs &a, const std::string &map, const std::vector<uint8_t> &bytes, unsigned seed,
              const char *user);
// Sets players up as the lobby does for a match of computers watched by a
// spectator. `rotate` shifts the start positions by that many places.
void setupmatch(const TSimArgs &a, const std::string &map, const std::vector<uint8_t> &bytes,
                unsigned seed, int rotate);

// run.cpp: plays the set-up match to the end; `net` for two processes.
TSimResult runsimmatch(const TSimArgs &a, const std::string &map, unsigned seed, int net);
long residentkb();

// report.cpp
void printresult(const TSimResult &r, int json);
std::string resultjson(const TSimResult &r);

// tourney.cpp: --games N over two worker processes.
int tournament(const TSimArgs &a, const std::vector<std::string> &maps,
               const std::vector<std::vector<uint8_t>> &bytes);

// replay.cpp: --replay FILE [--verify]. Returns the exit status.
int simreplay(const TSimArgs &a);

// netmatch.cpp: --host / --join. Returns the exit status.
int netmatch(const TSimArgs &a, const std::vector<uint8_t> &bytes);

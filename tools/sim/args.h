// The simulator's command line, checked whole before anything runs.
#pragma once
#include <string>
#include <vector>

enum { SIM_DEFAULTFRAMES = 60 * 60 * 30 }; // 30 simulated minutes

struct TSimArgs {
    std::string map = "tiny";
    std::vector<int> difs;  // 0 random, 1 easy .. 4 ammaser
    std::vector<int> teams; // 1..99, one per player
    long long frames = SIM_DEFAULTFRAMES;
    unsigned seed = 1;
    int json = 0;
    int games = 1;
    int workers = 2;
    int hostport = 0;         // --host PORT
    std::string joinaddr;     // --join ADDR:PORT
    int joinport = 0;
    double speed = 0;         // wall pacing: simulated seconds per wall second, 0 = flat out
    int killafter = 0;        // testing aid: exit hard after this many frames
    int rssevery = 0;         // print resident memory every this many frames
    int progress = 1;
    std::string replay;       // --replay FILE: play a recording instead
    int verify = 0;           // --verify: exit 1 when the playback diverges
    std::string record;       // --record FILE: record the match
};

// Fills `a` from argv; on a bad argument returns false with one line in `error`.
bool parseargs(int argc, char **argv, TSimArgs &a, std::string &error);
// "a,b,c" -> {a, b, c}
std::vector<std::string> splitlist(const std::string &s);
// "hard" -> 3, ... -1 when unknown.
int difficultyof(const std::string &word);
const char *difficultyname(int dif);

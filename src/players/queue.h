// The build queue of a computer player: first-in-first-out steps, each
// naming one thing to have (a barracks of a unit kind, an upgrade building
// of a kind, a collector station, a generator). Only the head step advances.
#pragma once
#include <memory>
#include <string>

#include "players/player.h"

// Stages of a step.
enum { ST_LOOK = 0, ST_IDLE = 3, ST_RETOOL = 2, ST_SAVE = -10, ST_BUILD = 10 };

// The most steps a queue holds; one more starts it again from that step.
enum { QUEUEMAX = 150 };

// What a step code asks for.
enum { SG_UNIT = 1, SG_UPG = 2, SG_COLLECTOR = 3, SG_GENERATOR = 4 };

struct TStepCode {
    const char *code;
    int group;  // SG_*
    int kind;   // unit kind or upgrade kind, 0 for the others
    int start;  // money needed before building new
    int retool; // money to retool an idle building; 0: never retooled
    int cost;   // price of the new building
};
enum { NOSTEPCODES = 13 }; // codes 1..12
extern const TStepCode stepcodes[NOSTEPCODES];
// Index of a code in stepcodes, 0 for an unknown code.
int stepcode(const std::string &code);
// Step code of unit kind k (1 "MC" .. 5 "LC"), "" outside 1..5.
const char *unitstep(int k);

// A failing placement is tried again after this many ms.
constexpr int RETRYMS = 1000;

struct TQueue {
    int finished = 0;
    std::string _Type;
    std::weak_ptr<TPlayer> player; // the owner, not kept alive by its steps
    int _step = ST_LOOK;
    int ur = 0, ug = 0, ub = 0;
    int timer = 0;  // wait before building: (3 - dif) x 5000 ms
    int timer2 = 0; // creation, then when the owner stood ready to build
    int lastfail = 0; // when a placement last found no spot (0: never)
    std::weak_ptr<TUnit> placed; // the barracks this step placed, retooled next

    // Makes a step for p; unless detached it joins the end of p's queue.
    // Null when p is not a record of players.
    static std::shared_ptr<TQueue> cqueue(const std::string &code, TPlayer &p, int detached);
    // One stage test of the head step.
    void update();
};
using TQueueRef = std::shared_ptr<TQueue>;

// Queue storage of a player: q[0 .. noq - 1], head first.
void queuepush(TPlayer &p, const TQueueRef &s);
// Puts steps in front, keeping their order; steps past QUEUEMAX fall off the end.
void queuefront(TPlayer &p, const TQueueRef *steps, int count);
void queuepop(TPlayer &p);

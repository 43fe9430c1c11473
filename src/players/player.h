// One record per participant of a match, on every machine: identity,
// alliance key, colour, money, energy, score, upgrades, the lists of its
// barracks and buildings, and the computer's working state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net.h"
#include "units/unit.h"

struct TQueue; // a build-queue step of a computer player

// The heartbeat slot counts modulo this, so it always changes.
constexpr float HEARTBEATWRAP = 1048576; // 2^20

enum {
    STALLMS = 5000,    // a remote player publishing nothing new this long is dead
    PLAYERQUEUE = 200, // entries of q
    PLAYERLIST = 400,  // entries of towers and buildings; 1..399 are used
};

struct TPlayer {
    int StartX = 0, StartY = 0;
    float Money = 230;
    int IsComp = 0;
    int IsDead = 0;
    int IsRemote = 0;
    std::shared_ptr<TQueue> q[PLAYERQUEUE];
    int noq = 0;
    int timer = 0;
    std::shared_ptr<TPlayer> tarpl; // current enemy
    int began = 0;
    int na = 0;
    int n = 0;
    std::string id;   // display name
    std::string Name; // alliance key: equal strings are allies
    int ur = 0, ug = 0, ub = 0;
    int ChStrat = 1;
    int place = 0;
    int xa = 0, ya = 0, atk = 0;
    int tim = 0;
    TNetObjectRef obj;
    int timmera = 0;
    int dif = 0;
    int massu = 0;
    TUnitRef towers[PLAYERLIST]; // barracks
    int notow = 0;
    float energy = 0;
    int maxenergy = 0;
    int nocolec = 0;
    int nbofgen = 0;
    int uptow = 0;
    TUnitRef buildings[PLAYERLIST];
    int nobuild = 0;
    int MitraRange = 110;
    int LaserStun = 0;
    int KamiSwarm = 0;
    float OvSpeed = 1, OvLife = 1, OvDmg = 1;
    int mit = 0, las = 0, spe = 0, lif = 0, dmg = 0;
    int timer111 = 0;
    int noupg = 0;
    int64_t uppoints = 0;
    int64_t points = 0;
    int totu = 0;
    // A remote record: 1 once its machine published its match state (the
    // heartbeat, which the lobby never writes, went non-zero).
    int inmatch = 0;
    float lo = -1; // a remote record: the last heartbeat read
    int hi = 0;    // and the Milliseconds it changed (0 before the first read)
    // A computer: when it first stood ready to place a new building (-1: not
    // waiting). Re-plans make new steps; the wait goes on from here.
    int readysince = -1;
    // Figures for tests and the simulator, not replicated.
    int made = 0;         // units its barracks produced
    float earned = 0;     // money its collector stations credited
    int firstattack = -1; // ms from the match start to its first attack order

    // Creates, registers and returns a record; Null when players is full.
    static std::shared_ptr<TPlayer> CPlayer(int StartX, int StartY, int IsComp, int ur, int ug,
                                            int ub, int dif, int IsRemote,
                                            const TNetObjectRef &obj);
    int init();
    int setnetdata();
    void readremote();
    int chooseenemy(const std::shared_ptr<TPlayer> &p);
    int addtower(const TUnitRef &b);
    int addbuilding(const TUnitRef &b);
    int UPDATE();
    int defend();
    int death();
    int UpdateQueue();
    int ckcol();
    int UpdateStrat();
    int SendUnits();
    int ClearQueue();
    int destroy();
    // At match end: enemy, build steps with their claims, and the lists of
    // buildings, which refer back to this record.
    void droplinks();
};

using TPlayerRef = std::shared_ptr<TPlayer>;

// Benchmarks only: called with 0 before and 1 after a computer thinks in
// its update. Null in the game.
extern void (*computerprobe)(int end);

// At match end: a building's and its units' targets and orders let go.
void unlinkbuilding(TUnit &b);

// The nearest living non-ally of p by start position, or Null.
TPlayerRef findenemy(const TPlayer &p);

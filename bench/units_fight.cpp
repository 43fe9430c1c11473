// Two sides of 100, 200 and 400 units (all five kinds) attack-move into each
// other on an open 200 x 200 map, headless. Prints microseconds per live unit
// per frame (Update, Draw or DrawSelected, SetNetData, effects) and path
// searches per frame, on thread CPU time. Figures, not a pass/fail test.
#include <ctime>
#include <cstdio>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "players/player.h"
#include "units/deployunit.h"
#include "units/effects.h"
#include "units/kinds.h"
#include "units/path.h"
#include "world/world.h"

// Microseconds of this thread's CPU time: steadier than the wall clock on a
// shared machine.
static double cputime()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

static TUnitRef place(int type, const TPlayerRef &p, float x, float y, int tox, int toy)
{
    TUnitRef u = deployunit(type, *p, x, y);
    tcommand::ccommand("attackmove", tox, toy, nullptr)->orderunit(*u);
    return u;
}

static void fight(int n, int frames)
{
    resetworld();
    resetpath();
    SeedRandom(1);
    mapw = maph = 200;
    TPlayerRef a = TPlayer::CPlayer(300, 300, 0, 0, 200, 0, 0, 0, nullptr);
    a->Name = a->id = "a";
    localplayer = a;
    TPlayerRef b = TPlayer::CPlayer(5000, 5000, 1, 200, 0, 0, 1, 0, nullptr);
    b->Name = b->id = "b";
    camx = -2400;
    camy = -2700;
    std::vector<TUnitRef> units;
    int side = n / 2, cols = 20;
    for (int i = 0; i < side; i++) {
        float dx = float(i % cols) * 30, dy = float(i / cols) * 30;
        units.push_back(place(1 + i % 5, a, 1815 + dx, 2715 + dy, 3300, 3000));
        units.push_back(place(1 + i % 5, b, 3315 - dx, 2715 + dy, 1800, 3000));
    }
    long long unitframes = 0;
    int marks0 = closedmark;
    double t0 = cputime();
    for (int f = 0; f < frames; f++) {
        pathms = 0;
        for (TUnitRef &u : units) {
            if (!u)
                continue;
            unitframe(*u);
            unitframes++;
            if (u->life <= 0)
                u = nullptr; // its barracks would empty the slot
        }
        updateunitexps();
        ShowFrame(-1);
    }
    double us = cputime() - t0;
    int alive = 0;
    for (TUnitRef &u : units)
        alive += u != nullptr;
    std::printf("units %4d  frames %d  %6.2f us per unit per frame  %6.1f searches per frame  "
                "%d alive at the end\n",
                n, frames, us / double(unitframes), (closedmark - marks0) / 2.0 / frames, alive);
}

int main()
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    InputReset();
    initworld();
    fight(200, 60); // warm-up
    for (int n : {200, 400, 800})
        fight(n, 600);
    resetworld();
    return 0;
}

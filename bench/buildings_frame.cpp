// Headless match frame with 8 full bases on the 200 x 200 field: per base 4
// barracks producing and deploying, 3 collector stations, 2 generators, 1
// upgrade building and 4 towers firing (renewed as they expire). Compare
// with BM_EmptyField for the cost of the buildings and their units.
#include <benchmark/benchmark.h>

#include "buildings/barracks.h"
#include "buildings/building.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "units/mine.h"
#include "world/match.h"
#include "world/world.h"

enum { BASES = 8, BASEGAP = 600 };

struct Base {
    TPlayerRef p;
    int x, y; // centre
    TUnitRef towers[4];
};
static Base bases[BASES];

static void setupmatch()
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    InputReset();
    resetworld();
    localplayer = TPlayer::CPlayer(5900, 5900, 0, 255, 255, 0, 0, 0, nullptr);
    localplayer->Name = "spectator";
    startmatch();
}

static TUnitRef tower(Base &b, int k)
{
    int x = b.x - 45 + 30 * k, y = b.y + 135;
    TUnitRef t = ctower(x, y, b.p, 0, 0, 0, b.p->Name);
    return placenow(t);
}

// Bases in two rows facing each other, alternating teams, so towers and
// units always have enemies near.
static void buildbases()
{
    for (int n = 0; n < BASES; n++) {
        Base &b = bases[n];
        b.x = 1215 + BASEGAP * (n / 2);
        b.y = n % 2 ? 1515 : 1215;
        b.p = TPlayer::CPlayer(b.x, b.y, 0, 40 + 20 * n, 200, 100, 0, 0, nullptr);
        b.p->Name = n % 2 ? "team 2" : "team 1";
        b.p->id = "p" + std::to_string(n);
        b.p->Money = 1e9f;
        for (int k = 0; k < 4; k++) {
            TUnitRef t = cbaracks(b.x - 165 + 90 * k, b.y - 165, 3, b.p->Name, 1, b.p->place, 0, 0, 0);
            b.p->addtower(placenow(t));
        }
        for (int k = 0; k < 3; k++) {
            int mx = b.x - 165 + 60 * k, my = b.y - 45;
            tmine::cmine(mx, my);
            b.p->addbuilding(placenow(cscollector(mx, my, b.p, 0, 0, 0, b.p->Name)));
        }
        for (int k = 0; k < 2; k++)
            b.p->addbuilding(placenow(cgenerator(b.x + 75 + 60 * k, b.y - 45, b.p, 0, 0, 0, b.p->Name)));
        b.p->addbuilding(placenow(cupg(b.x + 75, b.y + 45, b.p, 0, 0, 0, b.p->Name)));
        for (int k = 0; k < 4; k++)
            b.towers[k] = tower(b, k);
    }
}

// What the computer players would do: deploy toward the facing base, renew
// the towers as they expire, keep the mines full.
static void keepbases(int frame)
{
    for (int n = 0; n < BASES; n++) {
        Base &b = bases[n];
        const Base &foe = bases[n ^ 1];
        if (frame % 60 == 0)
            for (int k = 1; k <= b.p->notow; k++)
                if (auto t = std::dynamic_pointer_cast<tbaracks>(b.p->towers[k]))
                    t->DeployUnit(foe.x, foe.y, 1, 0);
        for (int k = 0; k < 4; k++)
            if (!b.towers[k] || b.towers[k]->life <= 0)
                b.towers[k] = tower(b, k);
    }
    tableeach(mines, nomines, [](TUnit &m) { m.cargo = 100; });
}

static void BM_EmptyField(benchmark::State &state)
{
    setupmatch();
    for (auto _ : state)
        benchmark::DoNotOptimize(matchframe());
    endmatch();
    resetworld();
}
BENCHMARK(BM_EmptyField)->Unit(benchmark::kMicrosecond);

static void BM_EightFullBases(benchmark::State &state)
{
    setupmatch();
    buildbases();
    int frame = 0;
    // Warm up: production and the first deployments.
    for (; frame < 1500; frame++) {
        keepbases(frame);
        matchframe();
    }
    int units = 0;
    for (auto _ : state) {
        keepbases(frame++);
        benchmark::DoNotOptimize(matchframe());
    }
    tableeach(buildings, nobuildings, [&](TUnit &b) {
        for (int i = 1; i < UNITSLOTS; i++)
            units += b.Units[i] && b.Units[i]->deployed;
    });
    int count = 0;
    tableeach(buildings, nobuildings, [&](TUnit &) { count++; });
    state.counters["buildings"] = count;
    state.counters["deployed"] = units;
    endmatch();
    resetworld();
}
BENCHMARK(BM_EightFullBases)->Unit(benchmark::kMicrosecond)->Iterations(2000);

BENCHMARK_MAIN();

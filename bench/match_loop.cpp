// Headless cost of one match frame on an empty 200 x 200 field, and of the
// tilegrid occupancy sweep (empty, and with a unit on every fourth tile).
#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "units/unit.h"
#include "world/match.h"
#include "world/world.h"

static void setupmatch()
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    InputReset();
    resetworld();
    localplayer = TPlayer::CPlayer(3000, 3000, 0, 255, 255, 0, 0, 0, nullptr);
    startmatch();
}

static void BM_MatchFrameEmptyField(benchmark::State &state)
{
    setupmatch();
    for (auto _ : state)
        benchmark::DoNotOptimize(matchframe());
    // Ending the match and resetting the world lets the next benchmark start from a fresh world.
    endmatch();
    resetworld();
}
BENCHMARK(BM_MatchFrameEmptyField)->Unit(benchmark::kMicrosecond);

static void BM_OccupancySweep(benchmark::State &state)
{
    setupmatch();
    int every = int(state.range(0));
    // A zero argument stops this loop at once, which leaves the field empty and avoids a modulo by
    // zero below.
    for (int i = 0; every && i <= mapw; i++) {
        for (int j = 0; j <= maph; j++) {
            // With maph at 200, j takes 201 values, so i * 201 + j numbers tiles in order. With
            // every = 4, tile (1,3) gives 204 and gets a unit.
            if ((i * 201 + j) % every)
                continue;
            auto u = std::make_shared<TUnit>();
            u->life = 10;
            // Places the unit at the centre of a 30-unit tile: tile (2,5) gives (75,165).
            u->x = float(i * 30 + 15);
            u->y = float(j * 30 + 15);
            settile(i, j, u);
        }
    }
    // Only the sweep is timed; the units are placed before the loop.
    for (auto _ : state)
        occupancysweep();
    endmatch();
    resetworld();
}
BENCHMARK(BM_OccupancySweep)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// The automatic placement's tile search on a 200 x 200 map: empty, crowded
// (a wall on most tiles) and failing (every tile walled: the whole map is
// searched); then the share of a headless match frame that 8 Hard computers
// spend thinking on the shipped map "octagon". Figures, not a pass/fail test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/embedded_table.h"
#include "maps/maps.h"
#include "maps/spawn.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "players/placement.h"
#include "players/player.h"
#include "world/match.h"
#include "world/world.h"

// Walls: 0 none, 1 crowded (a free tile in 1 of 40, footprints rarely fit), 2 all.
static void field(int walls)
{
    resetworld();
    SeedRandom(3);
    mapw = maph = 200;
    for (int i = 0; i < 200; i++) {
        for (int j = 0; j < 200; j++)
            blocked[i][j] = walls == 2 || (walls == 1 && RandomInt(0, 39) != 0);
    }
    // crowded: one free 3 x 3 spot far from the seed
    if (walls == 1) {
        for (int i = 180; i <= 182; i++)
            for (int j = 20; j <= 22; j++)
                blocked[i][j] = 0;
    }
}

static void BM_Search(benchmark::State &state)
{
    field(int(state.range(0)));
    int footprint = int(state.range(1));
    int k = 0, l = 0, found = 0;
    for (auto _ : state) {
        found = searchtile(100 * 30, 100 * 30, footprint, k, l);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(found ? "found " + std::to_string(k) + "," + std::to_string(l) : "none");
    resetworld();
}
BENCHMARK(BM_Search)
    ->ArgNames({"walls", "footprint"})
    ->Args({0, FP_BARRACKS})
    ->Args({0, FP_TOWER})
    ->Args({1, FP_SMALL})
    ->Args({1, FP_TOWER})
    ->Args({2, FP_BARRACKS})
    ->Unit(benchmark::kMicrosecond);

// ---- computers in a match

static std::vector<uint8_t> shippedmap(const std::string &file)
{
    for (const TEmbeddedBlob *b = EmbeddedTable(); b && b->name; b++) {
        if (file == b->name)
            return std::vector<uint8_t>(b->data, b->data + b->size);
    }
    return {};
}

using Clock = std::chrono::steady_clock;
static Clock::time_point thinkstart;
static double thinkus;

static void probe(int end)
{
    if (!end)
        thinkstart = Clock::now();
    else
        thinkus += std::chrono::duration<double, std::micro>(Clock::now() - thinkstart).count();
}

static void computershare(int frames)
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    InputReset();
    resetworld();
    SeedRandom(8);
    if (!loadmapbytes("octagon", shippedmap("octagon.vxmap"))) {
        std::printf("octagon is not embedded in this build\n");
        return;
    }
    localplayer = TPlayer::CPlayer(0, 0, 0, 255, 255, 255, 0, 0, nullptr);
    localplayer->IsDead = 1;
    spectating = 1;
    for (int t = 1; t <= 8; t++) {
        auto s = takespawn(t);
        if (!s)
            break;
        TPlayerRef p = TPlayer::CPlayer(s->x, s->y, 1, 30 * t, 255 - 30 * t, 128, 3, 0, nullptr);
        p->id = "hard" + std::to_string(t);
        p->Name = "team " + std::to_string(t);
    }
    startmatch();
    computerprobe = probe;
    thinkus = 0;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; f++)
        matchframe();
    double totalus = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    computerprobe = nullptr;
    int units = 0;
    for (int i = 2; i <= noplayers; i++)
        units += players[i] ? players[i]->made : 0;
    std::printf("octagon, 8 Hard computers, %d frames: %.1f us per frame, computers %.2f us per "
                "frame (%.2f%%), %d units produced\n",
                frames, totalus / frames, thinkus / frames, 100 * thinkus / totalus, units);
    endmatch();
    resetworld();
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    computershare(3 * 60 * 60);
    return 0;
}

// Reading, loading, previewing and saving the largest shipped map (8 players,
// 200 x 200 tiles), straight from the bytes the game carries.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "assets/embedded_table.h"
#include "maps/maps.h"
#include "platform/display.h"
#include "world/world.h"

// Copies the octagon map out of the embedded blob table, walking entries until one has a null
// name. It returns an empty vector when no entry matches, and Setup turns that into a skipped
// benchmark.
static std::vector<uint8_t> Octagon()
{
    for (const TEmbeddedBlob *b = EmbeddedTable(); b && b->name; b++)
        if (std::strcmp(b->name, "octagon.vxmap") == 0)
            return std::vector<uint8_t>(b->data, b->data + b->size);
    return {};
}

static void Setup(benchmark::State &state, std::vector<uint8_t> &bytes)
{
    // The headless backend and a reset world come before the map bytes, so every benchmark runs
    // without a window and from the same empty world.
    UseBackend(BackendKind::Headless);
    resetworld();
    bytes = Octagon();
    if (bytes.empty())
        state.SkipWithError("built without the embedded maps");
}

static void BM_ParseMap(benchmark::State &state)
{
    std::vector<uint8_t> bytes;
    Setup(state, bytes);
    TMapData m;
    std::string error;
    // The same TMapData and error string are reused on every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMap(bytes, m, error));
    // Reports throughput: for example, 1000 iterations over a 50,000-byte map count as 50,000,000
    // bytes processed.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseMap);

static void BM_LoadMap(benchmark::State &state)
{
    std::vector<uint8_t> bytes;
    Setup(state, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadmapbytes("octagon", bytes));
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

static void BM_PreviewMap(benchmark::State &state)
{
    std::vector<uint8_t> bytes;
    Setup(state, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(previewmapbytes("octagon", bytes));
}
BENCHMARK(BM_PreviewMap)->Unit(benchmark::kMillisecond);

static void BM_EncodeLoadedMap(benchmark::State &state)
{
    std::vector<uint8_t> bytes;
    Setup(state, bytes);
    // The map is loaded once, outside the timed loop, so only EncodeMap of the loaded map is
    // measured.
    loadmapbytes("octagon", bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeMap(currentmap()));
}
BENCHMARK(BM_EncodeLoadedMap)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

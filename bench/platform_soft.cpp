// Figures for the headless backend and the mixer: recording a frame of
// sprites (what the simulator pays), rendering it in software (what a
// headless screenshot pays), and mixing many channels (audio thread load).
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/wav.h"

#include <benchmark/benchmark.h>

#include <vector>

// A 60 x 60 24-bit BMP with a bright disc on black.
static std::vector<uint8_t> discbmp()
{
    // Each row holds 60 pixels of 3 bytes, 180 bytes, already a multiple of 4, so the BMP rows
    // need no padding.
    const int n = 60, stride = n * 3;
    // The 54 header bytes are the 14-byte file header plus the 40-byte info header; every field
    // not set below, compression included, stays zero.
    std::vector<uint8_t> b(54 + stride * n, 0);
    // Writes v little-endian, lowest byte first, as BMP fields are stored.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // The positive height at 22 makes the rows bottom-up; 26 is the plane count and 28 the bits
    // per pixel.
    put(2, uint32_t(b.size()));
    put(10, 54);
    put(14, 40);
    put(18, n);
    put(22, n);
    b[26] = 1, b[28] = 24;
    // Inside radius 28 around (30, 30), the first two bytes of each pixel (blue and green in BMP
    // order) get 100 + 2x, at most 214 at x = 57, so red stays 0.
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
            if ((x - 30) * (x - 30) + (y - 30) * (y - 30) < 28 * 28)
                b[54 + y * stride + x * 3] = b[55 + y * stride + x * 3] = uint8_t(100 + x * 2);
    return b;
}

static std::shared_ptr<TImage> setup()
{
    // Static, so the registered bytes stay alive for the whole run and decoding happens once.
    static std::vector<uint8_t> bytes = discbmp();
    UseBackend(BackendKind::Headless);
    ResetDrawState();
    OpenDisplay(640, 480, 0, 60);
    RegisterFile("disc.bmp", bytes.data(), bytes.size());
    AutoCentreSprites(true);
    return LoadSprite("disc.bmp");
}

static void drawscene(const std::shared_ptr<TImage> &img, int sprites)
{
    Cls();
    SetBlend(BLEND_LIGHT);
    for (int i = 0; i < sprites; i++) {
        // The multipliers spread the sprites over every angle and the whole 640 x 480 screen
        // without random numbers.
        SetDrawRotation(float(i * 7 % 360));
        DrawSprite(img, float(i * 37 % 640), float(i * 53 % 480));
    }
    SetDrawRotation(0);
}

static void BM_HeadlessRecordFrame(benchmark::State &state)
{
    auto img = setup();
    for (auto _ : state) {
        drawscene(img, int(state.range(0)));
        ShowFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessRecordFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_HeadlessGrabFrame(benchmark::State &state)
{
    auto img = setup();
    for (auto _ : state) {
        drawscene(img, int(state.range(0)));
        // Grabbing makes the headless backend render the recorded frame in software.
        benchmark::DoNotOptimize(GrabScreen(0, 0, 640, 480));
        ShowFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessGrabFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_MixChannels(benchmark::State &state)
{
    UseBackend(BackendKind::Headless);
    ResetSound();
    auto s = std::make_shared<TSound>();
    s->rate = 22050;
    s->loop = true;
    for (int i = 0; i < 22050; i++)
        s->samples.push_back(int16_t((i * 97) % 20000 - 10000));
    for (int i = 0; i < state.range(0); i++)
        PlaySoundEffect(s)->SetRate(0.5f + i * 0.05f);
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state)
        MixAudio(out.data(), 1024);
    // 1024 frames are 23.2 ms of sound: the callback must take far less
    state.SetItemsProcessed(state.iterations() * 1024);
    // Stops the looping channels so they don't load later benchmarks.
    ResetSound();
}
BENCHMARK(BM_MixChannels)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Sprite throughput: 250, 1000 and 4000 additive, rotated 60 x 60 sprites
// from 5 images per frame, 300 frames each. In the OpenGL backend (needs an
// X server; bench/sprites.sh starts Xvfb) batched and with one draw call per
// sprite, and in the headless backend. Prints figures; never fails on time.
#include "app/testpattern.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/random.h"
#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

enum { IMAGES = 5, FRAMES = 300, SIZE = 60 };

static std::vector<uint8_t> files[IMAGES];
static std::shared_ptr<TImage> images[IMAGES];

struct Sprite {
    float x, y, angle, spin;
};

// A soft disc in one of five colours on black: additive drawing shows it glow.
static void makeimages()
{
    static const uint8_t tint[IMAGES][3] = {{255, 80, 40}, {40, 255, 80}, {60, 120, 255}, {255, 255, 60}, {255, 60, 255}};
    for (int k = 0; k < IMAGES; k++) {
        std::vector<uint8_t> rgb(SIZE * SIZE * 3);
        for (int y = 0; y < SIZE; y++)
            for (int x = 0; x < SIZE; x++) {
                float d = std::hypot(x - 29.5f, y - 29.5f) / 30, f = d < 1 ? 1 - d : 0;
                for (int c = 0; c < 3; c++)
                    rgb[(y * SIZE + x) * 3 + c] = uint8_t(tint[k][c] * f * (x % 20 < 10 ? 1 : 0.6f));
            }
        files[k] = makebmp24(SIZE, SIZE, rgb);
        std::string name = "bench" + std::to_string(k) + ".bmp";
        RegisterFile(name, files[k].data(), files[k].size());
    }
}

static bool loadimages()
{
    for (int k = 0; k < IMAGES; k++) {
        images[k] = LoadSprite("bench" + std::to_string(k) + ".bmp", SPRITE_FILTERED);
        if (!images[k])
            return false;
        SetSpriteHandle(images[k], SIZE / 2, SIZE / 2);
    }
    return true;
}

static std::vector<Sprite> makescene(int count)
{
    SeedRandom(count);
    std::vector<Sprite> s(count);
    for (Sprite &p : s)
        p = {RandomFloat(0, 640), RandomFloat(0, 480), RandomFloat(0, 360), RandomFloat(-3, 3)};
    return s;
}

// One frame: the sprites of each image together, as the game draws its kinds.
static void drawframe(const std::vector<Sprite> &scene, int frame)
{
    Cls();
    SetBlend(BLEND_LIGHT);
    SetColor(255, 255, 255);
    size_t per = scene.size() / IMAGES;
    for (size_t i = 0; i < scene.size(); i++) {
        const Sprite &p = scene[i];
        SetDrawRotation(p.angle + p.spin * frame);
        DrawSprite(images[std::min<size_t>(i / per, IMAGES - 1)], p.x, p.y);
    }
    SetDrawRotation(0);
    ShowFrame(0);
}

struct Figures {
    double median = 0;
    int calls = 0;
};

static Figures run(int count, bool gl)
{
    std::vector<Sprite> scene = makescene(count);
    std::vector<double> times;
    Figures f;
    for (int frame = 0; frame < FRAMES; frame++) {
        auto t0 = std::chrono::steady_clock::now();
        drawframe(scene, frame);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (gl)
            f.calls = std::max(f.calls, SdlDrawCallsLastFrame());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    f.median = times[times.size() / 2];
    return f;
}

static const int counts[] = {250, 1000, 4000};

static void benchgl()
{
    UseBackend(BackendKind::Sdl);
    if (!getenv("DISPLAY") || !OpenDisplay(640, 480, 0, 60) || !loadimages()) {
        printf("gl: no OpenGL window (run bench/sprites.sh, which starts Xvfb)\n");
        return;
    }
    printf("%-9s %7s | %14s %10s | %14s %10s | %7s\n", "backend", "sprites", "batched ms", "calls", "per-sprite ms",
           "calls", "speedup");
    for (int count : counts) {
        SdlSetBatching(true);
        Figures on = run(count, true);
        SdlSetBatching(false);
        Figures off = run(count, true);
        printf("%-9s %7d | %14.2f %10d | %14.2f %10d | %6.1fx\n", "gl", count, on.median, on.calls, off.median,
               off.calls, off.median / (on.median > 0 ? on.median : 1e-9));
        fflush(stdout);
    }
    SdlSetBatching(true);
    CloseDisplay();
}

static void benchheadless()
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    if (!loadimages()) {
        printf("headless: the sprite images did not load\n");
        return;
    }
    for (int count : counts)
        printf("%-9s %7d | %14.2f %10s |\n", "headless", count, run(count, false).median, "-");
}

int main()
{
    makeimages();
    printf("median ms per frame over %d frames, GL draw calls per frame\n", FRAMES);
    benchgl();
    benchheadless();
    return 0;
}

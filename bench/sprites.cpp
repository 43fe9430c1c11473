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
#include <ctime>
#include <string>
#include <vector>

enum { IMAGES = 5, SIZE = 60 };
static int frames = 300; // a shorter run: bench_sprites FRAMES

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
static void drawframe(const std::vector<Sprite> &scene, int frame, float scale)
{
    Cls();
    SetBlend(BLEND_LIGHT);
    SetColor(255, 255, 255);
    size_t per = scene.size() / IMAGES;
    for (size_t i = 0; i < scene.size(); i++) {
        const Sprite &p = scene[i];
        SetDrawTransform(p.angle + p.spin * frame, scale, scale);
        DrawSprite(images[std::min<size_t>(i / per, IMAGES - 1)], p.x, p.y);
    }
    SetDrawTransform(0, 1, 1);
    ShowFrame(0);
}

struct Figures {
    double median = 0, cpu = 0; // wall and process CPU ms per frame (all threads)
    int calls = 0;
};

// The machine is shared: CPU time (the rasteriser's threads included) is the
// steadier figure when other work competes for the cores.
static double cpums()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static double median(std::vector<double> &v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

static Figures run(int count, bool gl, float scale = 1)
{
    std::vector<Sprite> scene = makescene(count);
    std::vector<double> times, cpu;
    Figures f;
    for (int frame = 0; frame < frames; frame++) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpums();
        drawframe(scene, frame, scale);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(cpums() - c0);
        if (gl)
            f.calls = std::max(f.calls, SdlDrawCallsLastFrame());
    }
    f.median = median(times);
    f.cpu = median(cpu);
    return f;
}

// Batched against one draw call per sprite, wall and CPU, with the speed-ups.
static void printrow(const char *name, int count, const Figures &on, const Figures &off)
{
    printf("%-9s %7d | %8.2f %8.2f %6d | %8.2f %8.2f %6d | %6.1fx %6.1fx\n", name, count, on.median, on.cpu, on.calls,
           off.median, off.cpu, off.calls, off.median / std::max(on.median, 1e-9), off.cpu / std::max(on.cpu, 1e-9));
}

static void compare(const char *name, int count, float scale)
{
    SdlSetBatching(true);
    Figures on = run(count, true, scale);
    SdlSetBatching(false);
    Figures off = run(count, true, scale);
    SdlSetBatching(true);
    printrow(name, count, on, off);
    fflush(stdout);
}

static const int counts[] = {250, 1000, 4000};

static void benchgl()
{
    UseBackend(BackendKind::Sdl);
    if (!getenv("DISPLAY") || !OpenDisplay(640, 480, 0, 60) || !loadimages()) {
        printf("gl: no OpenGL window (run bench/sprites.sh, which starts Xvfb)\n");
        return;
    }
    printf("%-9s %7s | %8s %8s %6s | %8s %8s %6s | %7s %7s\n", "backend", "sprites", "batched", "cpu", "calls",
           "1/sprite", "cpu", "calls", "speedup", "cpu");
    for (int count : counts)
        compare("gl", count, 1);
    // The same scene at 6 x 6 pixels: with almost no pixels to fill, what is
    // left is the cost per draw call, which a software rasteriser otherwise hides.
    compare("gl 6x6", 1000, 0.1f);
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
    for (int count : counts) {
        Figures f = run(count, false);
        printf("%-9s %7d | %8.2f %8.2f %6s |\n", "headless", count, f.median, f.cpu, "-");
    }
}

int main(int argc, char **argv)
{
    if (argc > 1 && atoi(argv[1]) > 0)
        frames = atoi(argv[1]);
    makeimages();
    printf("median ms per frame (wall, CPU) over %d frames; GL draw calls per frame\n", frames);
    benchgl();
    benchheadless();
    return 0;
}

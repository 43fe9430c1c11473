// The busiest frame through the real OpenGL backend (bench/busy_frame.sh runs
// it under Xvfb with Mesa's software renderer on two threads): the game's own
// start-up, an octagon match of the user and seven computer players, and at
// the centre of the map a fight kept at 20 units a player, eight towers, the
// shots and explosions they make, with HUD, minimap and motion blur on.
// matchframe() runs as the game runs it, only unpaced; each frame's wall time
// is taken, and the median and 99th percentile printed with the peak memory.
// Usage: bench_busy_frame [FRAMES]
//        bench_busy_frame --pictures DIR: instead shows the first menu frame
//        for 3 s (DIR/menu.shown says when) and writes what the GL backend
//        draws of every frame of every strip (raw BGR screens and PNGs), so
//        two builds can be compared byte for byte (bench/pictures.sh).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "assets/catalogue.h"
#include "frontend/menu.h"
#include "buildings/barracks.h"
#include "frontend/music.h"
#include "maps/maps.h"
#include "net/lobby.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/random.h"
#include "players/placement.h"
#include "players/player.h"
#include "units/deployunit.h"
#include "units/effects.h"
#include "world/match.h"
#include "world/world.h"

constexpr int PLAYERS = 8;
constexpr double FIGHTRADIUS = 200;

static double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of the whole process (the renderer's threads included): on a
// shared machine the wall time mostly measures the neighbours.
static double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

static long PeakMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

static double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The centre of the map in world pixels; the fight and the view sit there.
static int tilecentre(int t) { return t * tilesize + tilesize / 2; }
static int centrex() { return mapw * tilesize / 2; }
static int centrey() { return maph * tilesize / 2; }

static bool startbusymatch()
{
    EmbeddedFile f = FindFile("octagon.vxmap");
    if (!f.data)
        return false;
    std::vector<uint8_t> bytes(f.data, f.data + f.size);
    SeedRandom(7);
    myname = "bench";
    myr = 255, myg = 200, myb = 0;
    enterlobby();
    if (!loadmapbytes("octagon", bytes))
        return false;
    for (int i = 1; i < PLAYERS; i++) {
        TPlayerRef p = lobbynewcomputer();
        if (!p)
            return false;
        SetInt(p->obj, LS_DIF, 3);
        SetInt(p->obj, LS_TEAM, i + 1);
    }
    lobbyhoststart();
    startmatch();
    motionblur = 1;
    frametimer = nullptr; // unpaced: the frame's own cost is measured
    return true;
}

// The barracks of player p (table index), Null when it has none left.
static std::shared_ptr<tbaracks> barracksof(int p, int skip)
{
    int last = tablelast(buildings, nobuildings);
    for (int i = 1; i <= last; i++) {
        auto b = std::dynamic_pointer_cast<tbaracks>(buildings[i]);
        if (b && b->compowned == p && b->life > 0 && skip-- == 0)
            return b;
    }
    return nullptr;
}

// A unit of player p put straight into a free slot of barracks b, standing
// on a free tile near (x, y) and attack-moving to (tox, toy).
static bool enlist(tbaracks &b, const TPlayer &p, int type, int x, int y, int tox, int toy)
{
    b.maxnou = UNITSLOTS - 1;
    int slot = 1;
    while (slot < UNITSLOTS && b.Units[slot])
        slot++;
    int k, l;
    if (slot >= UNITSLOTS || !searchtile(x, y, FP_TOWER, k, l))
        return false;
    TUnitRef u = deployunit(type, p, float(tilecentre(k)), float(tilecentre(l)));
    u->rp = slot;
    u->rt = b.place;
    u->ready = 1;
    b.Units[slot] = u;
    b.nou = std::max(b.nou, float(slot));
    tcommand::ccommand("attackmove", tox, toy, nullptr)->orderunit(*u);
    return true;
}

// Each player's group stands on a ring round the centre and attacks across
// it; dead units are replaced, so the fight stays at full strength.
static int topup()
{
    int alive = 0;
    for (int p = 1; p <= PLAYERS; p++) {
        TPlayerRef pl = playerat(p);
        if (!pl)
            continue;
        double a = p * 2 * M_PI / PLAYERS;
        int x = centrex() + int(FIGHTRADIUS * std::cos(a)), y = centrey() + int(FIGHTRADIUS * std::sin(a));
        int tox = centrex() - int(FIGHTRADIUS * std::cos(a)), toy = centrey() - int(FIGHTRADIUS * std::sin(a));
        for (int n = 0; n < 2; n++) {
            auto b = barracksof(p, n);
            if (!b) {
                placebarracks(*pl, pl->ur, pl->ug, pl->ub, 1, nullptr, 0);
                b = barracksof(p, n);
            }
            if (!b)
                continue;
            for (int k = 1; k < UNITSLOTS; k++) {
                if (!b->Units[k] && !enlist(*b, *pl, 1 + (k + p) % 5, x, y, tox, toy))
                    break;
                alive += b->Units[k] && b->Units[k]->life > 0;
            }
        }
    }
    return alive;
}

static void placetowers()
{
    for (int p = 1; p <= PLAYERS; p++) {
        TPlayerRef pl = playerat(p);
        double a = (p + 0.5) * 2 * M_PI / PLAYERS;
        if (pl)
            placetower(*pl, pl->ur, pl->ug, pl->ub, nullptr, 0, centrex() + int(150 * std::cos(a)),
                       centrey() + int(150 * std::sin(a)));
    }
}

static void writescreen(const std::string &dir, const std::string &name)
{
    auto p = GrabScreen(0, 0, 640, 480);
    if (FILE *f = std::fopen((dir + "/" + name + ".raw").c_str(), "wb")) {
        std::fwrite(p->pixels.data(), 1, p->pixels.size(), f);
        std::fclose(f);
    }
    SavePNG(p, dir + "/" + name + ".png");
}

// Every frame of every strip on screens of cells, additive as the game
// draws them, then turned and scaled, additive and with alpha blending.
static void drawstrips(const std::string &dir)
{
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.kind != ASSET_STRIP || !a.image || !*a.image)
            continue;
        const TImageRef &img = *a.image;
        int cols = 640 / a.cellw, rows = 480 / a.cellh, screen = 0;
        for (int k = 0; k < a.frames; k += cols * rows, screen++) {
            static const char *passes[3] = {"", ".turned", ".turned-alpha"};
            for (int pass = 0; pass < 3; pass++) {
                SetClsColor(40, 60, 80);
                Cls();
                SetBlend(pass == 2 ? BLEND_ALPHA : BLEND_LIGHT);
                SetDrawTransform(pass ? 30.0f : 0.0f, pass ? 1.3f : 1.0f, pass ? 0.8f : 1.0f);
                for (int n = 0; n < cols * rows && k + n < a.frames; n++)
                    DrawSprite(img, float(n % cols * a.cellw + a.cellw / 2), float(n / cols * a.cellh + a.cellh / 2),
                               k + n);
                SetDrawTransform(0, 1, 1);
                SetBlend(BLEND_LIGHT);
                writescreen(dir, std::string(a.name) + "." + std::to_string(screen) + passes[pass]);
                ShowFrame(0);
            }
        }
    }
}

static int pictures(const std::string &dir)
{
    UseBackend(BackendKind::Sdl);
    registerembeddedfiles();
    initworld();
    loadgame();
    SeedRandom(7);
    entermainmenu();
    mainmenuframe(); // shown: the caller takes the X screen while this waits
    if (FILE *f = std::fopen((dir + "/menu.shown").c_str(), "w"))
        std::fclose(f);
    Delay(3000);
    drawstrips(dir);
    CloseDisplay();
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 2 && std::string(argv[1]) == "--pictures")
        return pictures(argv[2]);
    int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 600;
    UseBackend(BackendKind::Sdl);
    registerembeddedfiles();
    initworld();
    loadgame(); // the window and every asset, as the game starts
    if (!ChangeDisplayMode(640, 480, 0, 1000000)) { // a rate nothing reaches: no pacing
        std::fprintf(stderr, "busy frame: no display\n");
        return 1;
    }
    if (!startbusymatch()) {
        std::fprintf(stderr, "busy frame: the octagon match did not start\n");
        return 1;
    }
    placetowers();
    std::vector<double> times, cpu;
    int fewest = 1 << 30, most = 0;
    for (int f = 0; f < frames + 60; f++) {
        int units = topup();
        camx = 320 - centrex(); // held on the fight whatever the pointer does
        camy = 240 - centrey();
        double t0 = Now(), c0 = CpuMs();
        if (!matchframe())
            break;
        if (f < 60) // past the fade-in
            continue;
        times.push_back(Now() - t0);
        cpu.push_back(CpuMs() - c0);
        fewest = std::min(fewest, units);
        most = std::max(most, units);
    }
    std::printf("busy frame (%zu frames, %d..%d units in view, 8 players, towers, motion blur on): "
                "wall median %.2f ms, p99 %.2f ms; CPU median %.2f ms, p99 %.2f ms; peak RSS %ld MB\n",
                times.size(), fewest, most, Percentile(times, 0.5), Percentile(times, 0.99), Percentile(cpu, 0.5),
                Percentile(cpu, 0.99), PeakMB());
    endmatch();
    CloseDisplay();
    return 0;
}

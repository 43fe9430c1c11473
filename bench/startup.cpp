// Start-up figures: the headless decode time of every asset, and, with a
// display, the time from process start to the first frame after loading
// (median of 5 fresh processes) with the peak resident memory.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "frontend/menu.h"
#include "frontend/music.h"
#include "assets/catalogue.h"
#include "platform/decode.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/files.h"
#include "world/world.h"

static double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static long PeakKB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

static double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One fresh game start in a real window, minus the full-screen question.
static int FirstFrame()
{
    UseBackend(BackendKind::Sdl);
    registerembeddedfiles();
    initworld();
    loadgame();
    loadmusic();
    entermainmenu();
    mainmenuframe();
    double first = Now(), cpu = CpuMs();
    long firstpeak = PeakKB();
    for (int i = 0; i < 60; i++) // a second of the menu
        mainmenuframe();
    long menupeak = PeakKB();
    // what a match or the editor starts with: every picture in
    FinishImageLoads();
    for (int i = 0; i < 10; i++)
        mainmenuframe();
    printf("%.3f %ld %.1f %ld %ld\n", first, firstpeak, cpu, menupeak, PeakKB());
    CloseDisplay();
    return 0;
}

static void HeadlessDecode()
{
    std::vector<double> runs, cpu;
    for (int i = 0; i < 3; i++) {
        UseBackend(BackendKind::Headless);
        ClearFiles();
        resetstartup();
        registerembeddedfiles();
        OpenDisplay(640, 480, 0, 60);
        double t0 = Now(), c0 = CpuMs();
        loadassets();
        runs.push_back(Now() - t0);
        cpu.push_back(CpuMs() - c0);
        resetstartup();
    }
    // CPU time next to wall time: on a busy machine the wall time mostly
    // measures the neighbours.
    printf("headless load of all assets (decode + pages): median %.0f ms wall, %.0f ms CPU of 3 runs, "
           "peak RSS %ld MB\n",
           Median(runs), Median(cpu), PeakKB() / 1024);
}

// Decoding alone, row by row as the loader does, rows thrown away.
static void DecodeOnly()
{
    ClearFiles();
    registerembeddedfiles();
    double c0 = CpuMs();
    size_t pixels = 0;
    RowSink sink;
    sink.begin = [&](int w, int h) {
        pixels += size_t(w) * h;
        return true;
    };
    sink.row = [](int, const uint8_t *) {};
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        EmbeddedFile f = FindFile(a.name);
        if ((a.kind == ASSET_IMAGE || a.kind == ASSET_STRIP) && f.data)
            DecodeImageRows(f.data, f.size, sink);
    }
    printf("decode only, one thread: %.0f ms CPU for %zu MB of RGBA\n", CpuMs() - c0, pixels * 4 >> 20);
}

// A music folder in a fresh working folder: empty, or `songs` WAVs of
// `seconds` of silence (16-bit mono 44100 Hz), written sparse.
static std::string MusicFolder(int songs, int seconds)
{
    char pattern[] = "/tmp/vexbenchXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string music = dir + "/MUSIC";
    mkdir(music.c_str(), 0755);
    uint32_t bytes = uint32_t(seconds) * 44100 * 2;
    uint8_t head[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                        0x44, 0xac, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    uint32_t riff = 36 + bytes;
    memcpy(head + 4, &riff, 4);
    memcpy(head + 40, &bytes, 4);
    for (int i = 0; i < songs; i++) {
        std::string path = music + "/song" + std::to_string(1000 + i) + ".wav";
        FILE *f = fopen(path.c_str(), "wb");
        if (!f)
            break;
        fwrite(head, 1, sizeof head, f);
        fclose(f);
        if (truncate(path.c_str(), off_t(sizeof head) + bytes) != 0)
            break;
    }
    return dir;
}

static void RemoveFolder(const std::string &dir) { std::filesystem::remove_all(dir); }

// Listing and checking the folder, in this process.
static void MusicScan()
{
    for (int songs : {0, 300}) {
        std::string dir = MusicFolder(songs, 180);
        std::string old = CurrentFolder();
        if (chdir(dir.c_str()) != 0)
            continue;
        double c0 = CpuMs(), t0 = Now();
        loadmusic();
        printf("loadmusic with %d three-minute WAVs: %.1f ms wall, %.1f ms CPU, %d songs kept\n", songs, Now() - t0,
               CpuMs() - c0, nosongs);
        resetmusic();
        if (chdir(old.c_str()) != 0)
            break;
        RemoveFolder(dir);
    }
}

static void Windowed(const char *self, const std::string &label)
{
    std::vector<double> times, cpu;
    long peak = 0, menu = 0, loaded = 0;
    for (int i = 0; i < 5; i++) {
        double t0 = Now();
        FILE *p = popen((std::string("exec ") + self + " --first-frame").c_str(), "r");
        double stamp = 0, ms = 0;
        long kb = 0, menupeak = 0, loadedpeak = 0;
        if (!p || fscanf(p, "%lf %ld %lf", &stamp, &kb, &ms) != 3) {
            printf("first frame: the game did not start (%s)\n", getenv("DISPLAY") ? "display set" : "no DISPLAY");
            if (p)
                pclose(p);
            return;
        }
        // a build that loads everything before its first frame says no more
        if (fscanf(p, "%ld %ld", &menupeak, &loadedpeak) != 2)
            menupeak = loadedpeak = kb;
        pclose(p);
        times.push_back(stamp - t0);
        cpu.push_back(ms);
        peak = std::max(peak, kb);
        menu = std::max(menu, menupeak);
        loaded = std::max(loaded, loadedpeak);
    }
    // The CPU time (every thread of the process) steadies the comparison on
    // a busy machine, where the wall time mostly measures the neighbours.
    printf("%s: process start to the first menu frame: median %.0f ms of 5 (min %.0f, max %.0f), CPU median "
           "%.0f ms, peak RSS %ld MB\n",
           label.c_str(), Median(times), *std::min_element(times.begin(), times.end()),
           *std::max_element(times.begin(), times.end()), Median(cpu), peak / 1024);
    printf("%s: peak RSS after a second of the menu %ld MB; with every picture loaded %ld MB\n", label.c_str(),
           menu / 1024, loaded / 1024);
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--first-frame") == 0)
        return FirstFrame();
    DecodeOnly();
    HeadlessDecode();
    MusicScan();
    if (getenv("DISPLAY")) {
        std::string old = CurrentFolder();
        std::string self = std::filesystem::canonical("/proc/self/exe").string(); // the children start elsewhere
        for (int songs : {0, 300}) {
            std::string dir = MusicFolder(songs, 180);
            if (chdir(dir.c_str()) != 0)
                continue;
            Windowed(self.c_str(), songs ? "MUSIC with 300 three-minute WAVs" : "empty MUSIC");
            if (chdir(old.c_str()) != 0)
                break;
            RemoveFolder(dir);
        }
    } else
        printf("no DISPLAY: run bench/startup.sh for the windowed figures\n");
    return 0;
}

// The map editor's frame on a full 200 x 200 map: 9999 blocks (the table's
// capacity) and 1000 lights, headless, CPU microseconds per frame.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/startup.h"
#include "frontend/light.h"
#include "maps/block.h"
#include "maps/editor.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "world/world.h"

// Measures the map editor's CPU cost per frame on the headless backend: main sets up the world,
// assets and editor widgets, times an empty 200 x 200 map, then fills it with blocks and lights
// and times it twice more with the view in two places. CpuUs adds the process's user and system
// time in microseconds, and Measure runs five batches of editorframe calls and keeps the median
// batch average, so one disturbed batch cannot move the figure.
static double CpuUs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

static double Measure(int frames)
{
    std::vector<double> runs;
    for (int r = 0; r < 5; r++) {
        double c0 = CpuUs();
        for (int i = 0; i < frames; i++)
            editorframe();
        runs.push_back((CpuUs() - c0) / frames);
    }
    std::sort(runs.begin(), runs.end());
    // With five sorted runs, size() / 2 = 2 picks the third, which is the median.
    return runs[runs.size() / 2];
}

int main()
{
    UseBackend(BackendKind::Headless);
    registerembeddedfiles();
    initworld();
    OpenDisplay(640, 480, 0, 60);
    loadassets();
    setfixedhandles();
    fillblockkinds();
    makeeditorwidgets();
    SeedRandom(1);
    mapw = maph = 200;
    entereditor();
    InputPointer(320, 240);
    double empty = Measure(200);
    // Blocks sit on a grid 199 columns wide, 30 pixels apart: i % 199 gives the column and i / 199
    // the row, so i = 199 starts the second row at (30, 60).
    for (int i = 0; i < MAXBLOCKS - 1; i++)
        tblock::createblock(30 * (1 + i % 199), 30 * (1 + i / 199), 0, i % 29, 100, 200, 50);
    for (int i = 0; i < 1000; i++)
        tlight::clight(15 + 60 * (i % 100), 15 + 60 * (i / 100), 90, 45, 135, 50, 50, 200, nullptr, 0, nullptr, 1);
    double full = Measure(200);
    // The third measurement keeps the same blocks and lights but moves the camera 3000 pixels
    // along each axis, away from the corner view timed before.
    camx = -30 * 100;
    camy = -30 * 100;
    double middle = Measure(200);
    printf("editor frame, empty 200 x 200 map: %.0f us CPU (median of 5 x 200 frames)\n", empty);
    printf("editor frame, %d blocks and %d lights, view at the corner: %.0f us CPU\n", noblocks, nolights, full);
    printf("editor frame, the same, view in the middle: %.0f us CPU\n", middle);
    return 0;
}

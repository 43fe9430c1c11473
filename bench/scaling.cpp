// What showing the 640 x 480 picture in a bigger window costs. The real main
// menu (every asset loaded) is drawn unpaced in windows of 640 x 480 (1x),
// 1280 x 960 (2x, crisp), 1000 x 750 (between multiples, smooth) and
// 1920 x 1080 (pillarboxed), two ways each: off screen at 640 x 480 and
// scaled on present (the game's way), and straight into the window at the
// scale. An empty frame at each size gives what presenting alone costs, so
// the scaling's share of a menu frame shows. Needs an X server:
// bench/scaling.sh runs it under Xvfb with Mesa's llvmpipe.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/cmdline.h"
#include "app/startup.h"
#include "frontend/menu.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/sdl/sdl_backend.h"

enum { FRAMES = 120, UNPACED = 100000 };

static double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Median milliseconds of one call of `frame`, over FRAMES calls.
template <class F> static double Median(F frame)
{
    std::vector<double> t;
    for (int i = 0; i < FRAMES; i++) {
        double start = Now();
        frame();
        t.push_back(Now() - start);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

static void Resize(int w, int h)
{
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
    for (int i = 0; i < 10; i++) { // the size change arrives as an event
        Cls();
        ShowFrame(0);
        SDL_Delay(10);
    }
}

int main()
{
    UseBackend(BackendKind::Sdl);
    commandline.fullscreen = 0;
    if (!HaveDisplay() || !startup()) {
        fprintf(stderr, "bench_scaling: no display (run bench/scaling.sh)\n");
        return 1;
    }
    ChangeDisplayMode(640, 480, 0, UNPACED); // frames as fast as they draw
    entermainmenu();
    struct Size {
        int w, h;
        const char *what;
    } sizes[] = {{640, 480, "1x"}, {1280, 960, "2x crisp"}, {1000, 750, "1.56x smooth"}, {1920, 1080, "2.25x pillarbox"}};
    printf("%-26s %12s %12s %12s\n", "window", "menu ms", "empty ms", "menu - empty");
    double base = 0;
    for (const Size &s : sizes)
        for (bool offscreen : {true, false}) {
            SdlSetOffscreenPicture(offscreen);
            Resize(s.w, s.h);
            for (int i = 0; i < 20; i++)
                mainmenuframe();
            double menu = Median([] { mainmenuframe(); });
            double empty = Median([] {
                Cls();
                ShowFrame(0);
            });
            if (s.w == 640 && !offscreen)
                base = menu;
            printf("%4dx%-4d %-15s %-4s %9.2f %12.2f %12.2f\n", s.w, s.h, s.what, offscreen ? "off" : "str",
                   menu, empty, menu - empty);
        }
    printf("off = drawn off screen at 640x480 and scaled on present; str = drawn straight at the scale\n");
    printf("reference: the 1x window drawn straight (the game before scaling): %.2f ms a menu frame\n", base);
    CloseDisplay();
    return 0;
}

// Runs a match on an empty field in a real window: a few seconds of frames,
// a screenshot with F11, then F7. Run by match_window.sh under Xvfb in a
// scratch folder; exits non-zero when the match does not run or end.
#include <cstdio>

#include "e2e/windowgame.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/match.h"
#include "world/world.h"

int main()
{
    // Start-up without the full-screen question: a window, every asset.
    if (!openwindowgame())
        return 1;
    windowuser(255, 200, 0);
    startmatch();
    // Past the fade-in, then one frame with F11 held, then F7.
    int left = 0;
    int frames = shotandleave(60, 600, left);
    endmatch();
    CloseDisplay();
    std::printf("frames %d left %d players %d\n", frames, left, noplayers);
    return left && frames == 70 && noplayers == 0 ? 0 : 2;
}

// The match interface in a real window: a local player with money, energy
// and a selected barracks; one F11 screenshot with the read-out and the
// barracks panel, one with the build bar held open. Run by hud_window.sh
// under Xvfb in a scratch folder; the shots are renamed hud_panel.png and
// hud_bar.png for the checker.
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/windowgame.h"
#include "buildings/building.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/hud.h"
#include "world/match.h"
#include "world/world.h"

namespace fs = std::filesystem;

// Renames the one screenshot written since the last call.
static bool keepshot(const std::string &as)
{
    for (const auto &e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if (name.rfind("screenshot", 0) == 0) {
            fs::rename(e.path(), as);
            return true;
        }
    }
    return false;
}

static int run(int n)
{
    for (int i = 0; i < n; i++)
        if (!matchframe())
            return 0;
    return 1;
}

static int shot(const std::string &as)
{
    InputKeyDown(VK_F11);
    int ok = run(1);
    InputKeyUp(VK_F11);
    return ok && keepshot(as);
}

int main()
{
    if (!openwindowgame())
        return 1;
    createhudbuttons();
    myr = 255;
    myg = 200;
    myb = 0;
    localplayer = TPlayer::CPlayer(3000, 3000, 0, myr, myg, myb, 0, 0, nullptr);
    localplayer->id = "me";
    localplayer->Name = "team 1";
    localplayer->Money = 4321;
    localplayer->energy = 765;
    auto enemy = TPlayer::CPlayer(600, 600, 0, 0, 255, 0, 0, 0, nullptr);
    enemy->Name = "team 2"; // alive: no banner over the read-out
    startmatch();
    TUnitRef b = placenow(cbaracks(2900, 2900, 3, localplayer->Name, 0, 1, myr, myg, myb));
    selbuilding = b;
    b->selected = 1;
    nselected = 1;
    InputPointer(600, 200); // off the panel and the bar
    int ok = b && run(60) && shot("hud_panel.png");
    InputKeyDown(VK_SPACE);
    ok = ok && run(15) && shot("hud_bar.png");
    InputKeyUp(VK_SPACE);
    InputKeyDown(VK_F7);
    int left = !matchframe();
    endmatch();
    CloseDisplay();
    std::printf("shots %d left %d\n", ok, left);
    return ok && left ? 0 : 2;
}

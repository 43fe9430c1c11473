// A match in a real window where the user places a barracks: barracks_window.sh
// presses B and clicks through xdotool where this program says a barracks
// fits ("ready X Y"); it says "placing" and "placed" as that goes on, runs
// until the new barracks is active, then takes an F11 screenshot and leaves
// with F7. It prints the barracks' screen position; exits 2 when no new
// barracks became active in time.
#include <cstdio>
#include <vector>

#include "buildings/building.h"
#include "e2e/windowgame.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/match.h"
#include "world/world.h"

// The first barracks whose stance passes `ok` and that `pick` takes, or
// Null; `all`, when given, gets every such barracks.
template <class F, class G = bool (*)(const TUnit &)>
static TUnitRef barracks(F ok, std::vector<TUnitRef> *all = nullptr, G pick = [](const TUnit &) { return true; })
{
    TUnitRef found;
    tableeach(buildings, nobuildings, [&](TUnit &b) {
        if (b.unittype != "baracks" || !ok(b.stance) || !pick(b))
            return;
        if (!found)
            found = b.shared_from_this();
        if (all)
            all->push_back(b.shared_from_this());
    });
    return found;
}

// One line on standard output the first time `now` holds, for the script
// to wait on.
static void say(int &said, bool now, const char *line)
{
    if (said || !now)
        return;
    said = 1;
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// A screen point inside the field (off the interface at the bottom, low
// enough for the check to see the field above it) where a barracks can go,
// as far right of the user's base as the view allows.
static bool freespot(int &sx, int &sy)
{
    for (int x = 520; x >= 120; x -= tilesize)
        for (int y = 170; y <= 330; y += tilesize) {
            int ti = (x - camx) / tilesize, tj = (y - camy) / tilesize;
            if (canplacekind(BK_BARACKS, ti, tj)) {
                sx = ti * tilesize + 15 + camx;
                sy = tj * tilesize + 15 + camy;
                return true;
            }
        }
    return false;
}

int main()
{
    if (!openwindowgame())
        return 1;
    windowuser(0, 255, 0);
    localplayer->Money = 1000;
    startmatch();
    // the user's base has a barracks of its own already
    std::vector<TUnitRef> base;
    barracks([&](int) { return true; }, &base);
    int cx = 0, cy = 0;
    if (!freespot(cx, cy)) {
        std::printf("no room for a barracks in view\n");
        return 2;
    }
    std::printf("ready %d %d\n", cx, cy);
    std::fflush(stdout);
    auto isnew = [&](const TUnit &u) {
        for (const TUnitRef &o : base)
            if (o.get() == &u)
                return false;
        return true;
    };
    TUnitRef b;
    int frames = 0, shot = -1, sx = 0, sy = 0, placing = 0, placed = 0;
    while (frames < 6000) {
        frames++;
        // B hangs a barracks on the pointer until a click settles it
        say(placing, canplace == 0, "placing");
        say(placed, placing && canplace == 1 && barracks([](int) { return true; }, nullptr, isnew), "placed");
        if (!b && (b = barracks([](int stance) { return stance == BS_ACTIVE; }, nullptr, isnew)))
            shot = frames + 30; // past its construction flash
        if (frames == shot) {
            sx = int(b->x) + camx;
            sy = int(b->y) + camy;
            InputKeyDown(VK_F11);
        }
        if (frames == shot + 1) {
            InputKeyUp(VK_F11);
            InputKeyDown(VK_F7);
        }
        if (!matchframe())
            break;
    }
    endmatch();
    CloseDisplay();
    std::printf("barracks %d %d frames %d\n", sx, sy, frames);
    return b ? 0 : 2;
}

// Units of the local user and of a computer player, lasers included,
// attack-move into each other in a real window; an F11 screenshot of the
// fight, then F7. Run by units_fight.sh under Xvfb in a scratch folder.
#include <cstdio>
#include <vector>

#include "e2e/windowgame.h"
#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "units/deployunit.h"
#include "units/kinds.h"
#include "world/match.h"
#include "world/world.h"

// Stands in for the barracks: drives its units once per frame.
struct squad : TUnit {
    std::vector<TUnitRef> units;
    void Update() override
    {
        for (TUnitRef &u : units) {
            if (!u)
                continue;
            unitframe(*u);
            if (u->life <= 0) {
                dropunitlinks(*u); // as a barracks drops its dead
                u = nullptr;
            }
        }
    }
};

static void army(squad &s, const TPlayerRef &p, float x, float y, float tox)
{
    const int kinds[] = {5, 1, 3, 5, 4, 1, 5, 2};
    int n = 0;
    for (int k : kinds) {
        TUnitRef u = deployunit(k, *p, x + (n % 2) * 30, y + (n / 2) * 45);
        tcommand::ccommand("attackmove", int(tox), int(u->y), nullptr)->orderunit(*u);
        s.units.push_back(u);
        n++;
    }
}

int main()
{
    if (!openwindowgame())
        return 1;
    windowuser(255, 200, 0);
    localplayer->Name = localplayer->id = "user";
    TPlayerRef cpu = TPlayer::CPlayer(3300, 3000, 1, 0, 120, 255, 1, 0, nullptr);
    cpu->Name = cpu->id = "computer";
    InputPointer(320, 240); // away from the scrolling edges
    startmatch();
    auto s = std::make_shared<squad>();
    s->life = 1;
    s->unittype = "squad";
    s->place = tableadd(buildings, nobuildings, TUnitRef(s));
    float cx = 320.0f - camx, cy = 240.0f - camy;
    army(*s, localplayer, cx - 200, cy - 90, cx + 200);
    army(*s, cpu, cx + 170, cy - 90, cx - 200);
    int left = 0;
    int frames = shotandleave(100, 900, left);
    for (TUnitRef &u : s->units)
        if (u)
            dropunitlinks(*u); // survivors aim at each other
    endmatch();
    CloseDisplay();
    std::printf("frames %d left %d\n", frames, left);
    return left && frames == 110 ? 0 : 2;
}

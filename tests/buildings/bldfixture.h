// A clean 200 x 200 field with the local user (index 1, 1000 money) and a
// computer player (index 2), driven by calling the objects' updates directly.
#pragma once
#include "world/worldfixture.h"

#include "buildings/building.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "players/player.h"
#include "units/mine.h"
#include "world/matchhooks.h"

class BuildTest : public WorldTest {
protected:
    TPlayerRef me, cpu;

    void SetUp() override
    {
        WorldTest::SetUp();
        myr = 200;
        myg = 100;
        myb = 50;
        me = localplayer = TPlayer::CPlayer(300, 300, 0, myr, myg, myb, 0, 0, nullptr);
        me->id = "me";
        me->Name = "team 1";
        me->Money = 1000;
        cpu = TPlayer::CPlayer(3000, 3000, 1, 10, 200, 10, 1, 0, nullptr);
        cpu->id = "cpu";
        cpu->Name = "team 2";
        camx = camy = 0;
    }
    // The pointer over tile (i, j) of the world.
    void pointat(int i, int j)
    {
        mx = i * 30 + 15 + camx;
        my = j * 30 + 15 + camy;
    }
    // The newest entry of buildings.
    TUnitRef newest() { return tableget(buildings, nobuildings); }
    // Every local building and replica, n frames; the clock moves 1000/60 ms.
    void frames(int n)
    {
        for (int i = 0; i < n; i++) {
            tableeach(buildings, nobuildings, [](TUnit &b) { b.Update(); });
            drawmines();
            tableeach(rbuildings, norbuildings, [](TUnit &b) { b.Update(); });
            updatefballs();
            updaterfballs();
            HeadlessAdvanceClock(17);
        }
    }
    // Placed by the user's click at tile (i, j); returns the building.
    TUnitRef clickbuild(int k, int i, int j)
    {
        pointat(i, j);
        if (!buildrequest(k))
            return nullptr;
        TUnitRef b = newest();
        InputMouseDown(1);
        b->Update();
        InputReset();
        return b;
    }
    // Built, constructed and active for the computer player at (x, y).
    TUnitRef built(TUnitRef b)
    {
        placenow(b);
        for (int i = 0; i < 20 && b->stance != BS_ACTIVE; i++)
            b->Update();
        return b;
    }
    // A plain unit of side `side` standing at (x, y), entered in cells.
    TUnitRef dummy(float x, float y, const std::string &side, float life = 100)
    {
        auto u = std::make_shared<TUnit>();
        u->x = x;
        u->y = y;
        u->player = side;
        u->life = life;
        u->maxlife = int(life);
        u->deployed = 1;
        entercell(*u);
        return u;
    }
};

// A small hand-made field (20 x 20 tiles unless a test changes it) with the
// local user at place 1 and two computer players, driven by calling the
// players' and buildings' operations directly on the headless clock.
#pragma once
#include "world/worldfixture.h"

#include "difseed.h"

#include "buildings/barracks.h"
#include "buildings/building.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "players/placement.h"
#include "players/player.h"
#include "players/queue.h"
#include "units/kinds.h"
#include "units/mine.h"

class CpuTest : public WorldTest {
protected:
    TPlayerRef me, cpu, foe;

    void SetUp() override
    {
        WorldTest::SetUp();
        SeedRandom(7);
        mapw = maph = 20;
        myr = 200;
        myg = 100;
        myb = 50;
        me = localplayer = TPlayer::CPlayer(45, 45, 0, myr, myg, myb, 0, 0, nullptr);
        me->id = me->Name = "me";
        cpu = computer(10 * 30, 10 * 30, 2, "cpu");
        foe = computer(500, 500, 2, "foe");
        cpu->tarpl = foe;
        foe->tarpl = cpu;
    }
    void TearDown() override
    {
        // enemy links between records form cycles
        tableeach(players, noplayers, [](TPlayer &p) { p.tarpl = nullptr; });
        me = cpu = foe = nullptr;
        WorldTest::TearDown();
    }
    TPlayerRef computer(int x, int y, int dif, const std::string &name)
    {
        TPlayerRef p = TPlayer::CPlayer(x, y, 1, 10, 200, 10, dif, 0, nullptr);
        p->id = p->Name = name;
        return p;
    }
    // Runs the buildings of the world n frames; the clock moves 17 ms each.
    void frames(int n)
    {
        for (int i = 0; i < n; i++) {
            tableeach(buildings, nobuildings, [](TUnit &b) { b.Update(); });
            HeadlessAdvanceClock(17);
        }
    }
    // Fills every tile of the map with a wall.
    void fillmap()
    {
        for (int i = 0; i < mapw; i++)
            for (int j = 0; j < maph; j++)
                blocked[i][j] = 1;
    }
    void clearmap()
    {
        for (int i = 0; i < GRIDSIZE; i++)
            for (int j = 0; j < GRIDSIZE; j++)
                blocked[i][j] = 0;
    }
    // A finished barracks of p producing kind k, with `units` units inside.
    std::shared_ptr<tbaracks> barracks(const TPlayerRef &p, int k = 1, int units = 0)
    {
        TUnitRef b = placebarracks(*p, p->ur, p->ug, p->ub, 1, nullptr, 0);
        auto t = std::dynamic_pointer_cast<tbaracks>(b);
        if (!t)
            return nullptr;
        t->istaken = 0;
        t->utype = k;
        t->utypes[k] = 2;
        for (int i = 0; i < 20 && t->stance != BS_ACTIVE; i++)
            t->Update();
        for (int i = 1; i <= units; i++) {
            TUnitRef u = cunit(k, 0, 0, p->Name, p->ur, p->ug, p->ub);
            u->compowned = p->place;
            u->rp = i;
            u->rt = t->place;
            t->Units[i] = u;
            t->nou = float(i);
        }
        return t;
    }
    // A standing building of kind tag for p at tile (i, j), entered in its list.
    TUnitRef small(const TPlayerRef &p, const std::string &tag, int i, int j, int utype = 1)
    {
        int x = i * 30 + 15, y = j * 30 + 15;
        if (tag == "scollector" && !tileat(i, j))
            tmine::cmine(x, y);
        TUnitRef b = tag == "upg"         ? cupg(x, y, p, p->ur, p->ug, p->ub, p->Name)
                     : tag == "generator" ? cgenerator(x, y, p, p->ur, p->ug, p->ub, p->Name)
                                          : cscollector(x, y, p, p->ur, p->ug, p->ub, p->Name);
        if (!b)
            return nullptr;
        b->utype = utype;
        p->addbuilding(b);
        placenow(b);
        for (int k = 0; k < 20 && b->stance != BS_ACTIVE; k++)
            b->Update();
        return b;
    }
    // The codes of p's queue, head first, joined by spaces.
    static std::string codes(const TPlayer &p)
    {
        std::string s;
        for (int i = 0; i < p.noq && i < PLAYERQUEUE; i++)
            s += (i ? " " : "") + (p.q[i] ? p.q[i]->_Type : std::string("-"));
        return s;
    }
};

// The same field with the random generator seeded by the parameter, for
// behaviour that depends on draws.
class SeededCpuTest : public CpuTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        CpuTest::SetUp();
        SeedRandom(GetParam());
    }
};

class DifSeedCpuTest : public CpuTest, public ::testing::WithParamInterface<DifSeed> {
protected:
    void SetUp() override
    {
        CpuTest::SetUp();
        SeedRandom(GetParam().seed);
        cpu->dif = GetParam().dif;
    }
};

/*
 * Tests upgrade buildings: from placement each one hosts an upgrade for its owner, counted in spe
 * and noupg, with speed rising 0.15 per building. Its share is taken back exactly once when it
 * dies, even while still constructing. switchupgrade changes the hosted upgrade, charges money
 * only for an upgrade not paid for before on that building, and returns 0 for an unaffordable or
 * out-of-range choice.
 */
#include "bldfixture.h"

#include "buildings/upg.h"
#include "players/upgrade.h"

using Upgrades = BuildTest;

static TUnitRef upgat(const TPlayerRef &p, int i, int j)
{
    // Centre of tile (i, j) at 30 per tile; tile 10 gives 315.
    return cupg(30 * i + 15, 30 * j + 15, p, 0, 0, 0, p->Name);
}

TEST_F(Upgrades, PlacedBuildingHostsSpeedAtOnce)
{
    TUnitRef u = clickbuild(BK_UPG, 10, 10);
    ASSERT_EQ(u->stance, BS_CONSTRUCTING);
    EXPECT_FLOAT_EQ(me->OvSpeed, 1.15f);
    EXPECT_EQ(me->spe, 1);
    EXPECT_EQ(me->noupg, 1);
    EXPECT_EQ(me->buildings[1], u);
}

TEST_F(Upgrades, SpeedCapsAndRemovalOrder)
{
    TUnitRef u[4];
    for (int i = 0; i < 4; i++)
        u[i] = built(upgat(cpu, 10 + 5 * i, 10));
    // Four buildings would give 1.60, but speed stops at 1.45. With one gone, three remain and
    // speed is still 1.45; with a second gone it drops to 1.30.
    EXPECT_NEAR(cpu->OvSpeed, 1.45f, 1e-5);
    EXPECT_EQ(cpu->spe, 4);
    u[0]->life = 0;
    u[0]->Update();
    EXPECT_NEAR(cpu->OvSpeed, 1.45f, 1e-5);
    EXPECT_EQ(cpu->spe, 3);
    u[1]->life = 0;
    u[1]->Update();
    EXPECT_NEAR(cpu->OvSpeed, 1.30f, 1e-5);
    // Updating the dead building again must not take its share away a second time.
    u[1]->Update();
    EXPECT_EQ(cpu->spe, 2) << "removed once";
}

TEST_F(Upgrades, RemovedAlsoWhenDestroyedWhileConstructing)
{
    TUnitRef u = upgat(cpu, 10, 10);
    placenow(u);
    EXPECT_EQ(cpu->spe, 1);
    u->life = -5;
    u->Update();
    EXPECT_EQ(cpu->spe, 0);
    EXPECT_FLOAT_EQ(cpu->OvSpeed, 1);
}

TEST_F(Upgrades, MitraRangeEndsWithTheLastBuilding)
{
    TUnitRef a = built(upgat(me, 10, 10)), b = built(upgat(me, 20, 10));
    me->Money = 100;
    // Each switch to 2 costs 10, so 100 becomes 80. MitraRange is 150 while any building hosts 2
    // and falls back to 110 only when the last one dies.
    EXPECT_EQ(switchupgrade(a, 2), 1);
    EXPECT_EQ(switchupgrade(b, 2), 1);
    EXPECT_FLOAT_EQ(me->Money, 80);
    EXPECT_EQ(me->MitraRange, 150);
    a->life = 0;
    a->Update();
    EXPECT_EQ(me->MitraRange, 150);
    b->life = 0;
    b->Update();
    EXPECT_EQ(me->MitraRange, 110);
    EXPECT_EQ(me->noupg, 0);
}

TEST_F(Upgrades, SwitchingCostsOncePerNewUpgrade)
{
    TUnitRef u = built(upgat(me, 10, 10));
    me->Money = 25;
    // Damage costs 20, so 25 becomes 5, and OvDmg reaches 1.25 while the speed share of the former
    // upgrade is gone.
    EXPECT_EQ(switchupgrade(u, 5), 1);
    EXPECT_FLOAT_EQ(me->Money, 5);
    EXPECT_FLOAT_EQ(me->OvDmg, 1.25f);
    EXPECT_FLOAT_EQ(me->OvSpeed, 1);
    EXPECT_EQ(switchupgrade(u, 1), 1);
    EXPECT_EQ(switchupgrade(u, 5), 1);
    EXPECT_FLOAT_EQ(me->Money, 5) << "back to Damage is free";
    EXPECT_EQ(switchupgrade(u, 5), 1) << "the hosted one again: no net change";
    EXPECT_FLOAT_EQ(me->OvDmg, 1.25f);
    EXPECT_EQ(me->noupg, 1);
    EXPECT_EQ(switchupgrade(u, 4), 0) << "20 money for Life, 5 held";
    EXPECT_EQ(u->utype, 5);
    EXPECT_EQ(u->utypes[1], 1);
    EXPECT_EQ(u->utypes[5], 2);
    // Choices 0 and 6 lie outside the accepted range and return 0.
    EXPECT_EQ(switchupgrade(u, 0), 0);
    EXPECT_EQ(switchupgrade(u, 6), 0);
    EXPECT_EQ(me->ChStrat, 1);
}

TEST_F(Upgrades, RightClickSelectsAndDeselects)
{
    TUnitRef u = built(upgat(me, 10, 10));
    pointat(10, 10);
    InputMouseDown(2);
    u->Update();
    EXPECT_EQ(u->selected, 1);
    EXPECT_EQ(selbuilding, u);
    EXPECT_EQ(nselected, 1);
    InputReset();
    // A right click off the building deselects it and lowers nselected to 0.
    pointat(15, 15);
    InputMouseDown(2);
    u->Update();
    EXPECT_EQ(u->selected, 0);
    EXPECT_EQ(nselected, 0);
    InputReset();
    pointat(10, 10);
    InputMouseDown(1);
    u->Update();
    EXPECT_EQ(u->selected, 0) << "not by the left button";
}

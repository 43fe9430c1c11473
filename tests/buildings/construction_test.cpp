/*
 * Tests of the building life cycle shared by all kinds, using generators and barracks of the
 * fixture's computer player. They check how many frames construction lasts, removal when a
 * building is killed mid-construction, that destruction runs only once, territory alerts to the
 * owner and its allies, and how overlapping territory claims are released.
 */
#include "bldfixture.h"

using Construction = BuildTest;

TEST_F(Construction, ActiveOnlyOnceFramecreateExceeds28)
{
    TUnitRef g = cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name);
    placenow(g);
    int frames = 0;
    // framecreate goes from 0 to 28 in 14 updates, two per update. Object field 7 mirrors the
    // stance throughout.
    while (g->framecreate < 28 && frames < 100) {
        g->Update();
        frames++;
        EXPECT_EQ(g->stance, BS_CONSTRUCTING);
        EXPECT_EQ(GetInt(g->obj, 7), BS_CONSTRUCTING);
    }
    EXPECT_EQ(frames, 14);
    ASSERT_EQ(g->framecreate, 28);
    // At exactly 28 the building is still constructing; the update that takes it past 28 activates
    // it.
    g->Update();
    EXPECT_EQ(g->stance, BS_CONSTRUCTING) << "28 is still constructing";
    g->Update();
    EXPECT_EQ(g->stance, BS_ACTIVE);
    EXPECT_EQ(GetInt(g->obj, 7), BS_ACTIVE);
}

TEST_F(Construction, SmallKindKilledWhileConstructing)
{
    TUnitRef g = cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name);
    placenow(g);
    g->Update();
    // The first update already raised capacity, so the kill below shows it being taken back.
    EXPECT_EQ(cpu->maxenergy, 100);
    g->life = 0;
    g->Update();
    // A generator ends at life -1 and is freed on the same update, unlike the barracks below,
    // which ends at -21.
    EXPECT_EQ(g->life, -1);
    EXPECT_EQ(tileat(20, 20), nullptr) << "freed at once";
    EXPECT_EQ(tableget(buildings, g->place), nullptr);
    EXPECT_EQ(tilemark[20][20], 0);
    EXPECT_EQ(ObjectState(g->obj) == OBJ_CLOSED || ObjectState(g->obj) == OBJ_DISCARDED, true);
    EXPECT_EQ(cpu->maxenergy, 0);
    EXPECT_EQ(cpu->nbofgen, 0);
    EXPECT_FLOAT_EQ(cpu->energy, 75) << "the energy held stays";
}

TEST_F(Construction, DestructionRunsOnceAndClearsOnlyItsOwnEntry)
{
    TUnitRef b = built(cbaracks(600, 600, 3, cpu->Name, 0, 2, 5, 5, 5));
    cpu->addtower(b);
    int place = b->place;
    b->life = 0;
    b->Update();
    EXPECT_EQ(tableget(buildings, place), nullptr);
    EXPECT_EQ(b->life, -21);
    // A newer building takes the entry; the player's destroy repeats Destroy.
    auto newer = std::make_shared<TUnit>();
    // A fresh entry is put in the vacated slot. The player's destroy and a second Destroy must
    // both leave it alone.
    buildings[place] = newer;
    cpu->ChStrat = 0;
    cpu->destroy();
    b->Destroy();
    EXPECT_EQ(buildings[place], newer);
    EXPECT_EQ(cpu->ChStrat, 0) << "the second Destroy did nothing";

    TUnitRef g = built(cgenerator(915, 915, cpu, 0, 0, 0, cpu->Name));
    place = g->place;
    g->life = 0;
    g->Update();
    // The same holds for a generator's second update after death: the newer entry survives and
    // capacity drops only once.
    buildings[place] = newer;
    g->Update();
    EXPECT_EQ(buildings[place], newer);
    EXPECT_EQ(cpu->maxenergy, 0) << "capacity lowered once";
}

TEST_F(Construction, TerritoryAlertCallsTheOwnersAllies)
{
    TUnitRef mine = built(cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name));
    auto ally = TPlayer::CPlayer(0, 0, 1, 1, 1, 1, 1, 0, nullptr);
    ally->Name = cpu->Name;
    // An intruder of the local user on the computer's ground.
    TUnitRef t = built(cgenerator(645, 645, me, 0, 0, 0, me->Name));
    t->Update();
    EXPECT_EQ(cpu->atk, 1);
    EXPECT_EQ(ally->atk, 1);
    EXPECT_EQ(cpu->xa, 645);
    EXPECT_EQ(me->atk, 0);
}

TEST_F(Construction, ReleasedTerritoryIsCountedPerClaim)
{
    TUnitRef a = built(cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name));
    // Generators at tiles 20 and 22 both claim tile 20. tilemark2 counts 2 claims, so the first
    // death leaves the owner's mark in place.
    TUnitRef b = built(cgenerator(675, 615, cpu, 0, 0, 0, cpu->Name));
    EXPECT_EQ(tilemark2[20][20], 2);
    a->life = 0;
    a->Update();
    EXPECT_EQ(tilemark[20][20], 2);
    b->life = 0;
    b->Update();
    EXPECT_EQ(tilemark[20][20], 0);
    // A destroyed barracks keeps its ground.
    TUnitRef k = built(cbaracks(600, 600, 3, cpu->Name, 0, 2, 5, 5, 5));
    k->life = 0;
    k->Update();
    EXPECT_EQ(tilemark[21][21], 2);
}

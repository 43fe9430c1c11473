/*
 * Tests of the barracks, driven by calling Update directly on a fixture field. barracksat places
 * an active barracks with capacity 3 for a player. waiting counts the slots from 1 up that hold a
 * unit still inside. produce moves the headless clock past one production time and runs a single
 * frame. The tests cover filling and refilling slots, upgrades carried by new units, changing the
 * unit type, deploying by click, recall of idle computer units, and what a dead barracks takes
 * down with it.
 */
#include "bldfixture.h"

#include "buildings/barracks.h"
#include "world/geometry.h"

using Barracks = BuildTest;

// An active barracks of player p whose footprint starts at tile (i, j).
static std::shared_ptr<tbaracks> barracksat(BuildTest &, const TPlayerRef &p, int i, int j)
{
    // For i = 20 the centre passed is 585, the middle of tile 19. cbaracks lays the footprint one
    // tile further on, so it starts at tile 20, the same as the 1215 → tiles 41..42 case in the
    // placement tests.
    TUnitRef b = cbaracks(30 * i + 15 - 30, 30 * j + 15 - 30, 3, p->Name, 0, p->place, 0, 0, 0);
    placenow(b);
    // Construction takes several updates; the 20-frame cap stops a barracks that never activates
    // from looping forever.
    for (int n = 0; n < 20 && b->stance != BS_ACTIVE; n++)
        b->Update();
    return std::static_pointer_cast<tbaracks>(b);
}

static int waiting(const tbaracks &b)
{
    int n = 0;
    // Slot 0 is skipped, so indexes match Units[1] onward as the tests use them.
    for (int i = 1; i < UNITSLOTS; i++)
        n += b.Units[i] && !b.Units[i]->deployed;
    return n;
}

// Enough time for one production of type t, then one frame.
static void produce(BuildTest &f, const std::shared_ptr<tbaracks> &b, int t = 1)
{
    // The extra millisecond makes sure the production interval has fully passed before the single
    // Update.
    HeadlessAdvanceClock(int(buildtime(t)) + 1);
    (void)f;
    b->Update();
}

TEST_F(Barracks, FullSlotsProduceNothingUntilADeath)
{
    auto b = barracksat(*this, cpu, 20, 20);
    // Three productions fill capacity 3, and every unit waits inside.
    for (int i = 0; i < 3; i++)
        produce(*this, b);
    EXPECT_EQ(waiting(*b), 3);
    EXPECT_EQ(b->Units[1]->unittype, "mitra");
    // Each unit records its own slot index in rp and the barracks' table entry in rt.
    EXPECT_EQ(b->Units[2]->rp, 2);
    EXPECT_EQ(b->Units[2]->rt, b->place);
    // Two more intervals add nothing while all three slots are full, and slot 4 stays empty.
    produce(*this, b);
    produce(*this, b);
    EXPECT_EQ(waiting(*b), 3);
    EXPECT_EQ(b->Units[4], nullptr);
    TUnitRef dead = b->Units[2];
    // Killing the unit in slot 2 lets the next barracks update clear the slot and close the unit's
    // object.
    dead->life = 0;
    b->Update();
    EXPECT_EQ(b->Units[2], nullptr);
    EXPECT_TRUE(ObjectState(dead->obj) == OBJ_CLOSED || ObjectState(dead->obj) == OBJ_DISCARDED);
    // The interval passed long ago: the empty slot raises the pending count
    // frame by frame and the replacement follows within a few frames.
    for (int i = 0; i < 5 && !b->Units[2]; i++)
        b->Update();
    ASSERT_NE(b->Units[2], nullptr) << "the replacement takes the emptied slot";
    EXPECT_NE(b->Units[2], dead);
    EXPECT_EQ(b->Units[4], nullptr);
}

TEST_F(Barracks, ProducedUnitsCarryTheOwnersUpgrades)
{
    // Both upgrades are set before the first production, so the new unit takes range 150 and owner
    // index 2.
    cpu->OvLife = 2;
    cpu->MitraRange = 150;
    auto b = barracksat(*this, cpu, 20, 20);
    produce(*this, b);
    TUnitRef u = b->Units[1];
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->range, 150);
    EXPECT_EQ(u->compowned, 2);
    // maxlife equals life, so the life factor scales both. Dropping OvLife from 2 to 1 halves the
    // life of the next unit only.
    EXPECT_EQ(u->maxlife, int(u->life));
    cpu->OvLife = 1;
    produce(*this, b);
    EXPECT_FLOAT_EQ(b->Units[2]->life * 2, u->life) << "later units get the new factor only";
    EXPECT_EQ(tileat(0, 0), nullptr) << "units waiting inside hold no tile";
}

TEST_F(Barracks, TypeChangeDiscardsWaitingUnits)
{
    auto b = barracksat(*this, me, 20, 20);
    produce(*this, b);
    produce(*this, b);
    TUnitRef old = b->Units[1];
    // Switching to type 3 costs 100 here, taking 150 down to 50, and discards the waiting units by
    // the next update.
    me->Money = 150;
    EXPECT_EQ(chooseunittype(b, 3), 1);
    EXPECT_FLOAT_EQ(me->Money, 50);
    EXPECT_EQ(b->died, 3);
    b->Update();
    EXPECT_EQ(waiting(*b), 0);
    EXPECT_TRUE(ObjectState(old->obj) == OBJ_CLOSED || ObjectState(old->obj) == OBJ_DISCARDED);
    produce(*this, b, 3);
    EXPECT_EQ(b->Units[1]->unittype, "tank");
    // Going to type 2 and back to 3 moves money from 50 to 20. Only the 30 for type 2 is charged.
    EXPECT_EQ(chooseunittype(b, 2), 1);
    EXPECT_EQ(chooseunittype(b, 3), 1);
    EXPECT_FLOAT_EQ(me->Money, 20) << "tanks again are free; kamikaze cost 30";
    EXPECT_EQ(chooseunittype(b, 5), 0) << "50 for lasers, 20 held";
}

TEST_F(Barracks, ClickSelectsThenTheNextClickDeploysOne)
{
    auto b = barracksat(*this, me, 20, 20);
    for (int i = 0; i < 3; i++)
        produce(*this, b);
    // The press lands on the barracks centre, which selects it. Deploying needs a release and then
    // a second press somewhere else.
    mx = int(b->x);
    my = int(b->y);
    InputMouseDown(1);
    b->Update();
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(waiting(*b), 3) << "selecting does not deploy";
    b->Update();
    EXPECT_EQ(waiting(*b), 3) << "still the same press";
    InputMouseUp(1);
    b->Update();
    pointat(40, 40);
    InputMouseDown(1);
    b->Update();
    EXPECT_EQ(waiting(*b), 2);
    EXPECT_EQ(b->selected, 0);
    EXPECT_EQ(clickmark, 1);
    TUnitRef u = b->Units[1];
    ASSERT_TRUE(u->deployed);
    EXPECT_EQ(tileat(int(u->x) / 30, int(u->y) / 30), u);
    // 585 is the centre of tile 19, the column just left of the footprint at 20..21.
    EXPECT_EQ(u->x, 30 * 19 + 15) << "the first free tile of the ring";
    b->Update();
    EXPECT_EQ(waiting(*b), 2) << "one per click";
}

TEST_F(Barracks, EnclosedBarracksCannotDeploy)
{
    auto b = barracksat(*this, cpu, 20, 20);
    for (int i = 0; i < 3; i++)
        produce(*this, b);
    // Every empty tile in the 19..22 square is blocked, which is the ring around the footprint.
    // The footprint tiles themselves hold the barracks and are skipped.
    for (int i = 19; i <= 22; i++)
        for (int j = 19; j <= 22; j++)
            if (!tileat(i, j))
                blocked[i][j] = 1;
    b->DeployUnit(900, 900, 1, 0);
    EXPECT_EQ(waiting(*b), 3);
    // Opening one corner of the ring is enough for one unit to leave.
    blocked[22][22] = 0;
    b->DeployUnit(900, 900, 1, 0);
    EXPECT_EQ(waiting(*b), 2);
}

TEST_F(Barracks, IdleComputerUnitsAreRecalledUnlessIgnored)
{
    auto b = barracksat(*this, cpu, 20, 20);
    for (int i = 0; i < 2; i++)
        produce(*this, b);
    // Both units are sent out onto the barracks centre. Only the last argument differs: 0 for the
    // first, 1 for the second.
    b->DeployUnit(int(b->x), int(b->y), 0, 0);
    b->DeployUnit(int(b->x), int(b->y), 0, 1);
    ASSERT_EQ(waiting(*b), 0);
    // Both units get the same timer3, so only the ignore flag decides which one is brought back.
    b->Units[1]->timer3 = 400;
    b->Units[2]->timer3 = 400;
    b->Update();
    EXPECT_EQ(b->Units[1]->deployed, 0) << "back inside";
    EXPECT_EQ(b->Units[2]->deployed, 1) << "ign = 1 is never recalled";
}

TEST_F(Barracks, DestroyingKillsEveryUnit)
{
    auto b = barracksat(*this, cpu, 20, 20);
    // Registering it as a tower exercises the player's bookkeeping when it dies.
    cpu->addtower(b);
    for (int i = 0; i < 3; i++)
        produce(*this, b);
    // One unit is outside and one is inside, so the teardown is checked for both.
    b->DeployUnit(900, 900, 0, 0);
    TUnitRef out = b->Units[1], in = b->Units[2];
    ASSERT_TRUE(out->deployed);
    b->life = 0;
    b->Update();
    // Both units are killed, and the deployed unit's tile is freed along with the footprint.
    EXPECT_EQ(out->life, 0);
    EXPECT_EQ(in->life, 0);
    EXPECT_EQ(b->Units[1], nullptr);
    EXPECT_EQ(tableget(buildings, b->place), nullptr);
    EXPECT_EQ(tileat(20, 20), nullptr);
    EXPECT_EQ(tileat(int(out->x) / 30, int(out->y) / 30), nullptr);
    EXPECT_TRUE(ObjectState(out->obj) == OBJ_CLOSED || ObjectState(out->obj) == OBJ_DISCARDED);
}

TEST_F(Barracks, FourCornerLightsGoWithIt)
{
    auto b = barracksat(*this, cpu, 20, 20);
    // The field starts with no lights, so all 4 come from this barracks. Light indexes start at 1.
    EXPECT_EQ(nolights, 4);
    b->life = 0;
    b->Update();
    updatelights();
    int left = 0;
    for (int i = 1; i <= nolights; i++)
        left += lights[i] != nullptr;
    EXPECT_EQ(left, 0);
}

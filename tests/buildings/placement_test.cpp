/*
 * Tests of placement by the local user. A case table pairs each kind with a prepared site and the
 * expected result. Other tests check footprint and centre, funds and the one-pending-building
 * rule, refunds on right-click cancel, a full building table, the build keys, immediate placement
 * for owners, barracks capacity limits, and the reset at match end. clickbuild requests a kind,
 * points at a tile and gives one left press; canplace is 0 while a requested building still
 * follows the pointer.
 */
#include "bldfixture.h"

#include "buildings/collector.h"
#include "players/territory.h"

using Placement = BuildTest;

// The condition prepared around target tile T before the click.
enum Site { FREE, RINGTAKEN, RINGBLOCKED, TILEBLOCKED, ATZERO, PASTEDGE, MINEFREE, MINETAKEN };

struct PlaceCase {
    int kind;
    Site site;
    // 1 when the click should move the building out of the placing stance.
    int placed;
};

// T is tile (20, 20) except at the edges; the map is 30 x 30 for PASTEDGE.
static const PlaceCase placecases[] = {
    {BK_BARACKS, FREE, 1},        {BK_BARACKS, RINGTAKEN, 0},   {BK_BARACKS, RINGBLOCKED, 0},
    {BK_BARACKS, ATZERO, 1},      {BK_BARACKS, PASTEDGE, 0},    {BK_BARACKS, MINEFREE, 0},
    {BK_UPG, FREE, 1},            {BK_UPG, RINGTAKEN, 0},       {BK_UPG, RINGBLOCKED, 0},
    {BK_UPG, ATZERO, 1},          {BK_UPG, PASTEDGE, 0},        {BK_TOWER, FREE, 1},
    {BK_TOWER, RINGTAKEN, 1},     {BK_TOWER, TILEBLOCKED, 0},   {BK_TOWER, ATZERO, 1},
    {BK_TOWER, PASTEDGE, 0},      {BK_TOWER, MINEFREE, 0},      {BK_GENERATOR, FREE, 1},
    {BK_GENERATOR, RINGBLOCKED, 1}, {BK_GENERATOR, TILEBLOCKED, 0}, {BK_GENERATOR, PASTEDGE, 0},
    {BK_SCOLLECTOR, FREE, 0},     {BK_SCOLLECTOR, MINEFREE, 1}, {BK_SCOLLECTOR, MINETAKEN, 0},
    {BK_SCOLLECTOR, TILEBLOCKED, 0},
};

TEST_F(Placement, KindBySite)
{
    for (const PlaceCase &c : placecases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " site " << c.site);
        // Each case starts from a fresh world with the fixture players recreated, so nothing
        // carries over between cases.
        resetworld();
        SetUp();
        // The tower is paid for in energy, and SetUp leaves none.
        me->energy = 100;
        int t = 20;
        switch (c.site) {
        case RINGTAKEN: // the ring left of the footprint holds a building
            settile(t - 1, t, dummy(30 * (t - 1) + 15, 30 * t + 15, "x"));
            break;
        case RINGBLOCKED: // the ring right of the footprint (T+2 for the barracks)
            // The barracks footprint covers T and T+1, so its right ring is at T+2.
            blocked[t + (c.kind == BK_BARACKS ? 2 : 1)][t] = 1;
            break;
        case TILEBLOCKED:
            blocked[t][t] = 1;
            break;
        case ATZERO:
            t = 0;
            break;
        case PASTEDGE: // the last tile of a 30-tile map; the barracks reaches past it
            mapw = maph = 30;
            // On a 30-tile map the last tile is 29. The barracks at 28 covers 28..29 and its ring
            // reaches 30. The upgrade at 29 has its ring at 30. The other kinds at 30 are off the
            // map.
            t = c.kind == BK_BARACKS ? 28 : c.kind == BK_UPG ? 29 : 30;
            break;
        case MINEFREE:
            tmine::cmine(30 * t + 15, 30 * t + 15);
            break;
        case MINETAKEN:
            tmine::cmine(30 * t + 15, 30 * t + 15)->isocupied = 1;
            break;
        case FREE:
            break;
        }
        TUnitRef b = clickbuild(c.kind, t, t);
        ASSERT_NE(b, nullptr);
        // A successful click both leaves the placing stance and sets canplace back to 1. A refused
        // click keeps the building following the pointer.
        EXPECT_EQ(b->stance != BS_PLACING, c.placed == 1);
        EXPECT_EQ(canplace, c.placed);
        if (c.placed) {
            EXPECT_EQ(tileat(t, t), b);
            EXPECT_EQ(tilemark[t][t], 1) << "territory of the local user";
            // The object carries the kind's tag and, in field 30, the owner's id.
            EXPECT_EQ(GetString(b->obj, netkind), buildingkinds[c.kind].tag);
            EXPECT_EQ(GetString(b->obj, 30), "me");
        }
    }
}

TEST_F(Placement, BarracksFootprintAndCentre)
{
    TUnitRef b = clickbuild(BK_BARACKS, 10, 12);
    ASSERT_EQ(b->stance, BS_CONSTRUCTING);
    // The footprint is tiles 10..11 by 12..13. Its centre is the shared corner, 30 × 11 = 330 and
    // 30 × 13 = 390.
    EXPECT_EQ(b->x, 330);
    EXPECT_EQ(b->y, 390);
    for (int i = 10; i <= 11; i++)
        for (int j = 12; j <= 13; j++)
            EXPECT_EQ(tileat(i, j), b);
    EXPECT_EQ(tileat(12, 12), nullptr);
    EXPECT_EQ(me->towers[1], b);
    EXPECT_EQ(me->ChStrat, 1);
}

TEST_F(Placement, RequestsNeedFundsAndNoPendingBuilding)
{
    // 99 is just below the barracks cost of 100. The generator costs 50, leaving 49, and then
    // leaves canplace at 0, which blocks the upgrade request.
    me->Money = 99;
    EXPECT_EQ(buildrequest(BK_BARACKS), 0);
    EXPECT_EQ(nobuildings, 0);
    EXPECT_FLOAT_EQ(me->Money, 99);
    EXPECT_EQ(buildrequest(BK_TOWER), 0) << "no energy";
    EXPECT_EQ(buildrequest(BK_GENERATOR), 1);
    EXPECT_FLOAT_EQ(me->Money, 49);
    EXPECT_EQ(canplace, 0);
    EXPECT_EQ(buildrequest(BK_UPG), 0) << "one building follows the pointer already";
    EXPECT_FLOAT_EQ(me->Money, 49);
    EXPECT_EQ(nobuildings, 1);
}

struct RefundCase {
    int kind;
    float money, energy; // after the cancel
};

TEST_F(Placement, RightButtonCancelsAndRefunds)
{
    // Every kind is refunded fully. The tower is charged in energy and the others in money, as the
    // check after the request shows.
    const RefundCase cases[] = {{BK_BARACKS, 1000, 150}, {BK_SCOLLECTOR, 1000, 150},
                                {BK_TOWER, 1000, 150},   {BK_GENERATOR, 1000, 150},
                                {BK_UPG, 1000, 150}};
    for (const RefundCase &c : cases) {
        SCOPED_TRACE(c.kind);
        me->Money = 1000;
        me->energy = 150;
        pointat(5, 5);
        ASSERT_EQ(buildrequest(c.kind), 1);
        TUnitRef b = newest();
        EXPECT_LT(c.kind == BK_TOWER ? me->energy : me->Money, c.kind == BK_TOWER ? 150 : 1000);
        InputMouseDown(2);
        b->Update();
        InputReset();
        EXPECT_FLOAT_EQ(me->Money, c.money);
        EXPECT_FLOAT_EQ(me->energy, c.energy);
        EXPECT_EQ(canplace, 1);
        EXPECT_EQ(tableget(buildings, b->place), nullptr);
        // A cancelled building is removed from the table and its object pointer is cleared.
        EXPECT_EQ(b->obj, nullptr) << "a cancelled building never reaches other machines";
    }
}

TEST_F(Placement, FullTableRefusesAndChargesNothing)
{
    auto filler = std::make_shared<TUnit>();
    // Every entry holds the same filler, so the table counts as full and the request charges
    // nothing.
    for (int i = 1; i < MAXBUILDINGS; i++)
        buildings[i] = filler;
    nobuildings = MAXBUILDINGS - 1;
    pointat(5, 5);
    EXPECT_EQ(buildrequest(BK_BARACKS), 0);
    EXPECT_FLOAT_EQ(me->Money, 1000);
    EXPECT_EQ(canplace, 1);
    // A freed entry is used again.
    buildings[7] = nullptr;
    // Entry 7 is the only free one, so the barracks lands there and costs 100.
    EXPECT_EQ(buildrequest(BK_BARACKS), 1);
    EXPECT_EQ(buildings[7]->unittype, "baracks");
    EXPECT_FLOAT_EQ(me->Money, 900);
}

TEST_F(Placement, BuildKeysAskForTheirKind)
{
    me->energy = 100;
    const int keys[] = {'B', 'S', 'F', 'G', 'D'};
    for (int k = 1; k < NOBUILDINGKINDS; k++) {
        // canplace is reset for each key so the previous pending building does not block the next
        // request.
        canplace = 1;
        InputKeyDown(keys[k - 1]);
        buildkeys();
        InputReset();
        ASSERT_EQ(canplace, 0);
        EXPECT_EQ(newest()->unittype, buildingkinds[k].tag);
    }
    // The money costs total 230, and the energy spent is the 100 set above.
    EXPECT_FLOAT_EQ(me->Money, 1000 - 100 - 50 - 50 - 30);
    EXPECT_FLOAT_EQ(me->energy, 0);
}

TEST_F(Placement, ImmediatePlacementForOwnerIndexes)
{
    TUnitRef g = cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name);
    placenow(g);
    EXPECT_EQ(g->stance, BS_CONSTRUCTING);
    EXPECT_EQ(tilemark[20][20], 2);
    EXPECT_EQ(GetString(g->obj, 30), "cpu");
    // Colour 0, 0, 0 stands for the local user's colour, so the generator takes myr.
    EXPECT_EQ(g->ur, myr) << "0, 0, 0 gives the local user's colour";

    // The local user's starting base claims for index 1 and stays index 1.
    TUnitRef b = cbaracks(1215, 1215, 3, me->Name, 1, 1, 1, 2, 3);
    placenow(b);
    EXPECT_EQ(b->stance, BS_CONSTRUCTING);
    EXPECT_EQ(b->compowned, 1);
    EXPECT_EQ(tilemark[41][41], 1);
    EXPECT_EQ(tileat(41, 41), b);
    EXPECT_EQ(tileat(42, 42), b);
    // 1215 is the centre of tile 40, and the footprint is 41..42. Its x is 30 × 42 = 1260. Field 8
    // carries the packed colour.
    EXPECT_EQ(b->x, 1260) << "the corner shared by its four tiles";
    EXPECT_EQ(GetString(b->obj, 30), "me");
    EXPECT_EQ(GetInt(b->obj, 8), colourcode(1, 2, 3));
}

TEST_F(Placement, BarracksCapacityStaysWithinItsSlots)
{
    const int asked[] = {-4, 0, 1, 3, 10, 11, 500};
    // Asked capacities below 1 become 1 and those above 10 become 10. The value is read from
    // object field 14 after SetNetData.
    const int kept[] = {1, 1, 1, 3, 10, 10, 10};
    for (int i = 0; i < 7; i++) {
        TUnitRef b = cbaracks(300, 300, asked[i], "s", 0, 2, 1, 1, 1);
        b->Update();
        for (int n = 0; n < 20; n++)
            b->Update();
        b->SetNetData();
        EXPECT_EQ(GetInt(b->obj, 14), kept[i]) << asked[i];
        // Each barracks is killed before the next case is tried.
        b->life = 0;
        b->Update();
    }
}

TEST_F(Placement, MatchEndFreesTheBuildKeys)
{
    pointat(5, 5);
    ASSERT_EQ(buildrequest(BK_GENERATOR), 1);
    EXPECT_EQ(canplace, 0);
    // A generator is still pending when resetmatchworld runs, and the reset must still clear it so
    // the build keys work again.
    resetmatchworld();
    EXPECT_EQ(canplace, 1);
}

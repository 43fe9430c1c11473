/*
 * Checks the world's fixed-size tables, grids and match reset through the WorldTest fixture, which
 * starts every test from a fresh world on the headless backend. The tests pin down rules that game
 * code relies on: slot 0 stays empty and a return of 0 means failure, reads and writes outside a
 * table or grid give null or do nothing, and a world reset also frees objects that keep each other
 * alive.
 */
#include "world/worldfixture.h"

#include <cmath>

#include "platform/draw.h"
#include "players/player.h"
#include "units/unit.h"

using Tables = WorldTest;

// Indices come back as 1, 2, … up to MAXBUILDINGS - 1; once those are used, a further add returns
// 0 and the count stays at MAXBUILDINGS - 1.
TEST_F(Tables, AddStartsAtOneAndRefusesBeyondCapacity)
{
    for (int i = 1; i < MAXBUILDINGS; i++)
        ASSERT_EQ(tableadd(buildings, nobuildings, std::make_shared<TUnit>()), i);
    EXPECT_EQ(buildings[0], nullptr);
    EXPECT_EQ(tableadd(buildings, nobuildings, std::make_shared<TUnit>()), 0);
    EXPECT_EQ(nobuildings, MAXBUILDINGS - 1);
}

TEST_F(Tables, InsertReusesAFreedEntryWhenFull)
{
    // Three inserts fill a four-entry table; after slot 2 is cleared the next insert is expected
    // there, and with no free slot left the one after gets 0.
    TUnitRef small[4];
    int n = 0;
    for (int i = 0; i < 3; i++)
        tableinsert(small, n, std::make_shared<TUnit>());
    tableclear(small, 2);
    auto u = std::make_shared<TUnit>();
    EXPECT_EQ(tableinsert(small, n, u), 2);
    EXPECT_EQ(small[2], u);
    EXPECT_EQ(tableinsert(small, n, u), 0);
}

TEST_F(Tables, GetAndClearOutsideTheTableAreSafe)
{
    tableadd(runits, norunits, std::make_shared<TUnit>());
    EXPECT_NE(tableget(runits, 1), nullptr);
    EXPECT_EQ(tableget(runits, 0), nullptr);
    EXPECT_EQ(tableget(runits, -3), nullptr);
    EXPECT_EQ(tableget(runits, MAXRUNITS), nullptr);
    // Clearing indices outside the table must not touch memory; the test passes if these calls
    // just return.
    tableclear(runits, MAXRUNITS + 5);
    tableclear(runits, -1);
}

TEST_F(Tables, UnitExpRingWrapsAfter9000AndSurvivesMatchEnd)
{
    // The counter reaches exactly UNITEXPRING after that many adds, and after a match reset the
    // next add returns 1.
    for (int i = 1; i <= UNITEXPRING; i++)
        addunitexp(nullptr);
    EXPECT_EQ(nounitexps, UNITEXPRING);
    resetmatchworld();
    EXPECT_EQ(addunitexp(nullptr), 1);
}

TEST_F(Tables, GridAccessIsBounded)
{
    auto u = std::make_shared<TUnit>();
    settile(200, 200, u);
    EXPECT_EQ(tileat(200, 200), u);
    settile(201, 0, u);
    settile(-1, 5, u);
    EXPECT_EQ(tileat(201, 0), nullptr);
    EXPECT_EQ(tileat(-1, 5), nullptr);
    EXPECT_EQ(cellat(-1, 10), nullptr);
    // cellat takes world positions, not cell indices: x 119 and y 121 fall on opposite sides of a
    // cell boundary, the first index following x and the second y.
    EXPECT_EQ(cellat(119, 121), &cells[0][1]);
    // A position far past the grid gives null rather than a wrapped or clamped cell.
    EXPECT_EQ(cellat(30 * 201 * 5, 0), nullptr);
    // Replicated positions can be anything a float holds.
    const float last = GRIDSIZE * CELLSIZE - 0.5f;
    EXPECT_EQ(cellat(last, last), &cells[GRIDSIZE - 1][GRIDSIZE - 1]);
    // The far edge itself is out of range, as are huge values, both infinities and NaN, on either
    // axis.
    const float bad[] = {GRIDSIZE * CELLSIZE, 1e30f, -1e30f, INFINITY, -INFINITY, NAN};
    for (float v : bad) {
        EXPECT_EQ(cellat(v, 10), nullptr) << v;
        EXPECT_EQ(cellat(10, v), nullptr) << v;
    }
}

TEST_F(Tables, MatchEndResetsCountsAndGridsOverTheMap)
{
    // Tile (50, 50) and tilemark2[50][0] lie one past a 50-wide map, and the test expects the
    // reset to clear them as well.
    mapw = maph = 50;
    for (int k = 0; k < 3; k++) {
        tableadd(mines, nomines, std::shared_ptr<tmine>());
        tableadd(buildings, nobuildings, std::make_shared<TUnit>());
        tableadd(rbuildings, norbuildings, std::make_shared<TUnit>());
    }
    noplayers = 2;
    settile(50, 50, std::make_shared<TUnit>());
    blocked[3][4] = 1;
    tilemark[0][0] = 2;
    tilemark2[50][0] = 3;
    resetmatchworld();
    EXPECT_EQ(nomines, 0);
    EXPECT_EQ(nobuildings, 0);
    EXPECT_EQ(norbuildings, 0);
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(tileat(50, 50), nullptr);
    EXPECT_EQ(blocked[3][4], 0);
    EXPECT_EQ(tilemark[0][0], 0);
    EXPECT_EQ(tilemark2[50][0], 0);
    EXPECT_EQ(buildings[1], nullptr);
}

TEST_F(Tables, ResetFreesObjectsThatHoldEachOther)
{
    // Weak pointers track the objects without owning them; the inner block drops every local
    // reference, so after resetworld only links among the objects could still hold them.
    std::vector<std::weak_ptr<void>> gone;
    {
        TPlayerRef a = TPlayer::CPlayer(0, 0, 1, 1, 1, 1, 1, 0, nullptr);
        TPlayerRef b = TPlayer::CPlayer(0, 0, 1, 2, 2, 2, 1, 0, nullptr);
        // The players point at each other, the building is held by the buildings table and by a's
        // towers, the two units hold each other, and field also holds itself.
        a->tarpl = b;
        b->tarpl = a;
        auto bar = std::make_shared<TUnit>();
        bar->isbuilding = 1;
        tableadd(buildings, nobuildings, bar);
        a->addtower(bar);
        auto inside = std::make_shared<TUnit>(), field = std::make_shared<TUnit>();
        bar->Units[1] = inside;
        inside->enemy = field;
        field->enemy = inside;
        field->unitcollidingwith = field;
        settile(3, 4, field); // set on the field by hand: held by its tile only
        for (std::weak_ptr<void> w : {std::weak_ptr<void>(a), std::weak_ptr<void>(b), std::weak_ptr<void>(bar),
                                      std::weak_ptr<void>(inside), std::weak_ptr<void>(field)})
            gone.push_back(w);
    }
    resetworld();
    for (size_t i = 0; i < gone.size(); i++)
        EXPECT_TRUE(gone[i].expired()) << "object " << i << " outlived the reset";
}

TEST_F(Tables, InitialState)
{
    // These are the values resetworld leaves at the start of every test.
    EXPECT_EQ(mapw, 200);
    EXPECT_EQ(canplace, 1);
    EXPECT_EQ(nostars, 20);
    EXPECT_FLOAT_EQ(timescale, 1);
    EXPECT_EQ(unitnames[1], "mitra");
    EXPECT_EQ(unitnames[5], "laser");
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(minimap->width, 100);
    EXPECT_NE(host, nullptr);
}

TEST(Unit, NewRecordIsEmptyWithItsArrays)
{
    // A plain record made outside the fixture; its fixed arrays must keep these lengths.
    TUnit u;
    EXPECT_EQ(u.life, 0);
    EXPECT_EQ(u.unittype, "");
    EXPECT_EQ(sizeof(u.finalpath) / sizeof(u.finalpath[0]), 200u);
    EXPECT_EQ(sizeof(u.Units) / sizeof(u.Units[0]), 11u);
    EXPECT_EQ(sizeof(u.q) / sizeof(u.q[0]), 52u); // orders reach index 51 before the queue wraps
    EXPECT_EQ(sizeof(u.utypes) / sizeof(u.utypes[0]), 6u);
    auto b = std::make_shared<TUnit>();
    b->Units[10] = std::make_shared<TUnit>();
    // unitslot gives null for an index past the 11-entry Units array and for a null unit.
    EXPECT_EQ(unitslot(b, 10), b->Units[10]);
    EXPECT_EQ(unitslot(b, 11), nullptr);
    EXPECT_EQ(unitslot(nullptr, 1), nullptr);
}

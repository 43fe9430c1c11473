// Automatic placement: the outward tile search, the five placements and the
// starting base.
#include "cpufixture.h"

#include "players/territory.h"

using Placement = CpuTest;

// One search: a seed point in world pixels and a footprint, with the tile the search must return.
struct SearchCase {
    int sx, sy; // seed, world pixels
    int footprint;
    int k, l; // expected tile
};

class Search : public CpuTest, public ::testing::WithParamInterface<SearchCase> {};

// Every case must succeed (return 1) and return exactly the expected tile.
TEST_P(Search, FindsTheFirstFittingTileOutward)
{
    const SearchCase &c = GetParam();
    int k = -1, l = -1;
    ASSERT_EQ(searchtile(c.sx, c.sy, c.footprint, k, l), 1);
    EXPECT_EQ(k, c.k);
    EXPECT_EQ(l, c.l);
}

// A seed at pixel (300, 300) returns tile (9, 9) for all three footprints. Near the high edge a
// barracks returns 17 where a small footprint returns 18.
INSTANTIATE_TEST_SUITE_P(
    Seeds, Search,
    ::testing::Values(
        // the first tile examined fits
        SearchCase{300, 300, FP_BARRACKS, 9, 9}, SearchCase{300, 300, FP_TOWER, 9, 9},
        SearchCase{300, 300, FP_SMALL, 9, 9},
        // next to an edge the footprint pushes inward
        SearchCase{0, 0, FP_BARRACKS, 1, 1}, SearchCase{0, 0, FP_SMALL, 1, 1},
        SearchCase{0, 0, FP_TOWER, 0, 0}, SearchCase{19 * 30, 19 * 30, FP_BARRACKS, 17, 17},
        SearchCase{19 * 30, 19 * 30, FP_SMALL, 18, 18},
        SearchCase{0, 19 * 30, FP_BARRACKS, 1, 17},
        // seeds outside the map start from the nearest tile inside it
        SearchCase{-500, 9000, FP_BARRACKS, 1, 17}, SearchCase{99999, -99999, FP_TOWER, 18, 0}));

// Tiles 5..14 are blocked in both directions, so the nearest free ring around (10, 10) is at
// Chebyshev distance 5, just outside the block.
TEST_F(Placement, SearchPassesThroughOccupiedTilesRingByRing)
{
    for (int i = 5; i <= 14; i++)
        for (int j = 5; j <= 14; j++)
            blocked[i][j] = 1;
    int k, l;
    ASSERT_EQ(searchtile(300, 300, FP_TOWER, k, l), 1);
    EXPECT_EQ(std::max(std::abs(k - 10), std::abs(l - 10)), 5) << k << "," << l;
    EXPECT_EQ(blocked[k][l], 0);
}

TEST_F(Placement, WholeBigMapIsSearchedToTheLastCorner)
{
    // Only the far corner is free: the search visits every tile first.
    mapw = maph = 200;
    // Every tile is blocked, then only (199, 199) is freed, the corner farthest from a seed at (0,
    // 0).
    fillmap();
    blocked[199][199] = 0;
    int k, l;
    ASSERT_EQ(searchtile(0, 0, FP_TOWER, k, l), 1);
    EXPECT_EQ(k, 199);
    EXPECT_EQ(l, 199);
    // Blocked again, the map has no free tile and the search returns 0.
    blocked[199][199] = 1;
    EXPECT_EQ(searchtile(0, 0, FP_TOWER, k, l), 0);
    // With width 0 there is no tile to search, whatever is blocked.
    mapw = 0;
    EXPECT_EQ(searchtile(0, 0, FP_TOWER, k, l), 0) << "no map, no tile";
}

// A successful placement finishes the queue step, takes the cost (100) from money, fills
// towers[1], marks the barracks taken, gives it type 1 and the owner's place, and puts the
// building on its tiles and claims the territory.
TEST_F(Placement, BarracksOnTheFoundTileClaimedAndPaid)
{
    TQueue step;
    float money = cpu->Money;
    TUnitRef b = placebarracks(*cpu, 1, 2, 3, 1, &step, 100);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(step.finished, 1);
    EXPECT_FLOAT_EQ(cpu->Money, money - 100);
    EXPECT_EQ(cpu->towers[1], b);
    EXPECT_EQ(b->istaken, 1);
    EXPECT_EQ(b->stance, BS_CONSTRUCTING) << "placed at once";
    EXPECT_EQ(b->utypes[1], 1);
    EXPECT_EQ(b->compowned, cpu->place);
    // tile (9, 9): the factory's corner lands on the shared corner of 10..11
    EXPECT_EQ(tileat(10, 10), b);
    EXPECT_EQ(tileat(11, 11), b);
    EXPECT_EQ(tilemark[10][10], cpu->place);
}

// The tower is paid in energy (150 - 100 = 50) and is not counted in nobuild. The generator is
// paid in money and takes buildings[1]; the upgrade of type 5 then takes buildings[2].
TEST_F(Placement, TowerGeneratorAndUpgradePayTheirCurrency)
{
    cpu->energy = 150;
    TQueue step;
    TUnitRef t = placetower(*cpu, 1, 2, 3, &step, 100, 300, 300);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(step.finished, 1);
    EXPECT_FLOAT_EQ(cpu->energy, 50);
    EXPECT_EQ(cpu->nobuild, 0) << "towers stay out of the lists";
    EXPECT_EQ(tileat(9, 9), t);

    TQueue gstep;
    float money = cpu->Money;
    TUnitRef g = placegenerator(*cpu, 1, 2, 3, &gstep, 50);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(gstep.finished, 1);
    EXPECT_FLOAT_EQ(cpu->Money, money - 50);
    EXPECT_EQ(cpu->buildings[1], g);
    EXPECT_EQ(cpu->nbofgen, 1);

    TQueue ustep;
    TUnitRef u = placeupgrade(*cpu, 1, 2, 3, 5, &ustep, 30);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->utype, 5);
    EXPECT_EQ(u->utypes[5], 2);
    EXPECT_FLOAT_EQ(cpu->OvDmg, 1.25f) << "the hosted upgrade is the one applied";
    EXPECT_FLOAT_EQ(cpu->OvSpeed, 1);
    EXPECT_EQ(cpu->buildings[2], u);
}

// On a full map each of the five placements returns null and changes nothing: the step stays
// unfinished, no money or energy is spent, and no count moves. The collector fails as well,
// because no mine exists.
TEST_F(Placement, FullMapChangesNothing)
{
    fillmap();
    cpu->energy = 200;
    TQueue step;
    float money = cpu->Money;
    EXPECT_EQ(placebarracks(*cpu, 1, 2, 3, 1, &step, 100), nullptr);
    EXPECT_EQ(placetower(*cpu, 1, 2, 3, &step, 100, 300, 300), nullptr);
    EXPECT_EQ(placegenerator(*cpu, 1, 2, 3, &step, 50), nullptr);
    EXPECT_EQ(placeupgrade(*cpu, 1, 2, 3, 1, &step, 30), nullptr);
    EXPECT_EQ(placecollector(*cpu, 1, 2, 3, &step, 50), nullptr) << "no mine";
    EXPECT_EQ(step.finished, 0);
    EXPECT_FLOAT_EQ(cpu->Money, money);
    EXPECT_FLOAT_EQ(cpu->energy, 200);
    EXPECT_EQ(cpu->notow, 0);
    EXPECT_EQ(cpu->nobuild, 0);
    EXPECT_EQ(nobuildings, 0);
}

// ---- collector stations

struct MineCase {
    // Label printed when the choice is wrong.
    const char *name;
    // up to four mines: tile x, tile y, territory owner (0 free, 2 own, 3 foreign),
    // state (0 usable, 1 occupied, 2 empty)
    int mines[4][4];
    int count;
    int want; // index in mines of the chosen one, 0 for none
};

// The fixture's computer is place 2, so territory mark 2 is its own and 3 another's.
class MineChoice : public CpuTest, public ::testing::WithParamInterface<MineCase> {};

TEST_P(MineChoice, TakesTheRightMine)
{
    const MineCase &c = GetParam();
    ASSERT_EQ(cpu->place, 2);
    // The base is at pixel 315, the centre of tile (10, 10); distances are measured from there.
    cpu->StartX = cpu->StartY = 10 * 30 + 15;
    for (int i = 0; i < c.count; i++) {
        const int *m = c.mines[i];
        // Mines are made at tile centres (tile * 30 + 15) and listed in the order made, from index
        // 1.
        auto mine = tmine::cmine(m[0] * 30 + 15, m[1] * 30 + 15);
        ASSERT_NE(mine, nullptr);
        tilemark[m[0]][m[1]] = m[2];
        mine->isocupied = m[3] == 1;
        // An empty mine (state 2) has its cargo set to 0; state 1 sets isocupied instead.
        if (m[3] == 2)
            mine->cargo = 0;
    }
    TUnitRef got = choosemine(*cpu);
    // want indexes the global mines table, which counts from 1, so 1 is the first mine made.
    EXPECT_EQ(got, c.want ? TUnitRef(mines[c.want]) : nullptr) << c.name;
}

// From these cases: the first usable mine is taken whatever its owner; a later mine replaces it
// only if it is nearer and not foreign. A foreign mine two tiles away loses to a free one at four,
// but beats a free one at nine. Occupied and empty mines are skipped. The lambda names the cases
// case0..case7.
INSTANTIATE_TEST_SUITE_P(
    Rules, MineChoice,
    ::testing::Values(
        MineCase{"equal distances: the first listed", {{5, 10, 0, 0}, {15, 10, 0, 0}}, 2, 1},
        MineCase{"foreign first, a nearer free one later", {{2, 10, 3, 0}, {14, 10, 0, 0}}, 2, 2},
        MineCase{"foreign first, a farther free one later", {{12, 10, 3, 0}, {1, 10, 0, 0}}, 2, 1},
        MineCase{"foreign first, a nearer foreign one later", {{2, 10, 3, 0}, {12, 10, 3, 0}}, 2, 1},
        MineCase{"own accepted, a nearer foreign never", {{2, 10, 2, 0}, {11, 10, 3, 0}}, 2, 1},
        MineCase{"free accepted, nearer own taken", {{2, 10, 0, 0}, {11, 10, 2, 0}}, 2, 2},
        MineCase{"occupied and empty skipped",
                 {{10, 11, 0, 1}, {11, 10, 0, 2}, {16, 16, 3, 0}, {1, 1, 0, 0}},
                 4,
                 3},
        MineCase{"none usable", {{10, 11, 0, 1}, {11, 10, 0, 2}}, 2, 0}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// The mine is at tile (4, 6), centre (135, 195). Taking it moves the base there and sets ChStrat
// to 1, costs 50, and occupies both the station and the mine.
TEST_F(Placement, CollectorTakesTheMineAndMovesTheBase)
{
    auto mine = tmine::cmine(4 * 30 + 15, 6 * 30 + 15);
    TQueue step;
    cpu->ChStrat = 0;
    float money = cpu->Money;
    TUnitRef s = placecollector(*cpu, 1, 2, 3, &step, 50);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(step.finished, 1);
    EXPECT_EQ(cpu->StartX, 135);
    EXPECT_EQ(cpu->StartY, 195);
    EXPECT_EQ(cpu->ChStrat, 1);
    EXPECT_FLOAT_EQ(cpu->Money, money - 50);
    EXPECT_EQ(s->istaken, 1);
    EXPECT_EQ(s->isocupied, 1);
    EXPECT_EQ(mine->isocupied, 1);
    EXPECT_EQ(cpu->nocolec, 1);
    EXPECT_EQ(tileat(4, 6), s);
    // With its only mine occupied, a second collector has nowhere to go.
    EXPECT_EQ(placecollector(*cpu, 1, 2, 3, &step, 50), nullptr) << "the only mine is taken";
}

// ---- starting base

TEST_F(Placement, StartingBaseOnThreeMinesAndABarracks)
{
    // Four mines, one of them at (15, 15), for a base that takes three.
    tmine::cmine(3 * 30 + 15, 3 * 30 + 15);
    tmine::cmine(15 * 30 + 15, 15 * 30 + 15);
    tmine::cmine(5 * 30 + 15, 2 * 30 + 15);
    tmine::cmine(2 * 30 + 15, 5 * 30 + 15);
    // Money works out as 230 - 3 * 30 - 100 = 40.
    cpu->init();
    EXPECT_EQ(cpu->nocolec, 3);
    EXPECT_EQ(cpu->notow, 1);
    EXPECT_FLOAT_EQ(cpu->Money, 40);
    int occupied = 0;
    for (int i = 1; i <= nomines; i++)
        occupied += mines[i] && mines[i]->isocupied;
    EXPECT_EQ(occupied, 3) << "three different mines";
    // nearest first, then onward from each mine taken: (15,15), (5,2), (3,3)
    EXPECT_EQ(mines[4]->isocupied, 0);
    // The base ends on the last mine taken, (3, 3), centre 105.
    EXPECT_EQ(cpu->StartX, 3 * 30 + 15);
}

// The local record is place 1, so its collector tile is marked 1. Money: 230 - 30 for one
// collector - 100 for the barracks.
TEST_F(Placement, LocalBaseClaimsTerritoryForPlaceOne)
{
    tmine::cmine(2 * 30 + 15, 2 * 30 + 15);
    me->init();
    EXPECT_EQ(me->nocolec, 1);
    EXPECT_EQ(me->notow, 1);
    EXPECT_EQ(tilemark[2][2], 1);
    EXPECT_EQ(tileat(2, 2), me->buildings[1]);
    TUnitRef b = me->towers[1];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->compowned, 1) << "marker back to 1 after the first update";
    EXPECT_EQ(b->stance, BS_CONSTRUCTING) << "placed, not following the pointer";
    EXPECT_FLOAT_EQ(me->Money, 230 - 30 - 100);
}

// With no mines only the barracks is paid: 230 - 100 = 130.
TEST_F(Placement, MapWithoutMinesStillGetsTheBarracks)
{
    cpu->init();
    EXPECT_EQ(cpu->nocolec, 0);
    EXPECT_EQ(cpu->notow, 1);
    EXPECT_FLOAT_EQ(cpu->Money, 130);
}

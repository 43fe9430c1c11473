// Path search, destination chooser and path walking on small hand-made
// fields: costs and tie rules, terrain and units in the way, the time budget,
// long paths and points off the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "players/player.h"
#include "units/path.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        OpenDisplay(640, 480, 0, 60);
        InputReset();
        field(20, 20);
    }
    void TearDown() override { resetworld(); }

    // A clean world with an empty map of w x h tiles.
    static void field(int w, int h)
    {
        resetworld();
        mapw = w;
        maph = h;
    }

    // A unit standing at the centre of tile (c, r), owned by players[owner].
    TUnitRef unitat(int c, int r, int owner = 1)
    {
        auto u = std::make_shared<TUnit>();
        u->x = u->tx = u->xpath = float(c * 30 + 15);
        u->y = u->ty = u->ypath = float(r * 30 + 15);
        u->speed = 2;
        u->life = 100;
        u->deployed = 1;
        u->compowned = owner;
        settile(c, r, u);
        return u;
    }
    // The path as tiles.
    static std::vector<std::pair<int, int>> tiles(const TUnit &u)
    {
        std::vector<std::pair<int, int>> t;
        for (int k = 0; k < u.pathlength; k++)
            t.push_back({u.finalpath[2 * k], u.finalpath[2 * k + 1]});
        return t;
    }
    // One frame of walking: the unit's own tile entry, then `move`, which
    // steps toward the waypoint and advances the path.
    static void step(TUnit &u)
    {
        settile(int(u.x / 30), int(u.y / 30), u.shared_from_this());
        u.move();
    }
    // Walks until the unit has no path; false when it still walks after n frames.
    static bool walk(TUnit &u, int n)
    {
        for (int i = 0; i < n; i++) {
            if (u.pathstatus == 0)
                return true;
            step(u);
        }
        return u.pathstatus == 0;
    }
    static int col(const TUnit &u) { return int(u.x / 30); }
    static int row(const TUnit &u) { return int(u.y / 30); }
    static void wall(int c0, int r0, int c1, int r1)
    {
        for (int c = c0; c <= c1; c++)
            for (int r = r0; r <= r1; r++)
                blocked[c][r] = 1;
    }
};

TEST_F(PathTest, OwnTileGivesNothingAndKeepsTheWaypoint)
{
    auto u = unitat(5, 5);
    u->xpath = 99;
    u->ypath = 77;
    int mark = closedmark, claims = claimcount;
    setpath(*u, 5 * 30 + 2, 5 * 30 + 28);
    EXPECT_EQ(u->pathstatus, 0);
    EXPECT_EQ(u->xpath, 99);
    EXPECT_EQ(u->ypath, 77);
    EXPECT_EQ(closedmark, mark);
    EXPECT_EQ(claimcount, claims);
}

TEST_F(PathTest, StraightPathCostsAndTiles)
{
    auto u = unitat(2, 2);
    setpath(*u, 6 * 30 + 15, 2 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    std::vector<std::pair<int, int>> want{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
    EXPECT_EQ(tiles(*u), want);
    EXPECT_EQ(gcost[6][2], 40);
    EXPECT_EQ(u->pathlocation, 0);
}

TEST_F(PathTest, BlockedDestinationIsRefusedEveryFrame)
{
    auto u = unitat(2, 2);
    blocked[10][10] = 1;
    int mark = closedmark;
    for (int frame = 0; frame < 5; frame++) {
        u->xpath = u->ypath = 45;
        setpath(*u, 10 * 30 + 3, 10 * 30 + 4);
        EXPECT_EQ(u->pathstatus, 0) << frame;
        EXPECT_EQ(u->xpath, 0) << frame;
        EXPECT_EQ(u->ypath, 0) << frame;
        // the destination is kept for the next try
        EXPECT_EQ(u->tx, 10 * 30 + 3) << frame;
        EXPECT_EQ(u->ty, 10 * 30 + 4) << frame;
    }
    EXPECT_EQ(closedmark, mark) << "no search ran";
}

// From (5, 5) to the diagonal tile (6, 6) with the two tiles beside the step
// taken by terrain or by units.
TEST_F(PathTest, NoCornerCuttingPastTerrainButPastUnits)
{
    struct Case {
        const char *what;
        bool wall65, wall56, unit65, unit56;
        int length; // tiles of the path; 0: a detour
    } cases[] = {
        {"both blocked", true, true, false, false, 0},
        {"one blocked", true, false, false, false, 3},
        {"other blocked", false, true, false, false, 3},
        {"units on both", false, false, true, true, 2},
        {"free", false, false, false, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        field(20, 20);
        auto u = unitat(5, 5);
        blocked[6][5] = c.wall65;
        blocked[5][6] = c.wall56;
        TUnitRef a = c.unit65 ? unitat(6, 5) : nullptr;
        TUnitRef b = c.unit56 ? unitat(5, 6) : nullptr;
        setpath(*u, 6 * 30 + 15, 6 * 30 + 15);
        ASSERT_EQ(u->pathstatus, 1);
        auto t = tiles(*u);
        if (c.length) {
            EXPECT_EQ(int(t.size()), c.length);
        } else {
            EXPECT_GT(t.size(), 3u) << "walks round the wall";
        }
        for (size_t k = 1; k < t.size(); k++) {
            auto [x0, y0] = t[k - 1];
            auto [x1, y1] = t[k];
            ASSERT_LE(std::abs(x1 - x0), 1);
            ASSERT_LE(std::abs(y1 - y0), 1);
            if (x1 != x0 && y1 != y0) {
                EXPECT_FALSE(blocked[x1][y0]) << "cut past " << x1 << "," << y0;
                EXPECT_FALSE(blocked[x0][y1]) << "cut past " << x0 << "," << y1;
            }
        }
    }
}

TEST_F(PathTest, HeldFirstTileSearchesAroundIt)
{
    auto u = unitat(2, 5);
    setpath(*u, 8 * 30 + 15, 5 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    ASSERT_EQ(tiles(*u)[1], std::make_pair(3, 5));
    auto other = unitat(3, 5); // steps in after the search
    followpath(*u);
    EXPECT_EQ(u->unitcollidingwith, other);
    ASSERT_EQ(u->pathstatus, 1);
    EXPECT_EQ(u->pathlocation, 0);
    auto t = tiles(*u);
    EXPECT_EQ(t.front(), std::make_pair(2, 5));
    EXPECT_EQ(t.back(), std::make_pair(8, 5));
    for (auto p : t)
        EXPECT_NE(p, std::make_pair(3, 5));
    EXPECT_EQ(tilegrid[3][5], other) << "the other unit keeps its tile";
}

TEST_F(PathTest, FreeWaypointIsReserved)
{
    auto u = unitat(2, 5);
    setpath(*u, 8 * 30 + 15, 5 * 30 + 15);
    followpath(*u);
    EXPECT_EQ(u->xpath, 3 * 30 + 15);
    EXPECT_EQ(u->ypath, 5 * 30 + 15);
    EXPECT_EQ(u->pathlocation, 2);
    EXPECT_EQ(u->unitcollidingwith, nullptr);
    EXPECT_EQ(tilegrid[3][5], u);
    EXPECT_EQ(tilegrid[2][5], u);
}

TEST_F(PathTest, HeldDestinationStopsBesideIt)
{
    auto u = unitat(2, 5);
    auto other = unitat(9, 5);
    setpath(*u, 9 * 30 + 15, 5 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    ASSERT_TRUE(walk(*u, 2000));
    EXPECT_EQ(col(*u), 8);
    EXPECT_EQ(row(*u), 5);
    EXPECT_EQ(u->tx, u->x);
    EXPECT_EQ(u->ty, u->y);
    EXPECT_EQ(tilegrid[9][5], other);
    // standing there it asks again each frame at no cost
    int mark = closedmark;
    setpath(*u, int(u->tx), int(u->ty));
    EXPECT_EQ(u->pathstatus, 0);
    EXPECT_EQ(closedmark, mark);
}

TEST_F(PathTest, SpentBudgetRefusesComputerUnitsOnly)
{
    localplayer = std::make_shared<TPlayer>();
    tableadd(players, noplayers, localplayer);
    tableadd(players, noplayers, std::make_shared<TPlayer>());
    struct Case {
        int ms, owner, want;
    } cases[] = {
        {2, 1, 1}, {2, 2, 0}, {2, 0, 0}, {1, 2, 1}, {0, 2, 1}, {50, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pathms " << c.ms << " owner " << c.owner);
        auto u = unitat(2, 2, c.owner);
        pathms = c.ms;
        setpath(*u, 12 * 30 + 15, 7 * 30 + 15);
        EXPECT_EQ(u->pathstatus, c.want);
        EXPECT_EQ(u->tx, 12 * 30 + 15);
        EXPECT_EQ(u->ty, 7 * 30 + 15);
        if (!c.want) {
            EXPECT_EQ(u->xpath, 0);
            EXPECT_EQ(u->ypath, 0);
        }
        settile(2, 2, nullptr);
    }
}

// Small fields where the order of equal F costs decides the route: the
// newest of equal items comes out first, and a sinking root moves below an
// equal child.
TEST_F(PathTest, EqualCostTies)
{
    using Tiles = std::vector<std::pair<int, int>>;
    struct Case {
        const char *what;
        int w, h, wallx, wally, sx, sy, ex, ey;
        Tiles want;
    } cases[] = {
        {"new item rises above an equal parent", 3, 3, 1, 1, 0, 0, 2, 2,
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"root sinks below an equal child", 4, 3, 2, 1, 0, 1, 3, 1,
         {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}},
        {"root sinks below an equal only child", 6, 3, 2, 1, 5, 2, 1, 1,
         {{5, 2}, {4, 1}, {3, 0}, {2, 0}, {1, 0}, {1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        field(c.w, c.h);
        blocked[c.wallx][c.wally] = 1;
        auto u = unitat(c.sx, c.sy);
        setpath(*u, c.ex * 30 + 15, c.ey * 30 + 15);
        ASSERT_EQ(u->pathstatus, 1);
        EXPECT_EQ(tiles(*u), c.want);
    }
}

// (1, 2) is first opened diagonally from (2, 3) at cost 28; reaching it
// straight from (1, 3) later would cost 20, but an open tile keeps its cost
// and parent.
TEST_F(PathTest, OpenTilesAreNeverImproved)
{
    mapw = 3;
    maph = 5;
    blocked[2][1] = 1;
    auto u = unitat(1, 4);
    setpath(*u, 2 * 30 + 15, 0 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    std::vector<std::pair<int, int>> want{{1, 4}, {2, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 0}};
    EXPECT_EQ(tiles(*u), want);
    EXPECT_EQ(gcost[1][2], 28);
}

// Marks of earlier searches are never cleared and never mistaken for this
// search's: the same request gives the same path each time.
TEST_F(PathTest, SearchesRepeatWithoutClearing)
{
    wall(6, 0, 6, 15);
    auto u = unitat(2, 8);
    setpath(*u, 12 * 30 + 15, 3 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    auto first = tiles(*u);
    int mark = closedmark;
    for (int i = 1; i <= 3; i++) {
        setpath(*u, 12 * 30 + 15, 3 * 30 + 15);
        ASSERT_EQ(u->pathstatus, 1);
        EXPECT_EQ(tiles(*u), first);
        EXPECT_EQ(closedmark, mark + 2 * i);
    }
}

TEST_F(PathTest, NoPathWhenWalledIn)
{
    wall(9, 0, 9, 19);
    auto u = unitat(2, 8);
    u->finalpath[2] = 3; // stale entries of an older path
    u->finalpath[3] = 8;
    setpath(*u, 14 * 30 + 15, 8 * 30 + 15);
    EXPECT_EQ(u->pathstatus, 2);
    EXPECT_EQ(u->pathlength, 0);
    // the next step ends with the unit standing, without touching a tile
    // past the empty path
    auto other = unitat(3, 8);
    int mark = closedmark;
    ASSERT_TRUE(walk(*u, 10));
    EXPECT_EQ(closedmark, mark) << "no search from a stale tile";
    EXPECT_EQ(u->unitcollidingwith, nullptr);
    EXPECT_EQ(u->tx, u->x);
    EXPECT_EQ(tilegrid[3][8], other);
}

// The path is longer than finalpath holds: the unit walks the first part
// and searches again at its end.
TEST_F(PathTest, LongPathArrives)
{
    mapw = 160;
    maph = 5;
    auto u = unitat(2, 2);
    setpath(*u, 152 * 30 + 15, 2 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    EXPECT_EQ(u->pathlength, PATHTILES);
    EXPECT_EQ(tiles(*u).back(), std::make_pair(2 + PATHTILES - 1, 2));
    ASSERT_TRUE(walk(*u, 5000));
    EXPECT_EQ(col(*u), 152);
    EXPECT_EQ(row(*u), 2);
    EXPECT_EQ(u->x, 152 * 30 + 15);
}

// Around a wall, so the second part of a cut path turns.
TEST_F(PathTest, LongWindingPathArrives)
{
    mapw = maph = 60;
    for (int c = 5; c < 60; c += 10)
        wall(c, c % 20 == 5 ? 0 : 2, c, c % 20 == 5 ? 57 : 59);
    auto u = unitat(1, 1);
    setpath(*u, 58 * 30 + 15, 58 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    ASSERT_EQ(u->pathlength, PATHTILES);
    ASSERT_TRUE(walk(*u, 20000));
    EXPECT_EQ(col(*u), 58);
    EXPECT_EQ(row(*u), 58);
}

TEST_F(PathTest, PointsOffTheMap)
{
    struct Case {
        const char *what;
        float ux, uy;
        int dx, dy;
        int sx, sy, ex, ey; // tiles the search runs between
    } cases[] = {
        {"destination left above", 75, 75, -500, -9000, 2, 2, 0, 0},
        {"destination right below", 75, 75, 99999, 6100, 2, 2, 19, 19},
        {"destination past one edge", 75, 75, 300, 700, 2, 2, 10, 19},
        {"unit past the edge", 9000, 75, 75, 75, 19, 2, 2, 2},
        {"unit not a number", NAN, 75, 300, 75, 0, 2, 10, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        field(20, 20);
        auto u = unitat(2, 2);
        u->x = c.ux;
        u->y = c.uy;
        setpath(*u, c.dx, c.dy);
        ASSERT_EQ(u->pathstatus, 1);
        auto t = tiles(*u);
        EXPECT_EQ(t.front(), std::make_pair(c.sx, c.sy));
        EXPECT_EQ(t.back(), std::make_pair(c.ex, c.ey));
        EXPECT_GE(u->tx, 0);
        EXPECT_LT(u->tx, 20 * 30);
        EXPECT_GE(u->ty, 0);
        EXPECT_LT(u->ty, 20 * 30);
        markunit(*u);
        EXPECT_EQ(tilegrid[c.sx][c.sy], u);
    }
}

// Two held tiles each claimed during the other's turn: the chooser moves
// on from each at most once, then claims.
TEST_F(PathTest, ChooserNeverTradesClaimsForever)
{
    auto u = unitat(1, 5);
    auto a = unitat(5, 5);
    auto b = unitat(6, 5);
    int c = claimcount;
    claimed[6][5] = c + 1;
    setpath(*u, 5 * 30 + 15, 5 * 30 + 15);
    EXPECT_EQ(u->pathstatus, 1);
    EXPECT_LE(claimcount, c + 3);
    EXPECT_EQ(tiles(*u).back(), std::make_pair(5, 5));
}

TEST_F(PathTest, ChooserMovesNearbyDestinationsOntoFreeTiles)
{
    auto u = unitat(4, 4);
    // a free destination tile: its centre
    setpath(*u, 10 * 30 + 2, 11 * 30 + 29);
    EXPECT_EQ(u->tx, 10 * 30 + 15);
    EXPECT_EQ(u->ty, 11 * 30 + 15);
    EXPECT_EQ(claimed[10][11], claimcount);
    // a point less than a tile away on the next tile: the unit stays
    setpath(*u, 4 * 30 + 15 + 20, 4 * 30 + 15);
    EXPECT_EQ(u->tx, u->x);
    EXPECT_EQ(u->ty, u->y);
    EXPECT_EQ(claimed[5][4], claimcount);
}

// A blocked destination the unit itself still holds moves to the free tile
// next to it nearest to the point; the search that frame is refused and the
// retry of the next frame finds the way there.
TEST_F(PathTest, ChooserLeavesABlockedTileTheUnitHolds)
{
    auto u = unitat(2, 2);
    blocked[8][8] = 1;
    settile(8, 8, u);
    setpath(*u, 8 * 30 + 20, 8 * 30 + 15);
    EXPECT_EQ(u->pathstatus, 0);
    EXPECT_EQ(u->tx, 9 * 30 + 15);
    EXPECT_EQ(u->ty, 8 * 30 + 15);
    EXPECT_EQ(claimed[9][8], claimcount);
    EXPECT_EQ(claimed[8][8], claimcount);
    setpath(*u, int(u->tx), int(u->ty));
    ASSERT_EQ(u->pathstatus, 1);
    EXPECT_EQ(tiles(*u).back(), std::make_pair(9, 8));
}

TEST_F(PathTest, MarkUnitKeepsOneEntryInItsRadius)
{
    struct Case {
        const char *kind;
        float speed;
        int far; // tiles away that are still cleared
    } cases[] = {{"mitra", 2, 2}, {"tank", 5, 3}, {"kamikaze", 1, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        field(20, 20);
        auto u = unitat(10, 10);
        u->unittype = c.kind;
        u->speed = c.speed;
        auto other = std::make_shared<TUnit>();
        settile(10 + c.far, 10, u);
        settile(10 - c.far - 1, 10, u);
        settile(9, 9, other);
        markunit(*u);
        EXPECT_EQ(tilegrid[10][10], u);
        EXPECT_EQ(tilegrid[10 + c.far][10], nullptr);
        EXPECT_EQ(tilegrid[10 - c.far - 1][10], u) << "outside the radius";
        EXPECT_EQ(tilegrid[9][9], other);
    }
}

TEST_F(PathTest, NearWaypoint)
{
    auto u = unitat(5, 5);
    u->speed = 3;
    u->pathstatus = 1;
    struct Case {
        float dx, dy;
        bool want;
    } cases[] = {{0, 0, true}, {5.9f, -5.9f, true}, {6, 0, false}, {0, -6, false}};
    for (const Case &c : cases) {
        u->xpath = u->x + c.dx;
        u->ypath = u->y + c.dy;
        EXPECT_EQ(nearwaypoint(*u), c.want) << c.dx << "," << c.dy;
    }
    u->pathstatus = 0;
    EXPECT_TRUE(nearwaypoint(*u));
}

// A computer unit whose next waypoint is taken while the budget is spent
// keeps its destination and waits on its tile for a later frame.
TEST_F(PathTest, RefusedSearchWhileWalkingKeepsTheDestination)
{
    localplayer = std::make_shared<TPlayer>();
    tableadd(players, noplayers, localplayer);
    tableadd(players, noplayers, std::make_shared<TPlayer>());
    auto u = unitat(2, 5, 2);
    setpath(*u, 8 * 30 + 15, 5 * 30 + 15);
    ASSERT_EQ(u->pathstatus, 1);
    unitat(3, 5);
    pathms = 5;
    step(*u);
    EXPECT_EQ(u->pathstatus, 0);
    EXPECT_EQ(u->tx, 8 * 30 + 15);
    EXPECT_EQ(u->ty, 5 * 30 + 15);
    EXPECT_EQ(col(*u), 2);
    pathms = 0;
    setpath(*u, int(u->tx), int(u->ty)); // the retry of the next frame
    EXPECT_EQ(u->pathstatus, 1);
}

} // namespace

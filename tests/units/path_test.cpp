// Path search, destination chooser and path walking on small hand-made
// fields: costs and tie rules, terrain and units in the way, the time budget,
// long paths and points off the map.
#include <gtest/gtest.h>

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
        resetworld();
        mapw = maph = 20;
    }
    void TearDown() override { resetworld(); }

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

} // namespace

/*
 * Checks how takespawn hands out start positions from the spawns table. It returns null when there
 * is none to give. A team that already holds a position gets the free one closest to it, and a new
 * team gets a free one chosen by a seeded random draw. The chosen entry is marked taken and given
 * the team. Taken() adds entries that are already held, so each test builds its table in a known
 * order.
 */
#include <gtest/gtest.h>

#include "maps/spawn.h"
#include "maps_fixture.h"
#include "platform/random.h"

namespace {

using Spawns = MapsTest;

std::shared_ptr<TSpawn> Taken(int x, int y, int team)
{
    auto s = TSpawn::cspawn(x, y);
    s->istaken = 1;
    s->team = team;
    return s;
}

TEST_F(Spawns, NoneWithoutPositions) { EXPECT_EQ(takespawn(1), nullptr); }

TEST_F(Spawns, LastFreePositionGoesToANewTeamWhateverTheDraw)
{
    // The world is reset and reseeded for each seed, so the single free entry must win no matter
    // what the draw gives.
    for (uint32_t seed = 1; seed <= 30; seed++) {
        resetworld();
        SeedRandom(seed);
        Taken(100, 100, 1);
        auto free = TSpawn::cspawn(500, 500);
        Taken(900, 900, 2);
        auto s = takespawn(3);
        ASSERT_EQ(s, free) << seed;
        EXPECT_EQ(s->istaken, 1);
        EXPECT_EQ(s->team, 3);
    }
}

TEST_F(Spawns, TeammatesStartNextToEachOther)
{
    TSpawn::cspawn(3000, 3000);
    // At 400,300 this entry is 100 pixels from team 2's 300,300, far closer than the other two.
    auto near = TSpawn::cspawn(400, 300);
    TSpawn::cspawn(1500, 100);
    Taken(300, 300, 2);
    auto s = takespawn(2);
    EXPECT_EQ(s, near);
    EXPECT_EQ(s->team, 2);
}

TEST_F(Spawns, NoneWhenEverythingIsTaken)
{
    Taken(100, 100, 1);
    Taken(500, 500, 2);
    EXPECT_EQ(takespawn(1), nullptr) << "a team with a position, none free";
    EXPECT_EQ(takespawn(3), nullptr) << "a new team, none free";
}

TEST_F(Spawns, RandomDrawWalksTheFreePositionsRoundAndRound)
{
    // entry 2 is a hole and entry 4 is taken; the free ones, in order, are 1, 3, 5
    for (uint32_t seed = 1; seed <= 40; seed++) {
        resetworld();
        auto a = TSpawn::cspawn(100, 100);
        auto hole = TSpawn::cspawn(200, 200);
        auto b = TSpawn::cspawn(300, 300);
        Taken(400, 400, 7);
        auto c = TSpawn::cspawn(500, 500);
        // Emptying slot 2 leaves a hole that the draw must step over.
        tableclear(spawns, hole->place);
        SeedRandom(seed);
        // The draw is taken once here and then reseeded, so takespawn sees the same r. With r = 5,
        // (5 - 1) % 3 = 1 picks b.
        int r = RandomInt(1, 14);
        std::shared_ptr<TSpawn> order[] = {a, b, c};
        SeedRandom(seed);
        EXPECT_EQ(takespawn(1), order[(r - 1) % 3]) << "r = " << r;
    }
}

} // namespace

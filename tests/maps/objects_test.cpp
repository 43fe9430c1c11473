// What the map's objects do each frame: deposits, lights and stripes.
#include <gtest/gtest.h>

#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/block.h"
#include "maps_fixture.h"
#include "platform/draw.h"
#include "units/mine.h"
#include "world/matchhooks.h"

namespace {

using MapObjects = MapsTest;

// The deposit is made at 100,70 and is expected 5 pixels further on each axis, at 105,75, so it
// sits on tile 105/30 = 3 and 75/30 = 2. Every later check uses that tile, tilegrid[3][2].
TEST_F(MapObjects, DepositHoldsItsTileAndNeverDiesOfDamage)
{
    auto m = tmine::cmine(100, 70);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 105);
    EXPECT_EQ(m->y, 75);
    EXPECT_EQ(m->cargo, 100);
    EXPECT_EQ(m->ismine, 1);
    // A negative life is set on purpose: draw() is expected to put it back to the starting 100, so
    // damage never removes a deposit.
    m->life = -50;
    // With the tile emptied, draw() is expected to write the deposit back into its own tile and to
    // mark it deployed.
    tilegrid[3][2] = nullptr;
    m->draw();
    EXPECT_EQ(m->life, 100);
    EXPECT_EQ(m->deployed, 1);
    EXPECT_EQ(tilegrid[3][2], m);
    // Once isocupied is set, draw() must leave the emptied tile alone.
    m->isocupied = 1;
    tilegrid[3][2] = nullptr;
    m->draw();
    EXPECT_EQ(tilegrid[3][2], nullptr) << "a station on it owns the tile";
    m->fspeed = 623;
    m->draw();
    EXPECT_EQ(m->fspeed, 0);
    // With no cargo left, draw() must empty the deposit's slot in the mines table, at the index
    // kept in place.
    m->cargo = 0;
    m->draw();
    EXPECT_EQ(mines[m->place], nullptr);
}

TEST_F(MapObjects, ObjectsOutsideTheGridsAreNotMade)
{
    EXPECT_EQ(tmine::cmine(-40, 10), nullptr);
    EXPECT_EQ(tmine::cmine(10, 201 * 30), nullptr);
    EXPECT_EQ(tblock::createblock(6030, 10, 0, 1, 1, 1, 1), nullptr);
    // None of the refused calls may have added an entry to either table.
    EXPECT_EQ(nomines + noblocks, 0);
    auto b = tblock::createblock(6029, 6029, 0, 1, 1, 1, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(blocked[200][200], 1);
}

TEST_F(MapObjects, LightSwingsBetweenItsLimits)
{
    auto l = tlight::clight(300, 200, 135, 90, 180, 255, 255, 255, nullptr, 0, nullptr, 1);
    ASSERT_NE(l, nullptr);
    // Setting s to 1 lets the angle move on each update. Over 400 updates it reaches both ends,
    // and the extremes must lie within 88..90 and 180..182.
    l->s = 1;
    float lo = 1000, hi = -1000;
    for (int i = 0; i < 400; i++) {
        l->update();
        lo = std::min(lo, l->a);
        hi = std::max(hi, l->a);
    }
    EXPECT_NEAR(lo, 89, 1.01);
    EXPECT_NEAR(hi, 181, 1.01);
}

TEST_F(MapObjects, LightOfAUnitGoesWithIt)
{
    // The light follows a unit that is alive. Once the unit's life is 0, the next update must
    // empty the light's slot.
    auto u = std::make_shared<TUnit>();
    u->life = 10;
    auto l = tlight::clight(300, 200, 0, 0, 90, 1, 1, 1, u, 1, nullptr, 1);
    l->update();
    EXPECT_EQ(lights[l->place], l);
    u->life = 0;
    l->update();
    EXPECT_EQ(lights[l->place], nullptr);
}

TEST_F(MapObjects, StripeRunsToItsEndAndStartsOver)
{
    // aimed 100 pixels right: three whole tiles
    auto s = tstripe::clight(45, 45, 135, 45, 1, 1, 1, 0, 1);
    ASSERT_NE(s, nullptr);
    // far keeps the largest x seen. A restart counts as seen when x is exactly back at 45, and y
    // must stay at 45 the whole time.
    float far = 0;
    bool restarted = false;
    for (int i = 0; i < 40 && !restarted; i++) {
        s->update();
        far = std::max(far, s->x);
        restarted = s->x == 45;
        EXPECT_NEAR(s->y, 45, 0.01);
    }
    EXPECT_TRUE(restarted);
    // The farthest x must lie in 129..135, which is at most 45 + 3 * 30.
    EXPECT_NEAR(far, 132, 3.01);
    EXPECT_GE(s->s, 3);
    EXPECT_LT(s->s, 7);
}

// The match frame's passes over the map's tables skip the empty slots.
TEST_F(MapObjects, FramePassesVisitEveryLiveObject)
{
    ASSERT_TRUE(loadmapbytes("m", Ints({20, 20, 0, 0, 3, 100, 100, 0, 0, 400, 400, 2, 0, 0, 3, 1, 1, 1, 315, 315, 3,
                                        255, 0, 0, 1, 45, 45, 135, 45, 1, 1, 1, 0, 1, 300, 300, 0, -5, 5, 1, 1, 1, 0})));
    tilegrid[3][3] = tilegrid[13][13] = nullptr;
    // The block plots onto the minimap only while minimapredraw is set. It is set back to 0 once
    // the passes are done.
    minimapredraw = 1;
    drawblocks();
    drawmines();
    updatestripes();
    updatelights();
    minimapredraw = 0;
    // The third channel at pixel 52,52 must be 255.
    EXPECT_EQ(PixelPtr(minimap, 52, 52)[2], 255) << "the block plotted itself";
    EXPECT_EQ(tilegrid[3][3], mines[1]);
    EXPECT_EQ(tilegrid[13][13], mines[3]);
    EXPECT_GT(stripes[1]->x, 45);
}

} // namespace

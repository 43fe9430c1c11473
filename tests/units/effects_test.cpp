// Effects: lifetime by timescale, the ring of 9000, implied settings.
#include "units/unitsfixture.h"

using Effects = UnitsTest;

// Sets the global timescale, makes a 60-frame texp effect and counts the update calls that return
// true. The count stops at 1000 so an effect that never ends fails the test instead of hanging it.
// Timescale goes back to 1 so later tests start from the default.
static int lifetime(float ts)
{
    timescale = ts;
    auto e = createunitexp(100, 100, 255, 255, 255, texp, 60, 0, 1, nullptr, 1);
    int n = 0;
    while (n < 1000 && e->update())
        n++;
    timescale = 1;
    return n;
}

TEST_F(Effects, LastsSixtyFramesAtTimescaleOneFifteenAtTwo)
{
    EXPECT_EQ(lifetime(1), 60);
    EXPECT_EQ(lifetime(2), 15);
}

TEST_F(Effects, RingWrapsAfter9000AndNoEffectFreezes)
{
    // Fills every ring slot with a short 4-frame effect so that nounitexps reaches UNITEXPRING.
    for (int i = 0; i < UNITEXPRING; i++)
        createunitexp(i, 0, 255, 255, 255, texp, 4, 0, 1, nullptr, 1);
    EXPECT_EQ(nounitexps, UNITEXPRING);
    // With the ring full, the next effect wraps to slot 1. This shows the table is counted from 1,
    // not 0.
    auto e = createunitexp(0, 0, 255, 255, 255, texp, 100, 0, 1, nullptr, 1);
    EXPECT_EQ(e->place, 1);
    EXPECT_EQ(unitexps[1], e);
    // Ten updates are more than the four frames the filler effects were given, so all of them
    // should have ended.
    for (int f = 0; f < 10; f++)
        updateunitexps();
    // Every filler slot must be empty by now, while the 100-frame effect that took slot 1 keeps
    // running.
    for (int i = 2; i <= UNITEXPRING; i++)
        ASSERT_EQ(unitexps[i], nullptr) << "entry " << i << " ran out";
    EXPECT_EQ(unitexps[1], e) << "still running";
}

TEST_F(Effects, StripsImplyTheirSettings)
{
    // Colour 1,2,3 and rotation 45 are passed in, yet the bexp strip ends at white, with rot 0 and
    // iframe 60.
    auto b = createunitexp(10, 10, 1, 2, 3, bexp, 500, 45, 1, nullptr, 1);
    EXPECT_EQ(b->iframe, 60);
    EXPECT_EQ(b->rot, 0);
    EXPECT_EQ(b->r + b->g + b->b, 3 * 255);
    auto g = createunitexp(10, 10, 1, 2, 3, genexp, 50, 0, 3, nullptr, 1);
    EXPECT_FLOAT_EQ(g->sp, 1);
    auto t = createunitexp(10, 10, 1, 2, 3, tel, 60, 0, 1, nullptr, 1);
    ASSERT_TRUE(t->ch);
    EXPECT_EQ(t->ch->sound, blipsnd) << "the teleport flash plays blip.wav";
    EXPECT_FLOAT_EQ(t->ch->volume, 0) << "until the view decides";
}

TEST_F(Effects, FarExplosionIsSilentNearOneIsLoud)
{
    // With the camera at the origin, the effect at (300, 200) counts as near and the one at (5000,
    // 5000) as far. The volume is only set by updateunitexps.
    camx = camy = 0;
    auto nearby = createunitexp(300, 200, 255, 255, 255, unitexp, 300, 0, 1, nullptr, 1);
    auto far = createunitexp(5000, 5000, 255, 255, 255, unitexp, 300, 0, 1, nullptr, 1);
    updateunitexps();
    EXPECT_FLOAT_EQ(nearby->ch->volume, 1);
    EXPECT_FLOAT_EQ(far->ch->volume, 0);
    EXPECT_EQ(far->ch->sound, unitexpsnd);
}

TEST_F(Effects, ClickMarkerInTheLocalColour)
{
    // clickmarker adds its effect at the newest index, unitexps[nounitexps].
    clickmarker(50, 60);
    auto e = unitexps[nounitexps];
    ASSERT_TRUE(e);
    EXPECT_EQ(e->anim, click);
    EXPECT_EQ(e->r, myr);
    EXPECT_EQ(e->g, myg);
    EXPECT_EQ(e->iframe, 60);
}

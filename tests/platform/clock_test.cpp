// Frame pacing arithmetic, timers on the virtual clock, and random numbers.
#include "image_fixture.h"
#include "platform/clock.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>

// Runs `frames` frames that each take `work` ms before presenting; returns
// the time on the injected clock when the last frame is shown.
static double runpaced(FramePacer &p, double start, int frames, double work)
{
    double now = start;
    for (int i = 0; i < frames; i++) {
        now += work;
        now += p.Next(now);
    }
    return now;
}

TEST(Pacing, SixtyFramesTakeOneSecondWhateverTheWork)
{
    for (double work : {0.0, 3.0, 10.5, 16.0}) {
        FramePacer p;
        double first = runpaced(p, 1000, 1, work);
        double last = runpaced(p, first, 60, work);
        EXPECT_NEAR(last - first, 1000, 1e-6) << "work " << work;
    }
}

TEST(Pacing, FractionIsCarriedNotRounded)
{
    FramePacer p;
    double now = 0;
    p.Next(now);
    // sleeping whole milliseconds as a real clock would: the fraction is not lost
    for (int i = 0; i < 600; i++)
        now += std::ceil(p.Next(now));
    EXPECT_NEAR(now, 10000, 1.0);
}

TEST(Pacing, ALongStallRestartsInsteadOfRushing)
{
    FramePacer p;
    double now = 0;
    p.Next(now);
    now = 500; // a stall of many frames
    EXPECT_EQ(p.Next(now), 0);
    EXPECT_NEAR(p.Next(now + 1), 1000.0 / 60 - 1, 1e-9); // the next slot counts from the stall
    // slightly late frames catch up on the same schedule
    FramePacer q;
    q.Next(0);
    EXPECT_EQ(q.Next(20), 0); // due at 16.7, shown at 20
    EXPECT_NEAR(q.Next(21), 1000.0 / 30 - 21, 1e-9);
}

TEST(Timer, WaitTicksAtItsRateOnTheVirtualClock)
{
    FreshDisplay();
    int start = Milliseconds();
    auto t = TTimer::Create(60);
    for (int i = 0; i < 60; i++)
        t->Wait();
    EXPECT_NEAR(Milliseconds() - start, 1000, 1);
    EXPECT_EQ(t->Ticks(), 60);
    // frames that already took their time do not wait again
    auto u = TTimer::Create(60);
    int before = Milliseconds();
    for (int i = 0; i < 60; i++) {
        ShowFrame();
        u->Wait();
    }
    EXPECT_NEAR(Milliseconds() - before, 1000, 20);
}

TEST(Clock, ShowFrameAdvancesTheVirtualClockBySixtiethsAndDelayAddsTo)
{
    FreshDisplay();
    int start = Milliseconds();
    for (int i = 0; i < 60; i++)
        ShowFrame();
    EXPECT_EQ(Milliseconds() - start, 1000);
    Delay(25);
    Delay(-5);
    EXPECT_EQ(Milliseconds() - start, 1025);
}

TEST(Random, IntIsInclusiveAndFloatExcludesTheTop)
{
    SeedRandom(7);
    bool seen[7] = {};
    for (int i = 0; i < 2000; i++) {
        int v = RandomInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen[v + 3] = true;
        float f = RandomFloat(1, 2);
        ASSERT_GE(f, 1);
        ASSERT_LT(f, 2);
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(RandomFloat(4, 4), 4);
    int v = RandomInt(INT32_MIN, INT32_MAX); // the full range does not overflow
    (void)v;
}

TEST(Random, SameSeedSameSequence)
{
    SeedRandom(1234);
    int a[5];
    for (int &x : a)
        x = RandomInt(0, 1000000);
    SeedRandom(1234);
    for (int x : a)
        EXPECT_EQ(RandomInt(0, 1000000), x);
    SeedRandom(1235);
    int same = 0;
    for (int x : a)
        same += RandomInt(0, 1000000) == x;
    EXPECT_LT(same, 5);
}

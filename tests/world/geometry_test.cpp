/*
 * Checks the geometry helpers against tables of inputs and expected results. The tables cover the
 * angle toward a point, wrapping and turning angles, nearness of two angles, distance, build time
 * per type, the point-in-rectangle test with and without boxworld, and clamping a float into an
 * int range. Each row prints its own label or inputs when it fails. The boxworld case changes the
 * globals camx, camy and boxworld and sets them back to zero before returning.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "world/geometry.h"
#include "world/world.h"

TEST(Geometry, AngleTo)
{
    // Angles are in degrees and grow counter-clockwise with y pointing down, so (0,-10) is 90 and
    // (0,10) is 270. A target on the origin itself also gives 270.
    struct Case { float x2, y2, want; } cases[] = {
        {10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 10, 270}, {0, 0, 270},
        {10, -10, 45}, {-10, 10, 225},
    };
    for (auto c : cases)
        EXPECT_NEAR(angleto(0, 0, c.x2, c.y2), c.want, 1e-3) << c.x2 << "," << c.y2;
}

TEST(Geometry, AngleFunctions)
{
    // wrapangle adds or takes away a single 360, so 725 gives 365 and 360 stays 360. turntoward
    // crosses 0 by the short way, snaps to the target when it is within the step, and does not
    // move when the target is exactly 180 away. buildtime is defined for types 1 to 5 and gives 0
    // outside them.
    struct Case { const char *what; float got, want; } cases[] = {
        {"wrap 725 one step", wrapangle(725), 365},
        {"wrap -30", wrapangle(-30), 330},
        {"wrap 360 stays", wrapangle(360), 360},
        {"wrap 0 stays", wrapangle(0), 0},
        {"turn across 0 up", turntoward(350, 10, 5), 355},
        {"turn across 0 down", turntoward(10, 350, 5), 5},
        {"turn snaps when near", turntoward(100, 103, 5), 103},
        {"turn short way", turntoward(100, 200, 5), 105},
        {"turn exactly 180 apart stays", turntoward(90, 270, 5), 90},
        {"near across 0", float(anglesnear(358, 2, 5)), 1},
        {"not near", float(anglesnear(0, 20, 5)), 0},
        {"distance", distance(0, 0, 3, 4), 5},
        {"buildtime 1", buildtime(1), 11250},
        {"buildtime 2", buildtime(2), 10125},
        {"buildtime 3", buildtime(3), 14062.5},
        {"buildtime 5", buildtime(5), 13500},
        {"buildtime 0", buildtime(0), 0},
        {"buildtime 6", buildtime(6), 0},
    };
    for (auto c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-3) << c.what;
}

TEST(Geometry, PointInRectBordersAndBoxworld)
{
    boxworld = 0;
    // All four borders of the rectangle count as inside. Only 9, 21 or 21 on an axis fall out.
    struct Case { int x, y, want; } cases[] = {
        {10, 10, 1}, {20, 20, 1}, {10, 20, 1}, {15, 15, 1}, {9, 15, 0}, {21, 15, 0}, {15, 21, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(pointinrect(c.x, c.y, 10, 10, 20, 20), c.want) << c.x << "," << c.y;
    // With boxworld the world point is tested on screen.
    camx = -100;
    camy = -50;
    boxworld = 1;
    // With boxworld set, the camera is subtracted from the world point before the test. -85 -
    // (-100) = 15 and -35 - (-50) = 15 land inside, while world (15,15) becomes (115,65) and falls
    // outside.
    EXPECT_EQ(pointinrect(-85, -35, 10, 10, 20, 20), 1);
    EXPECT_EQ(pointinrect(15, 15, 10, 10, 20, 20), 0);
    // Globals are put back so later tests see no boxworld and no camera offset.
    boxworld = 0;
    camx = camy = 0;
}

TEST(Geometry, ClampIntTruncatesIntoTheRangeWithoutOverflow)
{
    // Values truncate toward zero and saturate at the bounds. Infinities go to the matching bound
    // and NaN goes to the low bound.
    const struct { float v; int want; } cases[] = {
        {5.9f, 5}, {-5.9f, -5}, {0, 0},  {-10, -10}, {10, 10}, {-11, -10},
        {11, 10},  {1e30f, 10}, {-1e30f, -10}, {INFINITY, 10}, {-INFINITY, -10}, {NAN, -10}};
    for (auto c : cases)
        EXPECT_EQ(clampint(c.v, -10, 10), c.want) << c.v;
    // Across the whole int range, 3e9 saturates to INT_MAX rather than overflowing, and -3e9
    // saturates to INT_MIN.
    EXPECT_EQ(clampint(3e9f, INT_MIN, INT_MAX), INT_MAX);
    EXPECT_EQ(clampint(-3e9f, INT_MIN, INT_MAX), INT_MIN);
}

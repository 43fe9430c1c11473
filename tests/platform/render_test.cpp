// The software renderer behind GrabScreen, checked by pixel value.
#include "blend_cases.h"
#include "image_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

// Compares one screen pixel's three channels within a tolerance, naming the position on failure.
static void expectpixel(int x, int y, Pixel want, int tolerance = 0)
{
    Pixel p = ScreenPixel(x, y);
    EXPECT_NEAR(p.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, want.b, tolerance) << "at " << x << "," << y;
}

// Counts lit pixels and their bounding box.
struct Coverage {
    // The box starts inverted so the first lit pixel sets all four bounds; with no lit pixel maxx
    // and maxy stay -1.
    int count = 0, minx = 1 << 30, miny = 1 << 30, maxx = -1, maxy = -1;
};
static Coverage coverage(int w, int h)
{
    Coverage c;
    auto p = GrabScreen(0, 0, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *px = PixelPtr(p, x, y);
            // Any non-zero channel counts as lit, so coverage is only meaningful on a black
            // screen.
            if (px[0] || px[1] || px[2]) {
                c.count++;
                c.minx = std::min(c.minx, x), c.maxx = std::max(c.maxx, x);
                c.miny = std::min(c.miny, y), c.maxy = std::max(c.maxy, y);
            }
        }
    return c;
}

TEST(Render, BlendModesGiveTheTabledPixels)
{
    for (const BlendCase &c : blendcases) {
        SCOPED_TRACE(c.name);
        FreshDisplay(16, 16);
        // A 1x1 white texel whose alpha comes from the table; scaled by 8 it covers pixel 8,8 but
        // not 1,1.
        RegisterBytes("texel.png", MakePNG(SolidPicture(1, 1, {255, 255, 255, c.texel}), PNG_RGBA));
        auto texel = LoadSprite("texel.png", 0);
        SetClsColor(c.dst[0], c.dst[1], c.dst[2]);
        Cls();
        SetBlend(c.blend);
        SetColor(c.src[0], c.src[1], c.src[2]);
        SetAlpha(c.alpha);
        SetDrawScale(8, 8);
        DrawSprite(texel, 4, 4);
        // BLEND_TOLERANCE absorbs rounding between the tabled value and the renderer's.
        expectpixel(8, 8, {c.expect[0], c.expect[1], c.expect[2]}, BLEND_TOLERANCE);
        expectpixel(1, 1, {c.dst[0], c.dst[1], c.dst[2]}); // outside stays
    }
}

TEST(Render, RectCoversExactlyItsPixelsAndQuadHalvesDoNotOverlap)
{
    FreshDisplay(32, 32);
    SetBlend(BLEND_LIGHT);
    SetAlpha(0.25f);
    DrawRect(3, 5, 8, 8); // square: the split runs through pixel centres
    Coverage c = coverage(32, 32);
    // 8 by 8 from (3,5) lights 64 pixels spanning 3..10 and 5..12.
    EXPECT_EQ(c.count, 64);
    EXPECT_EQ(c.minx, 3);
    EXPECT_EQ(c.maxx, 10);
    EXPECT_EQ(c.miny, 5);
    EXPECT_EQ(c.maxy, 12);
    // additive at a quarter: a pixel on the shared diagonal drawn twice would be 128
    for (int i = 0; i < 8; i++)
        expectpixel(3 + i, 5 + i, {64, 64, 64});
}

TEST(Render, RotatedQuadsShareTheirDiagonalWithoutGapsOrOverlap)
{
    FreshDisplay(64, 64);
    SetBlend(BLEND_LIGHT);
    SetAlpha(0.25f);
    // Under rotation each pixel must still be hit once or not at all: 64 after one
    // quarter-additive draw, 0 elsewhere.
    SetDrawRotation(33);
    DrawRect(32, 10, 20, 20);
    auto p = GrabScreen(0, 0, 64, 64);
    int area = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int v = PixelPtr(p, x, y)[0];
            EXPECT_TRUE(v == 0 || v == 64) << x << "," << y << " = " << v;
            area += v == 64;
        }
    // A 20 by 20 square has area 400; 20 either way allows for pixels along the rotated edges.
    EXPECT_NEAR(area, 400, 20);
}

TEST(Render, LineIncludesBothEnds)
{
    struct Case {
        float x1, y1, x2, y2;
        int count;
    } cases[] = {
        {2, 3, 9, 3, 8}, // horizontal
        {5, 1, 5, 10, 10}, // vertical
        {9, 3, 2, 3, 8},   // right to left
        {4, 4, 4, 4, 1},   // a single point
    };
    for (auto &k : cases) {
        FreshDisplay(16, 16);
        DrawLine(k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(coverage(16, 16).count, k.count) << k.x1 << "," << k.y1 << " to " << k.x2 << "," << k.y2;
        expectpixel(int(k.x1), int(k.y1), {255, 255, 255});
        expectpixel(int(k.x2), int(k.y2), {255, 255, 255});
    }
    FreshDisplay(16, 16);
    DrawLine(1, 1, 12, 12); // diagonal: both ends and roughly one pixel per step
    expectpixel(1, 1, {255, 255, 255});
    expectpixel(12, 12, {255, 255, 255});
    // Twelve steps from 1 to 12; 8 either way accepts a diagonal slightly thinner or thicker than
    // one pixel a step.
    EXPECT_NEAR(coverage(16, 16).count, 12, 8);
}

TEST(Render, OvalFillsItsBox)
{
    FreshDisplay(64, 64);
    // A 40 by 20 box at (10,20) spans 10..49 and 20..39, and the ellipse inside it covers about
    // π·20·10 ≈ 628 pixels.
    DrawOval(10, 20, 40, 20);
    Coverage c = coverage(64, 64);
    EXPECT_EQ(c.minx, 10);
    EXPECT_EQ(c.maxx, 49);
    EXPECT_EQ(c.miny, 20);
    EXPECT_EQ(c.maxy, 39);
    EXPECT_NEAR(c.count, M_PI * 20 * 10, 25);
    expectpixel(10, 20, {0, 0, 0}); // corners of the box stay empty
}

TEST(Render, OriginScaleAndRotationPlaceShapes)
{
    struct Case {
        const char *what;
        float ox, oy, rot, sx, sy;
        int minx, miny, maxx, maxy;
    } cases[] = {
        {"origin moves", 5, 7, 0, 1, 1, 15, 17, 18, 18},
        {"scale grows from the corner", 0, 0, 0, 2, 3, 10, 10, 17, 15},
        {"90 clockwise turns right to down", 0, 0, 90, 1, 1, 8, 10, 9, 13},
        {"180 turns about the corner", 0, 0, 180, 1, 1, 6, 8, 9, 9},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        FreshDisplay(32, 32);
        SetDrawOrigin(k.ox, k.oy);
        SetDrawTransform(k.rot, k.sx, k.sy);
        DrawRect(10, 10, 4, 2);
        Coverage c = coverage(32, 32);
        EXPECT_EQ(c.minx, k.minx);
        EXPECT_EQ(c.miny, k.miny);
        EXPECT_EQ(c.maxx, k.maxx);
        EXPECT_EQ(c.maxy, k.maxy);
    }
}

TEST(Render, ClsFillsWithTheClearColourAndDrawsOutsideAreClipped)
{
    FreshDisplay(8, 8);
    SetClsColor(10, 20, 30);
    Cls();
    DrawRect(-100, -100, 1000, 2); // far off the screen, must not crash
    DrawRect(-1e9f, 3, 2e9f, 1e30f);
    // A NaN scale must leave this full-screen rect undrawn, since pixel 0,0 keeps the clear colour
    // below.
    SetDrawScale(NAN, 1);
    DrawRect(0, 0, 8, 8);
    SetDrawScale(1, 1);
    // Only pixel 7,7 of this rect lies on the 8 by 8 screen.
    DrawRect(6, 6, 100, 100);
    expectpixel(0, 0, {10, 20, 30});
    expectpixel(7, 7, {255, 255, 255});
    auto p = GrabScreen(-4, -4, 8, 8); // partly off the screen: black there
    EXPECT_EQ(PixelPtr(p, 0, 0)[0], 0);
    // Grab pixel 4,4 is screen pixel 0,0, whose blue is 30.
    EXPECT_EQ(PixelPtr(p, 4, 4)[0], 30);
}

TEST(Render, DrawCallsAreRecordedWithTheirState)
{
    FreshDisplay(32, 32);
    SetDrawOrigin(100, 200);
    SetColor(1, 2, 3);
    SetAlpha(0.5f);
    SetBlend(BLEND_ALPHA);
    SetDrawTransform(45, 2, 3);
    DrawRect(1, 2, 3, 4);
    DrawLine(5, 6, 7, 8);
    const auto &list = HeadlessDrawList();
    ASSERT_GE(list.size(), 3u);
    // The rect is second to last, because the line was recorded after it.
    const DrawRecord &r = list[list.size() - 2];
    EXPECT_EQ(r.kind, "rect");
    // Recorded positions include the origin: 1 + 100 and 2 + 200.
    EXPECT_FLOAT_EQ(r.x, 101);
    EXPECT_FLOAT_EQ(r.y, 202);
    EXPECT_FLOAT_EQ(r.w, 3);
    // Packs r, g and b into one number, so 1, 2, 3 gives 123.
    EXPECT_EQ(r.r * 100 + r.g * 10 + r.b, 123);
    EXPECT_FLOAT_EQ(r.alpha, 0.5f);
    EXPECT_EQ(r.blend, BLEND_ALPHA);
    EXPECT_FLOAT_EQ(r.rotation, 45);
    EXPECT_FLOAT_EQ(r.sy, 3);
    EXPECT_EQ(list.back().kind, "line");
    EXPECT_FLOAT_EQ(list.back().w, 107); // end point with the origin
    size_t drawn = list.size();
    // ShowFrame moves the current draw list into the last frame and starts an empty one.
    ShowFrame();
    EXPECT_TRUE(HeadlessDrawList().empty());
    EXPECT_EQ(HeadlessLastFrame().size(), drawn);
}

TEST(Headless, RemembersWhatTheGameAskedOfTheDisplay)
{
    UseBackend(BackendKind::Headless);
    HeadlessSetAnswer(1);
    EXPECT_EQ(AskYesNo("Do you wish to run fullscreen?"), 1); // before the display opens
    EXPECT_EQ(HeadlessLastQuestion(), "Do you wish to run fullscreen?");
    EXPECT_EQ(OpenDisplay(640, 480, 16, 60), 1);
    EXPECT_EQ(DisplayWidth(), 640);
    EXPECT_EQ(DisplayHeight(), 480);
    EXPECT_EQ(HeadlessDisplayDepth(), 16);
    EXPECT_EQ(HeadlessDisplayRate(), 60);
    SetWindowTitle("Vexidor");
    SetMouseVisible(false);
    EXPECT_EQ(HeadlessWindowTitle(), "Vexidor");
    EXPECT_FALSE(HeadlessMouseVisible());
    // A zero width or a negative height makes OpenDisplay return 0.
    EXPECT_EQ(OpenDisplay(0, 480, 0, 60), 0);
    EXPECT_EQ(OpenDisplay(640, -1, 0, 60), 0);
}

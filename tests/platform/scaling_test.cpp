// The window-to-picture mapping: where the 640 x 480 picture sits in windows
// of every shape, and which picture pixel the pointer is on, through the
// headless backend's twin of the SDL window.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/scaling.h"

class ScalingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        ASSERT_EQ(OpenDisplay(640, 480, 0, 60), 1);
    }
    void TearDown() override { UseBackend(BackendKind::Headless); }
};

TEST_F(ScalingTest, PictureRectangleInTheDrawable)
{
    struct Case {
        int ww, wh, dw, dh; // window, drawable (0: as the window)
        int x, y, w, h;
        bool whole;
    } cases[] = {
        {640, 480, 0, 0, 0, 0, 640, 480, true},
        {1280, 960, 0, 0, 0, 0, 1280, 960, true},
        {1920, 1080, 0, 0, 240, 0, 1440, 1080, false}, // pillarbox
        {800, 800, 0, 0, 0, 100, 800, 600, false},      // letterbox
        {1000, 750, 0, 0, 0, 0, 1000, 750, false},      // 4:3, between multiples
        {641, 480, 0, 0, 0, 0, 640, 480, true},         // one column of bar, split left
        {320, 240, 0, 0, 0, 0, 320, 240, false},        // smaller than the picture
        {1280, 960, 2560, 1920, 0, 0, 2560, 1920, true}, // HiDPI: the drawable at full size
        {960, 540, 1920, 1080, 240, 0, 1440, 1080, false},
        {1, 1, 0, 0, 0, 0, 1, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.ww) + "x" + std::to_string(c.wh));
        TScaling s = FitPicture(640, 480, c.ww, c.wh, c.dw, c.dh);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.w, c.w);
        EXPECT_EQ(s.h, c.h);
        EXPECT_EQ(WholeScale(s), c.whole);
    }
}

TEST_F(ScalingTest, PointerMapsBackToThePicture)
{
    struct Case {
        int ww, wh, dw, dh; // window, drawable
        int wx, wy;         // pointer in window coordinates
        int px, py;         // picture pixel
    } cases[] = {
        // 1x: the identity, edges included
        {640, 480, 640, 480, 0, 0, 0, 0},
        {640, 480, 640, 480, 639, 479, 639, 479},
        {640, 480, 640, 480, 320, 240, 320, 240},
        // 2x: every two window pixels one picture pixel
        {1280, 960, 1280, 960, 641, 481, 320, 240},
        {1280, 960, 1280, 960, 1279, 959, 639, 479},
        // pillarbox at 1920 x 1080 (scale 2.25, bars 240 wide)
        {1920, 1080, 1920, 1080, 240, 0, 0, 0},
        {1920, 1080, 1920, 1080, 960, 540, 320, 240},
        {1920, 1080, 1920, 1080, 1679, 1079, 639, 479},
        {1920, 1080, 1920, 1080, 100, 500, 0, 222},    // on the left bar: the left edge
        {1920, 1080, 1920, 1080, 1800, 500, 639, 222}, // right bar: the right edge
        // letterbox 800 x 800 (bars 100 high)
        {800, 800, 800, 800, 400, 50, 320, 0},
        {800, 800, 800, 800, 400, 750, 320, 479},
        {800, 800, 800, 800, 0, 100, 0, 0},
        // outside the window altogether (a drag leaving it)
        {800, 800, 800, 800, -50, -50, 0, 0},
        {800, 800, 800, 800, 5000, 5000, 639, 479},
        // HiDPI: window points are half the drawable's pixels
        {640, 480, 1280, 960, 320, 240, 320, 240},
        {960, 540, 1920, 1080, 480, 270, 320, 240},
        {960, 540, 1920, 1080, 120, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.ww) + "x" + std::to_string(c.wh) + " at " + std::to_string(c.wx) + "," +
                     std::to_string(c.wy));
        HeadlessSetWindow(c.ww, c.wh, c.dw, c.dh);
        HeadlessPointerAt(c.wx, c.wy);
        EXPECT_EQ(PointerX(), c.px);
        EXPECT_EQ(PointerY(), c.py);
    }
}

TEST_F(ScalingTest, LargestWholeMultipleThatFits)
{
    struct Case {
        int uw, uh, k;
    } cases[] = {
        {1920, 1080, 2}, {1920, 1200, 2}, {2560, 1440, 3}, {3840, 2160, 4},
        {1280, 960, 2},  {1279, 960, 1},  {640, 480, 1},   {800, 600, 1},
        {320, 200, 1},   {0, 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LargestMultiple(c.uw, c.uh, 640, 480), c.k) << c.uw << "x" << c.uh;
}

// Alt+Enter goes full screen at the last full-screen depth and back, and
// the game hears of it once.
TEST_F(ScalingTest, ToggleGoesFullScreenAndBack)
{
    EXPECT_EQ(DisplayFullScreen(), 0);
    EXPECT_EQ(TakeDisplayToggle(), -1);
    ToggleFullScreen();
    EXPECT_EQ(DisplayFullScreen(), 1);
    EXPECT_EQ(HeadlessDisplayDepth(), 16);
    EXPECT_EQ(TakeDisplayToggle(), 16);
    EXPECT_EQ(TakeDisplayToggle(), -1);
    ToggleFullScreen();
    EXPECT_EQ(DisplayFullScreen(), 0);
    EXPECT_EQ(TakeDisplayToggle(), 0);
    SetFullScreenDepth(32);
    ToggleFullScreen();
    EXPECT_EQ(HeadlessDisplayDepth(), 32);
}

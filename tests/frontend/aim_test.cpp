// Aiming new lights and stripes with the pointer, and stripes' runs.
#include "world/matchfixture.h"

#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/editor.h"
#include "platform/input.h"
#include "world/geometry.h"

class Aim : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        reseteditor();
    }
    void TearDown() override
    {
        reseteditor();
        WorldTest::TearDown();
    }
    static void Click()
    {
        InputMouseDown(1);
        InputMouseUp(1);
    }
};

TEST_F(Aim, LightTakesDirectionAndSweepFromThePointer)
{
    struct Case {
        int px, py; // pointer, screen
        int camx;
        int amin, amax;
    } cases[] = {
        {400, 300, 0, -100, 100},   // 100 px right: direction 0, half-width 100
        {300, 50, 0, -90, 270},     // 250 px up: direction 90, half-width capped at 180
        {230, 300, -30, 140, 220}, // camera moved: the world point, 40 px left, counts
        {300, 300, 0, 270, 270},    // on the light itself: no width
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.px);
        camx = c.camx;
        auto l = tlight::clight(300, 300, 90, 0, 0, 200, 100, 50, nullptr, 0, nullptr, 0);
        ASSERT_TRUE(l);
        InputPointer(c.px, c.py);
        palettefade = 0.5f;
        l->update();
        EXPECT_EQ(palettefade, -1) << "placing waits while a light is aimed";
        EXPECT_EQ(l->stance, 0);
        Click();
        l->update();
        EXPECT_EQ(l->stance, 1);
        EXPECT_EQ(palettefade, 0);
        EXPECT_EQ(l->amin, c.amin);
        EXPECT_EQ(l->amax, c.amax);
        EXPECT_EQ(MouseClicked(1), 0) << "the click that fixes it is used up";
    }
}

TEST_F(Aim, AimingLightDrawsItsSweep)
{
    auto l = tlight::clight(300, 300, 90, 0, 0, 160, 80, 40, nullptr, 0, nullptr, 0);
    InputPointer(400, 300);
    l->update();
    int lines = 0, ovals = 0;
    for (const DrawRecord &r : HeadlessDrawList()) {
        lines += r.kind == "line";
        if (r.kind == "oval") {
            ovals++;
            EXPECT_FLOAT_EQ(r.x, 250);
            EXPECT_FLOAT_EQ(r.w, 100);
            EXPECT_EQ(r.r, 20);
        }
    }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(ovals, 1);
}

TEST_F(Aim, StripeSnapsToAxisAndWholeTiles)
{
    struct Case {
        int px, py;
        int a, tx, ty;
    } cases[] = {
        {400, 300, 0, 390, 300},  // 100 px right runs 90 px
        {300, 195, 90, 300, 210}, // up, 105 px: three tiles, the end exactly on the axis
        {330, 250, 90, 300, 270}, // nearer up than right, 58 px: one tile
        {210, 300, 180, 210, 300},
        {300, 420, 270, 300, 420},
        {310, 305, 360, 300, 300}, // under a tile: no run; just below right is 360
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a);
        auto s = tstripe::clight(300, 300, 0, 0, 90, 90, 90, 0, 0);
        InputPointer(c.px, c.py);
        s->update();
        EXPECT_EQ(palettefade, -1);
        Click();
        s->update();
        EXPECT_EQ(s->stance, 1);
        EXPECT_EQ(palettefade, 0);
        EXPECT_EQ(int(s->a), c.a);
        EXPECT_EQ(s->ix, 300);
        EXPECT_EQ(s->iy, 300);
        EXPECT_EQ(s->tx, c.tx);
        EXPECT_EQ(s->ty, c.ty);
    }
}

// The furthest a stripe gets from its start over `frames` frames, and
// whether it came back to the start meanwhile.
static float Runs(tstripe &s, int frames, bool &restarted)
{
    float far = 0;
    restarted = false;
    for (int i = 0; i < frames; i++) {
        s.update();
        far = std::max(far, distance(s.x, s.y, float(s.ix), float(s.iy)));
        restarted = restarted || (s.x == s.ix && s.y == s.iy);
    }
    return far;
}

TEST_F(Aim, StripeAimedRightRunsThreeTilesAndStartsOver)
{
    auto s = tstripe::clight(300, 300, 0, 0, 90, 90, 90, 0, 0);
    InputPointer(400, 300);
    s->update();
    Click();
    s->update();
    bool restarted = false;
    float far = Runs(*s, 200, restarted);
    EXPECT_TRUE(restarted);
    EXPECT_LT(far, 90);
    EXPECT_GT(far, 80);
}

TEST_F(Aim, StripeWhoseEndIsOffItsPathStillStartsOver)
{
    struct Case {
        int tx, ty, a;
    } cases[] = {
        {500, 500, 0},   // end below the path
        {300, 300, 90},  // end at the start
        {100, 300, 0},   // end behind it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tx);
        auto s = tstripe::clight(300, 300, c.tx, c.ty, 90, 90, 90, c.a, 1);
        bool restarted = false;
        float far = Runs(*s, 400, restarted);
        EXPECT_TRUE(restarted);
        EXPECT_LE(far, distance(300, 300, float(c.tx), float(c.ty)) + 7);
    }
}

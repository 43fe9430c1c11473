// Drawing and selection: sprites at the unit's world point under the
// camera's origin, only overlays off screen, the body tint, box selection of
// the local user's units only.
#include "units/unitsfixture.h"

using Selection = UnitsTest;

// Returns the last matching sprite record in the headless draw list, or nullptr when that name was
// not drawn.
static const DrawRecord *sprite(const std::string &name)
{
    const DrawRecord *found = nullptr;
    for (const DrawRecord &r : HeadlessDrawList())
        if (r.kind == "sprite" && r.name == name)
            found = &r;
    return found;
}

TEST_F(Selection, BodyDrawnAtItsWorldPointUnderTheCamera)
{
    camx = -1000;
    camy = -500;
    // With the camera at (−1000, −500), the unit at world (1300, 700) should land on screen at
    // (300, 200).
    SetDrawOrigin(float(camx), float(camy)); // as the camera step does
    TUnitRef u = unit(1, home, 1300, 700);
    // Starts a fresh frame, so the draw list holds only what unitframe draws next.
    ShowFrame(-1);
    unitframe(*u);
    const DrawRecord *r = sprite("mitrafront.bmp");
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x, 300, 6) << "on screen at world + camera (recoil aside)";
    EXPECT_NEAR(r->y, 200, 6);
    EXPECT_EQ(r->r, home->ur);
    EXPECT_EQ(r->g, home->ug);

    // Beyond the screen widened by 100 pixels only the overlays run.
    TUnitRef far = unit(1, home, 2000, 700);
    ShowFrame(-1);
    // World x 2000 maps to screen x 1000, past the 640-pixel screen widened to 740; the overlays
    // still count the blip down from 5 to 4.
    far->blip = 5;
    unitframe(*far);
    EXPECT_FALSE(sprite("mitrafront.bmp"));
    EXPECT_TRUE(sprite("selection1.bmp")) << "the targeted ring still turns";
    EXPECT_EQ(far->blip, 4);
    // Restores the origin so later tests draw at world points.
    SetDrawOrigin(0, 0);
}

TEST_F(Selection, BodyTintDarkensWithStunNeverBelowBlack)
{
    // The expected values fit a factor of 1 − 1.5 × stun, floored at 0: home's green 200 becomes
    // 50 at stun 0.5 and 0 at 0.9, and the selected (130, 100, 70) becomes (91, 70, 49) at 0.2.
    struct Case {
        float stun;
        int selected, r, g, b;
    } cases[] = {
        {0, 0, 0, 200, 0}, {0.5f, 0, 0, 50, 0}, {0.9f, 0, 0, 0, 0}, {0, 1, 130, 100, 70}, {0.2f, 1, 91, 70, 49},
    };
    TUnitRef u = unit(1, home, 300, 300);
    for (const Case &c : cases) {
        u->stun = c.stun;
        u->selected = c.selected;
        u->DrawSelected();
        int r, g, b;
        GetColor(r, g, b);
        EXPECT_EQ(r, c.r) << c.stun << " " << c.selected;
        EXPECT_EQ(g, c.g) << c.stun << " " << c.selected;
        EXPECT_EQ(b, c.b) << c.stun << " " << c.selected;
    }
}

TEST_F(Selection, BoxTakesOwnLocalUnitsOnly)
{
    TUnitRef own = unit(1, home, 300, 300);
    TUnitRef foe = unit(1, away, 320, 300);
    TUnitRef outside = unit(1, home, 600, 300);
    dragging = 1;
    selleft = 250;
    seltop = 250;
    selright = 400;
    selbottom = 400;
    // The box spans 250 to 400 on both axes: foe at 320 is inside but belongs to away, and outside
    // at 600 lies past the right edge.
    mx = my = 10000;
    for (const TUnitRef &u : {own, foe, outside})
        u->DrawSelected();
    EXPECT_EQ(own->selected, 1);
    EXPECT_EQ(foe->selected, 0);
    EXPECT_EQ(outside->selected, 0);
    dragging = 0;
}

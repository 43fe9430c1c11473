// Orders: the queue, right-button orders with and without Left Shift,
// picking a target, the minimap, and the end of an attack.
#include "units/unitsfixture.h"

#include <algorithm>

using Orders = UnitsTest;

TEST_F(Orders, TheFiftySecondOrderKeepsTheFirstTwo)
{
    TUnitRef u = unit(1, home, 300, 300);
    // Fifty-one orders are queued. The next one cuts the queue down to its first two entries.
    for (int i = 0; i < 51; i++)
        tcommand::ccommand("move", 1000 + i, 900, nullptr)->addordertounit(*u);
    ASSERT_EQ(u->noc, 51);
    tcommand::ccommand("move", 5000, 900, nullptr)->addordertounit(*u);
    EXPECT_EQ(u->noc, 2);
    EXPECT_EQ(u->q[0]->x, 1000);
    EXPECT_EQ(u->q[1]->x, 1001);
}

TEST_F(Orders, NullAttackTargetIsDroppedUnissued)
{
    TUnitRef u = unit(1, home, 300, 300);
    // An attack with no target comes first. The first updatecommands drops it without setting
    // attackenemy, and the second starts the queued move.
    tcommand::ccommand("attack", 0, 0, nullptr)->addordertounit(*u);
    tcommand::ccommand("move", 900, 300, nullptr)->addordertounit(*u);
    u->updatecommands();
    EXPECT_EQ(u->noc, 1);
    EXPECT_EQ(u->attackenemy, nullptr);
    u->updatecommands();
    EXPECT_EQ(u->q[0]->stance, 1);
    // The columns are compared because the destination can be moved within its tile.
    EXPECT_EQ(int(u->tx) / 30, 900 / 30);
}

TEST_F(Orders, RightButtonWithoutShiftReplacesAtOnceWithShiftWaits)
{
    TUnitRef u = unit(1, home, 300, 300);
    u->selected = 1;
    tcommand::ccommand("move", 1500, 300, nullptr)->addordertounit(*u);
    u->updatecommands();
    // The right button stays down throughout. With Left Shift held the click appends an order.
    // Once Shift is released, the queue is emptied and the unit heads for (320, 330) as a plain
    // move, with CanAttack 0.
    mx = 320;
    my = 330; // world (320, 330) with the camera at 0
    InputMouseDown(2);
    InputKeyDown(VK_LSHIFT);
    u->DrawSelected();
    EXPECT_EQ(u->noc, 2) << "appended";
    EXPECT_EQ(int(u->tx) / 30, 1500 / 30) << "the first order still runs";
    InputKeyUp(VK_LSHIFT);
    u->DrawSelected();
    EXPECT_EQ(u->noc, 0) << "replaced";
    EXPECT_EQ(int(u->tx) / 30, 320 / 30);
    EXPECT_EQ(int(u->ty) / 30, 330 / 30);
    EXPECT_EQ(u->CanAttack, 0);
}

TEST_F(Orders, TargetPickingReachAndCandidates)
{
    // Each case puts a target dx to the right of the click at (600, 400). Barracks are picked at
    // 35 but not at 45, towers at 15 but not at 25, and units at 18 but not at 22. An undeployed
    // unit and a mine are never picked.
    struct Case {
        const char *what;
        float dx;
        bool picked;
    } cases[] = {
        {"baracks", 35, true}, {"baracks", 45, false}, {"tower", 15, true}, {"tower", 25, false},
        {"unit", 18, true},    {"unit", 22, false},    {"waiting", 5, false}, {"deposit", 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.dx);
        // The world is reset for each case, so targets from earlier cases cannot be picked.
        resetworld();
        localplayer = home;
        TUnitRef u = unit(1, home, 100, 100);
        u->selected = 1;
        TUnitRef t;
        std::string w = c.what;
        if (w == "unit" || w == "waiting") {
            t = unit(1, away, 600 + c.dx, 400);
            t->deployed = w == "unit";
        } else if (w == "deposit") {
            t = building("mine", away, 600 + c.dx, 400);
            t->isbuilding = 0;
            t->ismine = 1;
        } else {
            t = building(w, away, 600 + c.dx, 400);
        }
        mx = 600;
    my = 400;
        InputMouseDown(2);
        u->DrawSelected();
        InputMouseUp(2);
        EXPECT_EQ(u->attackenemy == t, c.picked);
        // A picked target gets a blip of 60 and an unpicked one keeps 0.
        EXPECT_EQ(t->blip, c.picked ? 60 : 0);
    }
}

TEST_F(Orders, MinimapSendsWithoutTargetAndStaysOnTheMap)
{
    TUnitRef u = unit(1, home, 300, 300);
    u->selected = 1;
    // An enemy stands at (5490, 1830). A minimap click at (90, 410) must still give no target,
    // only an attack-move.
    TUnitRef t = unit(1, away, 90 * 200 * 0.3f + 90, 30 * 200 * 0.3f + 30);
    attackmode = 1;
    mx = 90;
    my = 410;
    InputMouseDown(2);
    u->DrawSelected();
    EXPECT_EQ(u->attackenemy, nullptr);
    EXPECT_EQ(u->CanAttack, 1) << "attack-move in attack mode";
    mx = 100;
    my = 480; // maps to 6100, 6100: past the map's edge
    // The mapped point lies past the map, so the destination is held inside mapw by maph tiles.
    u->DrawSelected();
    EXPECT_LT(u->tx, mapw * 30.0f);
    EXPECT_LT(u->ty, maph * 30.0f);
}

TEST_F(Orders, DeadOrAlliedTargetEndsTheAttack)
{
    for (int how = 0; how < 2; how++) {
        TUnitRef u = unit(1, home, 300, 300);
        TUnitRef t = unit(1, away, 330, 300);
        tcommand::ccommand("attack", 0, 0, t)->orderunit(*u);
        ASSERT_EQ(u->attackenemy, t);
        u->timer6 = Milliseconds(); // between searches: only the end-of-frame check sees it
        // In case 0 the target dies. In case 1 it takes home's name and so becomes an ally.
        if (how == 0)
            t->life = 0;
        else
            t->player = home->Name;
        frame({u});
        EXPECT_EQ(u->attackenemy, nullptr) << how;
        EXPECT_EQ(u->CanAttack, 0) << how;
        // Both units are destroyed so the second pass starts from an empty field.
        u->Destroy();
        t->Destroy();
    }
}

TEST_F(Orders, RecallWithXOnlyAfterIdling)
{
    TUnitRef u = unit(1, home, 300, 300);
    u->selected = 1;
    // Key 88 is held throughout. At timer3 299 the unit stays deployed, and at 301 it is recalled.
    InputKeyDown(88);
    u->timer3 = 299;
    frame({u});
    EXPECT_EQ(u->deployed, 1);
    u->timer3 = 301;
    frame({u});
    EXPECT_EQ(u->deployed, 0);
    // A recall takes the unit out of its cell list and frees tile (10, 10).
    EXPECT_EQ(u->cellx, -1) << "out of its cell";
    TList *l = cellat(300, 300);
    EXPECT_TRUE(std::find(l->begin(), l->end(), u) == l->end());
    EXPECT_EQ(tileat(10, 10), nullptr);
}

// The per-frame step: walking past enemies on a plain move, the laser firing
// on the way, stunned units standing, the intrusion alert.
#include "units/unitsfixture.h"

using Update = UnitsTest;

TEST_F(Update, PlainMoveWalksPastEnemiesButTheLaserFiresOnTheWay)
{
    // Type 1 is the gun and type 5 the laser; the same move order runs for each.
    for (int type : {1, 5}) {
        SCOPED_TRACE(type);
        TUnitRef u = unit(type, home, 300, 300);
        // The foe stands 80 px below the path with a huge life, so any shot shows in its life
        // without killing it.
        TUnitRef foe = unit(3, away, 300, 380);
        foe->life = 1e6f;
        tcommand::ccommand("move", 900, 300, nullptr)->orderunit(*u);
        for (int i = 0; i < 30; i++)
            frame({u});
        EXPECT_GT(u->x, 330) << "kept walking";
        if (type == 5)
            EXPECT_LT(foe->life, 1e6f) << "the laser shoots while walking";
        else
            EXPECT_FLOAT_EQ(foe->life, 1e6f) << "the gun holds its fire";
        // Removing both keeps the second pass free of the first pass's units.
        u->Destroy();
        foe->Destroy();
    }
}

TEST_F(Update, AttackMoveStopsToFireAndAnIdleUnitStillFights)
{
    TUnitRef u = unit(1, home, 300, 300);
    TUnitRef foe = unit(3, away, 300, 380);
    foe->life = 1e6f;
    tcommand::ccommand("attackmove", 900, 300, nullptr)->orderunit(*u);
    for (int i = 0; i < 60; i++)
        frame({u});
    EXPECT_LT(u->x, 330) << "stopped to engage";
    EXPECT_LT(foe->life, 1e6f);
    // No order is given here, so idle has no path and still attacks the foe 50 px off.
    TUnitRef idle = unit(1, home, 600, 600);
    TUnitRef foe2 = unit(3, away, 650, 600);
    foe2->life = 1e6f;
    for (int i = 0; i < 60; i++)
        frame({idle});
    EXPECT_LT(foe2->life, 1e6f) << "a unit without a path attacks what it finds";
}

TEST_F(Update, FullyStunnedUnitTurnsButDoesNotMove)
{
    TUnitRef u = unit(3, home, 300, 300);
    tcommand::ccommand("move", 300, 900, nullptr)->orderunit(*u);
    float a = u->angleback;
    for (int i = 0; i < 10; i++) {
        // Stun is set to 1 before each frame so every frame runs fully stunned.
        u->stun = 1;
        frame({u});
    }
    EXPECT_FLOAT_EQ(u->x, 300);
    EXPECT_FLOAT_EQ(u->y, 300);
    EXPECT_NE(u->angleback, a) << "still turns";
}

TEST_F(Update, IntrusionAlertsTheTerritorysSide)
{
    // A second record with away's name shares its side and should get the alert too.
    TPlayerRef ally = TPlayer::CPlayer(0, 0, 1, 1, 2, 3, 1, 0, nullptr);
    ally->Name = away->Name;
    TUnitRef u = unit(1, home, 615, 615);
    // 615 lies in cell 20 of 30-pixel cells, so marking [20][20] puts the unit in away's
    // territory.
    tilemark[20][20] = away->place;
    frame({u});
    EXPECT_EQ(away->atk, 1);
    EXPECT_EQ(away->xa, 615);
    EXPECT_EQ(ally->atk, 1) << "every player of that side";
    EXPECT_EQ(home->atk, 0);
    // No alert in one's own territory nor from a kamikaze.
    away->atk = ally->atk = 0;
    TUnitRef k = unit(2, home, 615, 645);
    tilemark[20][21] = away->place;
    frame({k});
    EXPECT_EQ(away->atk, 0);
    // Away's own unit in away's cell raises nothing either.
    TUnitRef w = unit(1, away, 645, 615);
    tilemark[21][20] = away->place;
    frame({w});
    EXPECT_EQ(away->atk, 0);
}

// One beam a frame, whatever the order and whether the laser walks: the
// victim loses the kind's 0.44 per frame exactly once.
TEST_F(Update, TheLaserHitsOnceAFrame)
{
    struct Case {
        const char *order;
        int walking;
    } cases[] = {{"move", 0}, {"move", 1}, {"attackmove", 0}, {"attackmove", 1}};
    const int frames = 20;
    float y = 300;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << (c.walking ? " walking" : " standing"));
        TUnitRef l = unit(5, home, 300, y);
        TUnitRef b = building("tower", away, 300, y + 120);
        // The walking case orders the laser to x 600; the standing case orders it to its own
        // point.
        tcommand::ccommand(c.order, c.walking ? 600 : 300, int(y), nullptr)->orderunit(*l);
        for (int i = 0; i < frames; i++)
            frame({l});
        // Twenty frames at 0.44 per beam make 8.8 damage, counting each frame once.
        EXPECT_NEAR(1000 - b->life, frames * 0.44f, 1e-3);
        if (c.walking && std::string(c.order) == "move") {
            EXPECT_GT(l->x, 310) << "walked while firing";
        }
        // Moving each case 400 px down keeps earlier pairs out of range.
        y += 400;
    }
}

// Target search: nearest with ties, the weakest for difficulty 3, units
// before buildings, range, and kiting.
#include "units/unitsfixture.h"

using Targeting = UnitsTest;

TEST_F(Targeting, EqualTruncatedDistanceTakesTheLaterCandidate)
{
    TUnitRef u = unit(1, home, 300, 300);
    // Same square of cells, both 50 px when truncated; the second in the list wins.
    TUnitRef a = unit(1, away, 350.2f, 300);
    // The distances are 50.2 and 50.7, both 50 after truncation, so the tie falls to b, made after
    // a.
    TUnitRef b = unit(1, away, 300, 350.7f);
    EXPECT_EQ(u->checkenemy(CHECK_CLOSEST), 1);
    EXPECT_EQ(u->enemy, b);
    // A strictly nearer one beats both.
    TUnitRef c = unit(1, away, 340, 300);
    // Clearing timer6 lets the next call run a full search instead of waiting out the 250 ms.
    u->timer6 = 0;
    u->checkenemy(CHECK_CLOSEST);
    EXPECT_EQ(u->enemy, c);
    (void)a;
}

TEST_F(Targeting, SearchesOnlyEvery250ms)
{
    TUnitRef u = unit(1, home, 300, 300);
    // The first call searches, finds nothing and starts the 250 ms wait, so a unit made right
    // after is not seen yet.
    EXPECT_EQ(u->checkenemy(CHECK_CLOSEST), 0);
    TUnitRef a = unit(1, away, 350, 300);
    EXPECT_EQ(u->checkenemy(CHECK_CLOSEST), 0) << "no full search yet";
    // Sixteen frames pass the 250 ms wait before the next full search.
    for (int i = 0; i < 16; i++)
        ShowFrame(-1);
    EXPECT_EQ(u->checkenemy(CHECK_CLOSEST), 1);
    a->life = 0;
    EXPECT_EQ(u->checkenemy(CHECK_CLOSEST), 0) << "a dead target ends it at once";
}

TEST_F(Targeting, UnitsBeforeBuildingsAndNeverDepositsOrWaitingUnits)
{
    TUnitRef u = unit(1, home, 300, 300);
    TUnitRef bld = building("tower", away, 320, 300);
    TUnitRef waiting = unit(1, away, 330, 300);
    // A unit with deployed 0 is waiting and is skipped, as is the mine at 310, the nearest of all.
    waiting->deployed = 0;
    TUnitRef dep = building("mine", away, 310, 300);
    dep->isbuilding = 0;
    dep->ismine = 1;
    dep->deployed = 1;
    EXPECT_EQ(u->checkenemy(CHECK_CLOSEST), 1);
    EXPECT_EQ(u->enemy, bld);
    // At 100 px this unit still wins over the tower 20 px away.
    TUnitRef far = unit(1, away, 400, 300);
    u->timer6 = 0;
    u->checkenemy(CHECK_CLOSEST);
    EXPECT_EQ(u->enemy, far) << "any unit in range before a building";
}

TEST_F(Targeting, DifficultyThreeTakesTheWeakestButItsKamikazesTheNearest)
{
    // With away at difficulty 3, its gun picks weak, 90 px off with life 20, over near at 40 px;
    // its kamikaze keeps the nearest.
    away->dif = 3;
    TUnitRef near = unit(3, home, 340, 300);
    TUnitRef weak = unit(1, home, 390, 300);
    weak->life = 20;
    TUnitRef gun = unit(1, away, 300, 300);
    TUnitRef kami = unit(2, away, 300, 300);
    frame({gun, kami});
    EXPECT_EQ(gun->enemy, weak);
    EXPECT_EQ(kami->enemy, near);
}

TEST_F(Targeting, BeyondRangeTheAttackerWalks)
{
    TUnitRef u = unit(1, home, 300, 300);
    TUnitRef t = unit(3, away, 600, 300);
    // The tank stands 300 px off; after 20 frames the gun has only closed in.
    tcommand::ccommand("attack", 0, 0, t)->orderunit(*u);
    float life = t->life;
    for (int i = 0; i < 20; i++)
        frame({u});
    EXPECT_EQ(u->attackenemy, t);
    EXPECT_GT(u->x, 310) << "walked toward it";
    EXPECT_FLOAT_EQ(t->life, life) << "no shot beyond range";
}

TEST_F(Targeting, ComputerSniperKitesTheLocalUsersHolds)
{
    // Side 0 gives the sniper to the computer and the gun to the local user, which makes the
    // sniper back off; side 1 swaps them and the sniper holds.
    for (int side = 0; side < 2; side++) {
        TPlayerRef owner = side == 0 ? away : home;
        TPlayerRef other = side == 0 ? home : away;
        TUnitRef sn = unit(4, owner, 300, 300);
        TUnitRef gun = unit(1, other, 415, 300); // 115 px: inside the gun's range + 10
        sn->enemy = gun;
        sn->anglefront = 90; // not facing it: no shot this call
        sn->timer = Milliseconds();
        sn->CanAttack = 1;
        sn->Attack();
        if (side == 0) {
            EXPECT_EQ(sn->CanAttack, 0) << "backs off";
            EXPECT_LT(sn->tx, 300 - 30) << "60 px straight away";
        } else {
            EXPECT_EQ(sn->CanAttack, 1) << "holds";
            EXPECT_FLOAT_EQ(sn->tx, 300);
        }
        // Both are destroyed so the second pass starts without them.
        sn->Destroy();
        gun->Destroy();
    }
}

TEST_F(Targeting, KitingPointStaysOnTheMap)
{
    // 60 pixels back from (40, 40) would be off the map
    TUnitRef sn = unit(4, away, 40, 40);
    // The gun is 70 px off on each axis, so 60 px straight back is about 42 px per axis, ending
    // near (−2.4, −2.4) before the point is kept on the map.
    TUnitRef gun = unit(1, home, 110, 110);
    sn->enemy = gun;
    sn->anglefront = 90;
    sn->timer = Milliseconds();
    sn->CanAttack = 1;
    sn->Attack();
    EXPECT_EQ(sn->CanAttack, 0) << "backs off instead of stopping to fire";
    // away from the gun, into the corner, and no further than the map
    EXPECT_LT(sn->tx, 40);
    EXPECT_LT(sn->ty, 40);
    EXPECT_GE(sn->tx, 0);
    EXPECT_GE(sn->ty, 0);
}

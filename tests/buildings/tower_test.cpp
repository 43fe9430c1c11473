/*
 * Tests towers on the local machine: lifetime counted from the build request, a single shot that
 * hurts every enemy on its line within range, and damage factors for collectors and lasers. Also
 * covered are turning before firing, damage fixed when the tower is made, kill points, and
 * choosing and selecting with the mouse. Most tests build a tower with the fixture's helpers,
 * advance the headless clock 2000 ms so no reload window blocks the first shot, then call Attack
 * directly.
 */
#include "bldfixture.h"

#include "buildings/tower.h"

using Towers = BuildTest;

TEST_F(Towers, LifetimeCountsFromTheFactoryCall)
{
    me->energy = 100;
    pointat(10, 10);
    ASSERT_EQ(buildrequest(BK_TOWER), 1);
    TUnitRef t = newest();
    // Several seconds following the pointer count toward the 30 s.
    frames(10);
    // 25000 ms pass while the tower still hangs on the pointer, and they already count toward its
    // 30 s lifetime.
    HeadlessAdvanceClock(25000);
    InputMouseDown(1);
    frames(1);
    InputReset();
    ASSERT_EQ(t->stance, BS_CONSTRUCTING);
    frames(20);
    ASSERT_EQ(t->stance, BS_ACTIVE);
    ASSERT_GT(t->life, 0);
    // timer3 is the start the lifetime is measured from, compared below against Milliseconds.
    int born = int(t->timer3);
    while (t->life > 0 && Milliseconds() - born < 40000)
        frames(1);
    EXPECT_EQ(t->life, -1);
    EXPECT_LE(Milliseconds() - born, 30000 + 2 * 17) << "the frame after 30 s, then the clock step";
    EXPECT_GT(Milliseconds() - born, 30000);
    EXPECT_EQ(tileat(10, 10), nullptr);
}

// A tower of the computer player facing east at (615, 615).
static TUnitRef easttower(const TPlayerRef &p)
{
    return ctower(615, 615, p, 0, 0, 0, p->Name);
}

TEST_F(Towers, OneShotHitsEveryEnemyOnTheLine)
{
    TUnitRef t = built(easttower(cpu));
    auto a = dummy(715, 620, "team 1");
    auto b = dummy(790, 600, "team 1");
    auto off = dummy(715, 680, "team 1");    // beside the line
    auto friendly = dummy(665, 615, "team 2"); // same side
    auto far = dummy(830, 615, "team 1");    // past the range
    t->enemy = a;
    HeadlessAdvanceClock(2000);
    t->Attack();
    // a and b both lie on the line within range and lose 15; the dummies beside the line, on the
    // same side or past the range keep 100.
    EXPECT_FLOAT_EQ(a->life, 85);
    EXPECT_FLOAT_EQ(b->life, 85);
    EXPECT_FLOAT_EQ(off->life, 100);
    EXPECT_FLOAT_EQ(friendly->life, 100);
    EXPECT_FLOAT_EQ(far->life, 100);
    // Reloading: no second shot within the second.
    HeadlessAdvanceClock(900);
    t->Attack();
    EXPECT_FLOAT_EQ(a->life, 85);
    // 900 + 200 = 1100 ms after the first shot is past the one-second reload, so a second 15
    // lands: 85 to 70.
    HeadlessAdvanceClock(200);
    t->Attack();
    EXPECT_FLOAT_EQ(a->life, 70);
}

TEST_F(Towers, CollectorsTakeAFifthAndLasersDouble)
{
    TUnitRef t = built(easttower(cpu));
    auto col = dummy(715, 615, "team 1");
    col->unittype = "scollector";
    col->isbuilding = 1;
    col->deployed = 0;
    auto las = dummy(760, 615, "team 1");
    las->unittype = "laser";
    t->enemy = col;
    HeadlessAdvanceClock(2000);
    t->Attack();
    // An undeployed collector building takes a fifth of 15, which is 3 (100 to 97); the laser
    // further along the line takes double, 30 (100 to 70).
    EXPECT_FLOAT_EQ(col->life, 97);
    EXPECT_FLOAT_EQ(las->life, 70);
}

TEST_F(Towers, TurnsBeforeItFires)
{
    TUnitRef t = built(easttower(cpu));
    auto north = dummy(615, 515, "team 1"); // 90 degrees away
    t->enemy = north;
    HeadlessAdvanceClock(2000);
    t->Attack();
    // The tower turns 5 degrees per Attack toward a target 90 degrees away. The first call only
    // turns, and during the next 15 calls it gets within 10 degrees and fires once.
    EXPECT_FLOAT_EQ(t->anglefront, 5);
    EXPECT_FLOAT_EQ(north->life, 100);
    for (int i = 0; i < 15; i++)
        t->Attack();
    EXPECT_FLOAT_EQ(north->life, 85) << "fires once within 10 degrees";
}

TEST_F(Towers, DamageFixedAtCreation)
{
    cpu->OvDmg = 1.5f;
    TUnitRef t = built(easttower(cpu));
    cpu->OvDmg = 2;
    auto a = dummy(715, 615, "team 1");
    t->enemy = a;
    HeadlessAdvanceClock(2000);
    t->Attack();
    // The 1.5 in force at creation gives 15 * 1.5 = 22.5; raising OvDmg to 2 afterwards changes
    // nothing.
    EXPECT_FLOAT_EQ(a->life, 100 - 22.5f);
}

TEST_F(Towers, KillPointsOnlyForTheLocalUsersTowersAndTheVictimsWorth)
{
    TUnitRef mine = built(ctower(615, 615, me, 0, 0, 0, me->Name));
    TUnitRef theirs = built(ctower(615, 915, cpu, 0, 0, 0, cpu->Name));
    auto target = dummy(715, 615, "team 2", 200);
    auto victim = dummy(760, 615, "team 2", 10);
    victim->maxlife = 77;
    mine->enemy = target;
    HeadlessAdvanceClock(2000);
    mine->Attack();
    // The shot kills only the victim, whose life 10 is below 15, and the user gains its maxlife,
    // 77. The target with life 200 survives.
    EXPECT_EQ(me->uppoints, 77);
    auto other = dummy(715, 915, "team 1", 10);
    theirs->enemy = other;
    // The computer's tower kills its target, yet neither player's points change.
    theirs->Attack();
    EXPECT_LE(other->life, 0);
    EXPECT_EQ(me->uppoints, 77);
    EXPECT_EQ(cpu->uppoints, 0);
}

TEST_F(Towers, RightClickChoosesAnEnemyNotAFriendOrMine)
{
    TUnitRef t = built(ctower(615, 615, me, 0, 0, 0, me->Name));
    frames(1);
    t->selected = 1;
    auto foe = dummy(705, 615, "team 2");
    // foe is put on tile (23, 20), the tile clicked second. The mine at (615, 705) lies under tile
    // (20, 23), since 705 / 30 = 23.5.
    settile(23, 20, foe);
    auto m = tmine::cmine(615, 705);
    pointat(20, 23);
    InputMouseDown(2);
    frames(1);
    EXPECT_EQ(t->attackenemy, nullptr) << "a mine is no target";
    pointat(23, 20);
    InputMouseDown(2);
    frames(1);
    InputReset();
    EXPECT_EQ(t->attackenemy, foe);
    // Choosing an enemy sets its blip to 60.
    EXPECT_EQ(foe->blip, 60);
    (void)m;
}

TEST_F(Towers, BoxSelectsOnlyTheLocalUsersTowers)
{
    TUnitRef mine = built(ctower(615, 615, me, 0, 0, 0, me->Name));
    TUnitRef theirs = built(ctower(645, 615, cpu, 0, 0, 0, cpu->Name));
    // The box from 500 to 700 covers both towers at x 615 and 645, yet only the user's is
    // selected; shrinking it to 0 to 10 deselects that one.
    dragging = 1;
    selleft = 500;
    seltop = 500;
    selright = 700;
    selbottom = 700;
    frames(1);
    EXPECT_EQ(mine->selected, 1);
    EXPECT_EQ(theirs->selected, 0);
    selleft = 0;
    selright = 10;
    frames(1);
    EXPECT_EQ(mine->selected, 0);
}

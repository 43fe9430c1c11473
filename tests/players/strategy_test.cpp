// The computer strategy: re-planning against the enemy's buildings,
// collectors matching its economy, defence and attack.
#include "cpufixture.h"

#include "players/strategy.h"
#include "units/fball.h"

using Strategy = CpuTest;

// Runs a re-plan now: the throttle is at most 3000 ms.
static void replan(TPlayer &p)
{
    HeadlessAdvanceClock(3001);
    p.UpdateStrat();
}

// A barracks of the enemy that is a user (no collector steps then).
TEST_F(Strategy, NormalAnswersTanksAndMachineGunsWithLasers)
{
    cpu->tarpl = me;
    barracks(me, 1);
    barracks(me, 1);
    barracks(me, 3);
    cpu->notow = 3; // as many barracks as the enemy: no collector steps
    replan(*cpu);
    EXPECT_EQ(codes(*cpu), "LC LU LC LU LC LU");
    EXPECT_EQ(me->n, 1);
}

TEST_F(Strategy, AgainstAComputerTenCollectorStepsComeFirst)
{
    barracks(foe, 1);
    foe->ChStrat = 1;
    replan(*cpu);
    EXPECT_EQ(codes(*cpu), "CC CC CC CC CC CC CC CC CC CC LC LU");
}

TEST_F(Strategy, ComputerWaitsWhileTheEnemyKeepsItsPlan)
{
    foe->ChStrat = 0;
    replan(*cpu);
    EXPECT_EQ(cpu->noq, 0);
    foe->ChStrat = 1;
    cpu->UpdateStrat();
    EXPECT_EQ(cpu->noq, 10);
}

// The throttle draws 2-3 s on every test, so re-plans come soon after 2 s,
// never before.
class ReplanSeeds : public SeededCpuTest {};

TEST_P(ReplanSeeds, ReplansEveryTwoToThreeSeconds)
{
    foe->ChStrat = 1;
    int last = Milliseconds(), plans = 0, shortest = 1 << 30, longest = 0;
    for (int t = 0; t < 61000 && plans < 20; t++) {
        HeadlessAdvanceClock(1);
        int was = foe->n;
        cpu->UpdateStrat();
        if (foe->n == was)
            continue;
        int gap = Milliseconds() - last;
        last = Milliseconds();
        if (plans++ > 0) { // the first counts from the match start
            shortest = std::min(shortest, gap);
            longest = std::max(longest, gap);
        }
    }
    ASSERT_EQ(plans, 20);
    EXPECT_GE(shortest, 2002) << "more than 2 s and the least draw of 1 ms";
    EXPECT_LE(longest, 3001);
    EXPECT_GT(longest - shortest, 10) << "the wait is drawn anew";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplanSeeds, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// Machine guns are answered with lasers, or by a Hard computer sometimes
// (one draw in eight) with a generator; always with one when it has more
// than four barracks and at most three generators.
class MachineGunAnswer : public DifSeedCpuTest {};

TEST_P(MachineGunAnswer, LasersOrAGenerator)
{
    const int hard = GetParam().dif == 3;
    cpu->tarpl = me;
    barracks(me, 1);
    cpu->notow = 1;
    int generator = 0, lasers = 0;
    for (int i = 0; i < 64; i++) {
        replan(*cpu);
        std::string plan = codes(*cpu);
        generator += plan == "CG";
        lasers += plan == "LC LU";
    }
    EXPECT_EQ(generator + lasers, 64);
    if (hard) {
        EXPECT_GT(generator, 0);
        EXPECT_GT(lasers, generator);
    } else {
        EXPECT_EQ(generator, 0);
    }
    cpu->notow = 5;
    me->notow = 5; // as many as the enemy: no collector steps
    for (int i = 0; i < 8; i++) {
        replan(*cpu);
        EXPECT_EQ(codes(*cpu), hard ? "CG" : "LC LU") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, MachineGunAnswer,
                         ::testing::ValuesIn(difseeds({1, 2, 3}, {1, 2, 3})), difseedname);

TEST_F(Strategy, GeneratorsCountHalfAKamikazeBarracks)
{
    cpu->tarpl = me;
    small(me, "generator", 2, 2);
    replan(*cpu);
    EXPECT_EQ(codes(*cpu), "");
    small(me, "generator", 5, 2);
    replan(*cpu);
    EXPECT_EQ(codes(*cpu), "TC");
}

TEST_F(Strategy, HardMirrorsThreeSpeedUpgrades)
{
    cpu->dif = 3;
    cpu->tarpl = me;
    for (int i = 0; i < 3; i++)
        small(me, "upg", 2 + 3 * i, 2, 1);
    replan(*cpu);
    EXPECT_EQ(codes(*cpu), "SU CG MC");
}

TEST_F(Strategy, MirrorCountsStandingUpgradeBuildingsOnly)
{
    cpu->dif = 3;
    cpu->tarpl = me;
    TUnitRef dead = small(me, "upg", 2, 2, 1);
    small(me, "upg", 5, 2, 1);
    dead->life = 0;
    dead->Update();
    ASSERT_LT(dead->life, 0);
    ASSERT_EQ(me->buildings[1], dead);
    replan(*cpu);
    EXPECT_EQ(codes(*cpu), "SU");
}

TEST_F(Strategy, ForeignBarracksKindOutsideOneToFiveIsNotCounted)
{
    cpu->dif = 3; // a kind of 6 would read as a speed upgrade
    cpu->tarpl = me;
    auto b = barracks(me, 1);
    cpu->notow = 1;
    for (int bad : {0, 6, 11, -1, 1000000}) {
        b->utype = bad;
        replan(*cpu);
        EXPECT_EQ(codes(*cpu), "") << bad;
    }
}

TEST_F(Strategy, CollectorPlanOnlyForComputers)
{
    me->tarpl = cpu;
    for (int i = 0; i < 200; i++)
        me->ckcol();
    EXPECT_EQ(me->noq, 0);
    EXPECT_EQ(me->q[0], nullptr);
    // A computer's collector collapsing reaches the computer's plan.
    auto m = tmine::cmine(2 * 30 + 15, 2 * 30 + 15);
    TUnitRef s = small(cpu, "scollector", 2, 2);
    s->istaken = 1;
    m->cargo = 0;
    s->Update();
    EXPECT_EQ(cpu->nocolec, 0);
    EXPECT_EQ(cpu->noq, 10) << "the enemy is a computer: ten collector steps";
}

TEST_F(Strategy, CollectorStepsMatchAUsersEconomy)
{
    cpu->tarpl = me;
    for (int i = 0; i < 4; i++)
        small(me, "scollector", 2 + 2 * i, 2);
    barracks(me, 1);
    TUnitRef own = small(cpu, "scollector", 2, 8);
    own->istaken = 1;
    cpu->ckcol();
    EXPECT_EQ(codes(*cpu), "CC CC CC") << "4 collectors - (1 - 0) barracks";
    EXPECT_EQ(own->istaken, 0);
}

// ---- defence

// The defence draws its wait and where its tower goes.
class DefenceSeeds : public SeededCpuTest {};

// The tower comes first (100 energy); a strike (25) follows only from what
// is left.
TEST_P(DefenceSeeds, ATowerNearTheAlarmThenAStrikeFromWhatIsLeft)
{
    small(cpu, "generator", 2, 2);
    ASSERT_EQ(cpu->nbofgen, 1);
    auto count = [](const std::string &tag) {
        int n = 0;
        tableeach(buildings, nobuildings, [&](TUnit &b) { n += b.unittype == tag; });
        return n;
    };
    auto balls = [] {
        int n = 0;
        tableeach(fballs, nofballs, [&](tfball &) { n++; });
        return n;
    };
    const struct { float energy, left; int strikes; } cases[] = {{120, 20, 0}, {130, 5, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.energy);
        int towers = count("tower"), before = balls();
        cpu->energy = c.energy;
        cpu->atk = 1;
        cpu->xa = 9 * 30 + 15;
        cpu->ya = 12 * 30 + 15;
        HeadlessAdvanceClock(1001);
        cpu->defend();
        EXPECT_FLOAT_EQ(cpu->energy, c.left);
        EXPECT_EQ(balls() - before, c.strikes);
        EXPECT_EQ(cpu->atk, 0);
        EXPECT_EQ(count("tower"), towers + 1);
    }
    tableeach(buildings, nobuildings, [](TUnit &b) {
        if (b.unittype != "tower")
            return;
        // up to two tiles off the alarm; on an empty field the search
        // takes the tile up and left of its seed
        EXPECT_LE(std::abs(int(b.x) / 30 - 8), 2);
        EXPECT_LE(std::abs(int(b.y) / 30 - 11), 2);
    });
}

// Each test draws its wait anew, so the answer comes soon after half a
// second, never before it.
TEST_P(DefenceSeeds, AnswersTheAlarmAfterHalfASecond)
{
    int soonest = 1 << 30, latest = 0;
    for (int alarm = 0; alarm < 30; alarm++) {
        cpu->atk = 1;
        int start = cpu->tim = Milliseconds();
        for (int t = 0; t <= 1001 && cpu->atk; t++) {
            cpu->defend();
            HeadlessAdvanceClock(1);
        }
        ASSERT_EQ(cpu->atk, 0) << "answered within a second";
        int took = Milliseconds() - 1 - start;
        soonest = std::min(soonest, took);
        latest = std::max(latest, took);
    }
    EXPECT_GT(soonest, 500);
    EXPECT_LE(latest, 1000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DefenceSeeds, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST_F(Strategy, DefenceSendsEveryUnitToTheAlarm)
{
    auto b = barracks(cpu, 1, 3);
    cpu->atk = 1;
    cpu->xa = 450;
    cpu->ya = 90;
    HeadlessAdvanceClock(1001);
    cpu->defend();
    for (int i = 1; i <= 3; i++) {
        ASSERT_NE(b->Units[i], nullptr);
        EXPECT_EQ(b->Units[i]->deployed, 1) << i;
    }
}

TEST_F(Strategy, WeakerWithAnAlarmDefendsButNeverAttacks)
{
    auto b = barracks(cpu, 1, 2);
    barracks(foe, 1);
    barracks(foe, 1);
    cpu->atk = 1;
    cpu->xa = cpu->ya = 100;
    HeadlessAdvanceClock(3000);
    cpu->SendUnits();
    EXPECT_EQ(b->Units[1]->deployed, 0) << "field weaker and alarmed: no attack";
    EXPECT_EQ(cpu->firstattack, -1);
    cpu->defend();
    EXPECT_EQ(b->Units[1]->deployed, 1);
    EXPECT_EQ(int(b->Units[1]->tx) / 30, 3);
}

// ---- attack

TEST_F(Strategy, AttackGoesToTheNearestEnemyBuilding)
{
    auto b = barracks(cpu, 1, 2);
    TUnitRef far = small(foe, "generator", 18, 18);
    TUnitRef nearer = small(foe, "generator", 14, 10);
    HeadlessAdvanceClock(2001);
    cpu->SendUnits();
    ASSERT_EQ(b->Units[1]->deployed, 1);
    EXPECT_EQ(int(b->Units[1]->tx), int(nearer->x));
    EXPECT_EQ(int(b->Units[2]->ty), int(nearer->y));
    EXPECT_GE(cpu->firstattack, 0);
    EXPECT_EQ(cpu->firstattack, Milliseconds() - matchstart);
    (void)far;
}

TEST_F(Strategy, WeakerHardWaitsForFullBarracks)
{
    cpu->dif = 3;
    auto b = barracks(cpu, 1, 2);
    small(foe, "scollector", 16, 16); // a Hard computer as weak as this aims at collectors
    barracks(foe, 1);
    barracks(foe, 1);
    HeadlessAdvanceClock(2001);
    cpu->SendUnits();
    EXPECT_EQ(b->Units[1]->deployed, 0) << "a slot is empty";
    b->Units[3] = cunit(1, 0, 0, cpu->Name, 1, 1, 1);
    b->nou = 3;
    HeadlessAdvanceClock(2001);
    cpu->SendUnits();
    EXPECT_EQ(b->Units[1]->deployed, 1);
}

TEST_F(Strategy, DeadBarracksNeitherWaitsNorSends)
{
    cpu->dif = 3;
    auto b = barracks(cpu, 1, 3);
    auto dead = barracks(cpu, 1, 0);
    small(foe, "scollector", 16, 16);
    barracks(foe, 1);
    barracks(foe, 1);
    barracks(foe, 1);
    dead->life = 0;
    dead->Update();
    ASSERT_LT(dead->life, 0);
    HeadlessAdvanceClock(2001);
    cpu->SendUnits();
    EXPECT_EQ(b->Units[1]->deployed, 1) << "the dead barracks' empty slots hold nothing back";
    EXPECT_FALSE(usablebarracks(dead));
}

TEST_F(Strategy, MeasuresUseWholeHalves)
{
    TPlayer p;
    p.uptow = 3;
    p.nbofgen = 3;
    p.noupg = 2;
    p.totu = 5;
    EXPECT_EQ(fieldstrength(p), 4);
    EXPECT_EQ(economystrength(p), 10);
    EXPECT_EQ(armystrength(p), 9);
    EXPECT_EQ(supportstrength(p), 5);
}

// ---- against a user

// A user's computer opponent re-plans every 2-3 s, each time making its
// steps anew: the difficulty's wait before a new building must still end.
class WaitAgainstUser : public DifSeedCpuTest {};

TEST_P(WaitAgainstUser, NewBuildingOnceTheWaitHasPassed)
{
    const int wait = std::max(0, (3 - GetParam().dif) * 5000);
    cpu->tarpl = me;
    barracks(me, 1); // answered with lasers (or a generator)
    cpu->Money = 1000;
    int planned = -1, placed = -1, replans = 0;
    for (int f = 0; f < 2000 && placed < 0; f++) {
        int was = me->n;
        cpu->UpdateQueue();
        cpu->UpdateStrat();
        replans += me->n != was;
        if (planned < 0 && cpu->noq > 0)
            planned = Milliseconds();
        if (cpu->notow + cpu->nobuild > 0)
            placed = Milliseconds();
        HeadlessAdvanceClock(17);
    }
    ASSERT_GE(planned, 0) << "a plan against the user's barracks";
    ASSERT_GE(placed, 0) << "nothing built in " << replans << " re-plans";
    EXPECT_GT(placed - planned, wait);
    EXPECT_LE(placed - planned, wait + 200) << "a few frames of stages after the wait";
    EXPECT_GE(replans, wait / 3000) << "the plan was made again meanwhile";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, WaitAgainstUser,
                         ::testing::ValuesIn(difseeds({1, 2, 3, 4}, {1, 2, 3})), difseedname);

// The build queue: step codes, stages, timing per difficulty, claims.
#include "cpufixture.h"

using Queue = CpuTest;

// Runs UpdateQueue until the head step reaches `stage` (bounded).
static void until(TPlayer &p, int stage)
{
    // Stops after ten updates, on an empty queue, or once the head's _step equals stage. It never
    // fails by itself, so tests that need the stage assert it right after.
    for (int i = 0; i < 10 && p.noq > 0 && p.q[0]->_step != stage; i++)
        p.UpdateQueue();
}

// Pairs a difficulty with its build-stage delay. The instances below give 10000, 5000 and 0 ms for
// difficulties 1, 2 and 3.
struct TimingCase {
    int dif;
    int wait; // ms after entering the build stage when nothing is placed yet
};

class Timing : public CpuTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    // From the build stage: nothing placed after the wait, a barracks 1 ms later.
    void waitsthenplaces(int before)
    {
        // The tower count must stay at before after exactly wait ms and rise by one a millisecond
        // later, so placing needs strictly more than wait ms. With wait 0, the first update still
        // places nothing.
        HeadlessAdvanceClock(GetParam().wait);
        cpu->UpdateQueue();
        EXPECT_EQ(cpu->notow, before) << "still waiting";
        HeadlessAdvanceClock(1);
        cpu->UpdateQueue();
        EXPECT_EQ(cpu->notow, before + 1);
    }
};

// An empty queue refills with one MC step in ST_LOOK. With no barracks it goes to ST_SAVE and then
// ST_BUILD, and the placement takes all 100 Money.
TEST_P(Timing, EmptyQueueSavesWaitsAndPlaces)
{
    cpu->dif = GetParam().dif;
    cpu->Money = 100;
    cpu->UpdateQueue();
    ASSERT_EQ(codes(*cpu), "MC");
    EXPECT_EQ(cpu->q[0]->_step, ST_LOOK);
    cpu->UpdateQueue();
    EXPECT_EQ(cpu->q[0]->_step, ST_SAVE) << "no barracks: straight to saving";
    cpu->UpdateQueue();
    EXPECT_EQ(cpu->q[0]->_step, ST_BUILD);
    waitsthenplaces(0);
    EXPECT_FLOAT_EQ(cpu->Money, 0);
    // The next building waits the whole delay again.
    cpu->Money = 100;
    until(*cpu, ST_BUILD);
    // until can run out of its ten updates, so the stage is checked before timing the second wait.
    ASSERT_EQ(cpu->q[0]->_step, ST_BUILD);
    waitsthenplaces(1);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Timing,
                         ::testing::Values(TimingCase{1, 10000}, TimingCase{2, 5000},
                                           TimingCase{3, 0}));

// KC retools a kind 1 barracks to kind 2 for 30 Money. At 29 the step stays queued in ST_RETOOL
// over two updates. At 30 it retools, claims the barracks and spends 30 -> 0.
TEST_F(Queue, KamikazeRetoolWaitsFor30Money)
{
    auto b = barracks(cpu, 1);
    cpu->Money = 29;
    TQueue::cqueue("KC", *cpu, 0);
    until(*cpu, ST_RETOOL);
    ASSERT_EQ(cpu->q[0]->_step, ST_RETOOL);
    cpu->UpdateQueue();
    cpu->UpdateQueue();
    EXPECT_EQ(b->utype, 1);
    EXPECT_EQ(cpu->noq, 1);
    cpu->Money = 30;
    cpu->UpdateQueue();
    EXPECT_EQ(b->utype, 2);
    EXPECT_EQ(b->utypes[2], 1);
    EXPECT_EQ(b->istaken, 1);
    EXPECT_FLOAT_EQ(cpu->Money, 0);
    EXPECT_EQ(codes(*cpu), "MC") << "finished, dropped and the queue refilled";
}

// At difficulty 3 the wait is 0, so the barracks goes down 1 ms into ST_BUILD. Money goes 200 ->
// 100 for the building, then 100 -> 0 for retooling it to kind 3.
TEST_F(Queue, TanksFromNothingPlaceThenRetoolTheNewBarracks)
{
    cpu->dif = 3;
    cpu->Money = 200;
    TQueue::cqueue("TC", *cpu, 0);
    until(*cpu, ST_BUILD);
    HeadlessAdvanceClock(1);
    cpu->UpdateQueue();
    ASSERT_EQ(cpu->notow, 1);
    // towers counts from 1, so the first placed barracks sits at index 1.
    TUnitRef b = cpu->towers[1];
    EXPECT_FLOAT_EQ(cpu->Money, 100);
    EXPECT_EQ(b->istaken, 1) << "the placement claims it";
    EXPECT_EQ(cpu->q[0]->_step, ST_RETOOL);
    cpu->UpdateQueue();
    EXPECT_EQ(b->utype, 3) << "the step retools the barracks it placed";
    EXPECT_FLOAT_EQ(cpu->Money, 0);
    EXPECT_EQ(codes(*cpu), "MC");
}

// With dif 4 and massu 3, each code but CC becomes TC, the code the tank test retools to kind 3.
// The first step's timer starts at -5000.
TEST_F(Queue, SingleKindComputerTurnsEveryStepButCollectors)
{
    cpu->dif = 4;
    cpu->massu = 3;
    for (const char *c : {"LC", "SU", "CG", "CC", "MC", "DU"})
        TQueue::cqueue(c, *cpu, 0);
    EXPECT_EQ(codes(*cpu), "TC TC TC CC TC TC");
    EXPECT_EQ(cpu->q[0]->timer, -5000);
}

class KindDraw : public SeededCpuTest {};

// A massu outside 1..5 is replaced by a drawn kind that is stored back in massu. The following DU
// step gets the same unitstep without a new draw.
TEST_P(KindDraw, SingleKindOutsideOneToFiveIsDrawnOnce)
{
    cpu->dif = 4;
    for (int bad : {0, 6, -3, 99}) {
        cpu->massu = bad;
        auto s = TQueue::cqueue("SU", *cpu, 1);
        ASSERT_NE(s, nullptr);
        int kind = cpu->massu;
        ASSERT_GE(kind, 1) << bad;
        ASSERT_LE(kind, 5) << bad;
        EXPECT_EQ(s->_Type, unitstep(kind));
        EXPECT_EQ(TQueue::cqueue("DU", *cpu, 1)->_Type, unitstep(kind)) << "kept for later steps";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KindDraw, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// 150 steps fit. The 151st empties the queue and stands alone at q[0].
TEST_F(Queue, The151stStepStartsTheQueueAgain)
{
    for (int i = 1; i <= 150; i++)
        TQueue::cqueue("MC", *cpu, 0);
    EXPECT_EQ(cpu->noq, 150);
    TQueue::cqueue("SU", *cpu, 0);
    EXPECT_EQ(codes(*cpu), "SU");
    EXPECT_EQ(cpu->q[1], nullptr);
}

// ckcol puts the collector steps in front and shifts the SU steps back. noq is capped at QUEUEMAX,
// and every slot from QUEUEMAX up to PLAYERQUEUE stays null, so the shifted tail is cut off.
TEST_F(Queue, CollectorStepsInFrontNeverPassTheStorage)
{
    // A user enemy with 120 collectors asks for 100 steps on top of 150.
    cpu->tarpl = me;
    me->IsComp = 0;
    for (int i = 1; i <= 120; i++) {
        auto s = std::make_shared<TUnit>();
        s->unittype = "scollector";
        s->life = 600;
        me->addbuilding(s);
    }
    for (int i = 1; i <= 150; i++)
        TQueue::cqueue("SU", *cpu, 0);
    cpu->ckcol();
    EXPECT_EQ(cpu->noq, QUEUEMAX);
    EXPECT_EQ(cpu->q[0]->_Type, "CC");
    EXPECT_EQ(cpu->q[99]->_Type, "CC");
    EXPECT_EQ(cpu->q[100]->_Type, "SU");
    for (int i = QUEUEMAX; i < PLAYERQUEUE; i++)
        EXPECT_EQ(cpu->q[i], nullptr) << i;
}

// With Money 0, the first step claims the kind 1 barracks and finishes at no cost. The second then
// finds it taken and saves for a new one.
TEST_F(Queue, TwoMachineGunStepsShareOneIdleBarracks)
{
    auto b = barracks(cpu, 1);
    cpu->Money = 0;
    TQueue::cqueue("MC", *cpu, 0);
    TQueue::cqueue("MC", *cpu, 0);
    cpu->UpdateQueue();
    EXPECT_EQ(b->istaken, 1);
    EXPECT_EQ(cpu->noq, 1);
    cpu->UpdateQueue();
    EXPECT_EQ(cpu->q[0]->_step, ST_SAVE) << "none idle: saves for a new one";
}

// ClearQueue sets istaken back to 0 on every claimed building, generators included. The weak_ptr
// shows that no reference to a dropped step survives.
TEST_F(Queue, ClearQueueDropsStepsAndFreesClaims)
{
    auto b = barracks(cpu, 1);
    TUnitRef g = small(cpu, "generator", 2, 2);
    b->istaken = 1;
    g->istaken = 1;
    TQueue::cqueue("MC", *cpu, 0);
    std::weak_ptr<TQueue> step = cpu->q[0];
    cpu->ClearQueue();
    EXPECT_EQ(cpu->noq, 0);
    EXPECT_EQ(b->istaken, 0);
    EXPECT_EQ(g->istaken, 0);
    EXPECT_TRUE(step.expired()) << "nothing keeps a dropped step";
}

// Clearing the players slot, the foe's tarpl and the fixture's pointer must destroy the player, so
// the step holds no strong reference to it.
TEST_F(Queue, StepDoesNotKeepItsOwnerAlive)
{
    auto s = TQueue::cqueue("MC", *cpu, 1);
    std::weak_ptr<TPlayer> owner = cpu;
    players[cpu->place] = nullptr;
    foe->tarpl = nullptr;
    cpu = nullptr;
    EXPECT_TRUE(owner.expired());
    s->update();
    EXPECT_EQ(s->finished, 1) << "an orphan step is dropped";
}

// A destroyed building stays listed with life at or below zero, yet it is never taken as idle. The
// MC step saves instead.
TEST_F(Queue, DeadBuildingsAreNeverIdle)
{
    auto b = barracks(cpu, 1);
    b->life = 0;
    b->Update(); // destroyed: stays listed with life -21
    ASSERT_LE(b->life, 0);
    ASSERT_EQ(cpu->towers[1], b);
    cpu->Money = 0;
    TQueue::cqueue("MC", *cpu, 0);
    cpu->UpdateQueue();
    EXPECT_EQ(b->istaken, 0);
    EXPECT_EQ(cpu->q[0]->_step, ST_SAVE);

    // A dead upgrade building hosting speed is not switched to damage for free.
    TUnitRef u = small(cpu, "upg", 3, 3);
    u->utypes[5] = 1;
    u->life = 0;
    u->Update();
    // Kept to show the DU step grants no damage bonus from the dead building. That step ends in
    // ST_IDLE.
    float dmg = cpu->OvDmg;
    cpu->ClearQueue();
    TQueue::cqueue("DU", *cpu, 0);
    cpu->UpdateQueue();
    EXPECT_EQ(u->utype, 1);
    EXPECT_FLOAT_EQ(cpu->OvDmg, dmg);
    EXPECT_EQ(cpu->q[0]->_step, ST_IDLE);
}

// A fresh upg building starts with OvSpeed 1.15. LIU retools it to kind 4 for 20 Money, which
// drops speed to 1 and raises OvLife to 1.25.
TEST_F(Queue, UpgradeStepSwitchesAnIdleBuilding)
{
    TUnitRef u = small(cpu, "upg", 3, 3);
    ASSERT_FLOAT_EQ(cpu->OvSpeed, 1.15f);
    cpu->Money = 20;
    TQueue::cqueue("LIU", *cpu, 0);
    until(*cpu, ST_RETOOL);
    cpu->UpdateQueue();
    EXPECT_EQ(u->utype, 4);
    EXPECT_FLOAT_EQ(cpu->OvSpeed, 1);
    EXPECT_FLOAT_EQ(cpu->OvLife, 1.25f);
    EXPECT_FLOAT_EQ(cpu->Money, 0);
    EXPECT_EQ(u->istaken, 1);
}

// fillmap leaves no room, so the first placement fails with nothing spent. After clearmap, a new
// search waits a full 1000 ms after the failed one, then places and spends 100.
TEST_F(Queue, FailingPlacementRetriesOncePerSecond)
{
    cpu->dif = 3;
    cpu->Money = 100;
    fillmap();
    TQueue::cqueue("MC", *cpu, 0);
    until(*cpu, ST_BUILD);
    HeadlessAdvanceClock(1);
    cpu->UpdateQueue();
    ASSERT_EQ(cpu->notow, 0);
    clearmap();
    HeadlessAdvanceClock(999);
    cpu->UpdateQueue();
    EXPECT_EQ(cpu->notow, 0) << "no new search within the second";
    HeadlessAdvanceClock(1);
    cpu->UpdateQueue();
    EXPECT_EQ(cpu->notow, 1);
    EXPECT_FLOAT_EQ(cpu->Money, 0);
}

// With no mine, the collector step is dropped and spends nothing (Money stays 50). The empty queue
// then refills with one MC.
TEST_F(Queue, CollectorStepFinishesAlsoWithoutAMine)
{
    cpu->dif = 3;
    cpu->Money = 50;
    TQueue::cqueue("CC", *cpu, 0);
    until(*cpu, ST_BUILD);
    HeadlessAdvanceClock(1);
    cpu->UpdateQueue();
    EXPECT_EQ(cpu->noq, 1) << "dropped, and the empty queue refilled";
    EXPECT_EQ(codes(*cpu), "MC");
    EXPECT_FLOAT_EQ(cpu->Money, 50);
}

TEST_F(Queue, HardRefill)
{
    cpu->dif = 3;
    // With few barracks a Hard computer asks for machine guns.
    cpu->UpdateQueue();
    EXPECT_EQ(codes(*cpu), "MC");
    cpu->ClearQueue();
    // More barracks than the enemy and few collectors: a collector.
    for (int i = 0; i < 5; i++)
        cpu->addtower(std::make_shared<TUnit>());
    cpu->UpdateQueue();
    EXPECT_EQ(codes(*cpu), "CC");
    cpu->ClearQueue();
    // Otherwise upgrades, damage first, or machine guns on a 1-in-21 draw.
    foe->notow = 9;
    int du = 0, mc = 0;
    for (int i = 0; i < 200; i++) {
        cpu->UpdateQueue();
        du += codes(*cpu) == "DU";
        mc += codes(*cpu) == "MC";
        cpu->ClearQueue();
    }
    // Every refill is one of the two kinds, DU outnumbers MC, and MC still appears over 200 draws.
    EXPECT_EQ(du + mc, 200);
    EXPECT_GT(du, mc);
    EXPECT_GT(mc, 0);
}

// Weapons: reload under stun, the sniper's bonus on lasers, the laser's stun
// ceiling, the blast on buildings, and kill credit.
#include "units/combat.h"
#include "units/unitsfixture.h"

#include <algorithm>
#include <vector>

using Weapons = UnitsTest;

// The stun is set to 0.5 again before every frame, so every frame runs under the same stun. A shot
// is recorded whenever gun->timer changes, and the new timer value is taken as the time of that
// shot. Each gap between two shots must be over 800 ms and at most 850 ms plus one frame.
TEST_F(Weapons, StunnedMachineGunFiresEvery800To850ms)
{
    TUnitRef gun = unit(1, home, 300, 300);
    TUnitRef target = unit(3, away, 380, 300);
    // Near-endless life keeps the target alive and in range for all 600 frames, so the gun never
    // stops firing for want of a victim.
    target->life = 1e9f;
    std::vector<int> shots;
    int last = gun->timer;
    for (int i = 0; i < 600; i++) {
        gun->stun = 0.5f;
        frame({gun});
        if (gun->timer != last)
            shots.push_back(gun->timer);
        last = gun->timer;
    }
    // Six shots give at least five gaps to check, so a single odd interval cannot pass unnoticed.
    ASSERT_GE(shots.size(), 6u);
    for (size_t i = 1; i < shots.size(); i++) {
        int gap = shots[i] - shots[i - 1];
        EXPECT_GT(gap, 800) << "shot " << i;
        EXPECT_LE(gap, 850 + 17) << "shot " << i; // one frame of the clock
    }
}

// Each case puts the shooter 60 px from its victim, aims it exactly, and backdates its timer by 5
// s so that one Attack call can fire. The victim starts at 1000 life, so the life it loses is the
// damage of one shot, such as 25 for the sniper on a laser against 10 on a machine gun.
TEST_F(Weapons, DamagePerShotByKindAndVictim)
{
    struct Case {
        int shooter, victim;
        float lost;
    } cases[] = {
        {4, 5, 25}, // sniper on a laser: 2.5 times
        {4, 1, 10},
        {1, 5, 10},
        {3, 1, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.shooter << " on " << c.victim);
        TUnitRef s = unit(c.shooter, home, 300, 300);
        TUnitRef v = unit(c.victim, away, 360, 300);
        v->life = 1000;
        s->anglefront = angleto(s->x, s->y, v->x, v->y);
        s->enemy = v;
        s->timer = Milliseconds() - 5000;
        s->Attack();
        EXPECT_FLOAT_EQ(1000 - v->life, c.lost);
        // Both units are destroyed so the next case starts with only its own pair.
        s->Destroy();
        v->Destroy();
    }
}

// With the away player's LaserStun on, the laser fires at the victim every frame for 200 frames.
// Its stun must never pass 0.9, within float slack, yet must reach at least 0.8, so a beam that
// never stuns fails too.
TEST_F(Weapons, LaserStunNeverPassesPointNine)
{
    away->LaserStun = 1;
    TUnitRef laser = unit(5, away, 300, 300);
    TUnitRef v = unit(1, home, 400, 300);
    v->life = 1e9f;
    float most = 0;
    for (int i = 0; i < 200; i++) {
        unitframe(*laser);
        most = std::max(most, v->stun);
        EXPECT_LE(v->stun, 0.9f + 1e-5f) << "frame " << i;
        // The victim's own frame runs between beams, so any change it makes to its stun is part of
        // what the ceiling is checked against.
        frame({v});
    }
    EXPECT_GE(most, 0.8f) << "the beam stuns at all";
}

// The kamikaze blows up at (600,600). The away tower 40 px off loses 160, twice the 80 a plain
// unit loses in the next test. The generator 50 px off and the collector 40 px off each lose 80/3.
// The tower 100 px off and the home tower 20 px off keep all 1000 life.
TEST_F(Weapons, BlastHitsTowersTwiceAndGeneratorsAThird)
{
    TUnitRef k = unit(2, home, 600, 600);
    TUnitRef tower = building("tower", away, 640, 600);
    TUnitRef gen = building("generator", away, 600, 650);
    TUnitRef coll = building("scollector", away, 560, 600);
    TUnitRef far = building("tower", away, 600, 700); // 100 px: outside
    TUnitRef own = building("tower", home, 620, 600);
    static_cast<tkamikaze &>(*k).boom();
    EXPECT_FLOAT_EQ(tower->life, 1000 - 160);
    EXPECT_NEAR(gen->life, 1000 - 80.0f / 3, 1e-3);
    EXPECT_NEAR(coll->life, 1000 - 80.0f / 3, 1e-3);
    EXPECT_FLOAT_EQ(far->life, 1000);
    EXPECT_FLOAT_EQ(own->life, 1000);
}

// Once allowed to attack, the kamikaze runs for at most 120 frames, stopping as soon as its life
// is gone. The victim must lose exactly 80, once. The object must carry NETBLAST set to 1 and be
// flagged to close later.
TEST_F(Weapons, KamikazeChargesAndBlowsUpOnce)
{
    TUnitRef k = unit(2, home, 300, 300);
    TUnitRef v = unit(3, away, 360, 300);
    v->life = 1000;
    k->CanAttack = 1;
    for (int i = 0; i < 120 && k->life > 0; i++)
        frame({k, v});
    EXPECT_LE(k->life, 0);
    EXPECT_FLOAT_EQ(v->life, 1000 - 80);
    // its barracks closes the object once the blast has been announced
    EXPECT_EQ(GetInt(k->obj, NETBLAST), 1);
    EXPECT_EQ(k->closelater, 1);
}

TEST_F(Weapons, KillCreditedOnceAndBuildingsFiveTimes)
{
    TUnitRef a = unit(1, home, 300, 300);
    TUnitRef b = unit(1, home, 310, 300);
    TUnitRef v = unit(3, away, 360, 300);
    // Zero life makes the victim already dead when the two guns, both aimed at it, run their
    // frames.
    v->life = 0;
    a->enemy = v;
    b->enemy = v;
    a->timer6 = b->timer6 = Milliseconds(); // no new search for a while
    frame({a, b});
    frame({a, b});
    // Two shooters and two frames still credit the victim's maxlife only once, and its no field
    // becomes 1.
    EXPECT_EQ(home->uppoints, v->maxlife);
    EXPECT_EQ(v->no, 1);

    // A maxlife of 1500 makes the building's credit 5 times 1500 = 7500 on top of the first kill.
    TUnitRef bar = building("baracks", away, 500, 300, 0);
    bar->maxlife = 1500;
    a->enemy = bar;
    a->timer6 = Milliseconds(); // no new search this frame
    frame({a});
    EXPECT_EQ(home->uppoints, v->maxlife + 5 * 1500);
}

/*
 * Tests of income: stations drawing money from mines, generator energy bonus, capacity and refill,
 * generator strikes that launch fire balls, reuse of fire-ball entries, and the strike key.
 * station puts a fresh mine and a station on the same tile and registers the station with the
 * player. The fixture's frames runs local buildings, mines, replicas and fire balls, then moves
 * the clock.
 */
#include "bldfixture.h"

#include "buildings/collector.h"
#include "buildings/generator.h"
#include "units/fball.h"
#include "world/matchfixture.h"

using Economy = BuildTest;

// A station of the computer player on a fresh mine at tile (i, j).
static TUnitRef station(const TPlayerRef &p, int i, int j, TUnitRef *minep = nullptr)
{
    // The mine is created first so the station finds it on its tile when placed.
    auto m = tmine::cmine(30 * i + 15, 30 * j + 15);
    if (minep)
        *minep = m;
    TUnitRef s = cscollector(30 * i + 15, 30 * j + 15, p, 0, 0, 0, p->Name);
    p->addbuilding(s);
    return s;
}

TEST_F(Economy, StationEarnsFromItsMineUntilTheCollapse)
{
    TUnitRef m;
    TUnitRef s = built(station(cpu, 10, 10, &m));
    ASSERT_EQ(static_cast<tscollector &>(*s).mine, m);
    EXPECT_EQ(m->isocupied, 1);
    EXPECT_EQ(tileat(10, 10), s);
    EXPECT_EQ(cpu->nocolec, 1);
    float money = cpu->Money;
    float cargo = m->cargo;
    frames(100);
    // Each frame moves COLLECTRATE from the mine's cargo into the owner's money.
    EXPECT_NEAR(cpu->Money - money, 100 * COLLECTRATE, 1e-3);
    EXPECT_NEAR(cargo - m->cargo, 100 * COLLECTRATE, 1e-3);

    // Three frames of money left: it earns them, then collapses the frame after.
    m->cargo = 3 * COLLECTRATE - 1e-5f;
    frames(3);
    EXPECT_LE(m->cargo, 0);
    EXPECT_GT(s->life, 0);
    frames(1);
    EXPECT_EQ(s->life, -1);
    EXPECT_EQ(cpu->nocolec, 0);
    EXPECT_EQ(tilemark[10][10], 0);
    EXPECT_EQ(tableget(mines, 1), nullptr) << "an exhausted mine leaves the table";
    EXPECT_EQ(tileat(10, 10), nullptr) << "and leaves an empty tile";
}

TEST_F(Economy, DestroyedStationFreesItsMineForTheNext)
{
    TUnitRef m;
    TUnitRef s = built(station(cpu, 10, 10, &m));
    EXPECT_EQ(canplacekind(BK_SCOLLECTOR, 10, 10), 0) << "two stations never share a mine";
    s->life = 0;
    frames(1);
    EXPECT_EQ(m->isocupied, 0);
    // Once the station is gone the mine is unoccupied and back on its tile, so a new station can
    // be placed by click and takes it again.
    EXPECT_EQ(tileat(10, 10), m) << "the mine took its tile back";
    EXPECT_EQ(canplacekind(BK_SCOLLECTOR, 10, 10), 1);
    TUnitRef again = clickbuild(BK_SCOLLECTOR, 10, 10);
    EXPECT_EQ(again->stance, BS_CONSTRUCTING);
    EXPECT_EQ(m->isocupied, 1);
}

TEST_F(Economy, StationOnSomethingElseTakesNoMine)
{
    TUnitRef other = built(cgenerator(315, 315, cpu, 0, 0, 0, cpu->Name));
    // The station goes onto a generator's tile. It finds no mine, leaves the generator's isocupied
    // at 0, and collapses on its first active frame.
    TUnitRef s = cscollector(315, 315, cpu, 0, 0, 0, cpu->Name);
    cpu->addbuilding(s);
    placenow(s);
    EXPECT_EQ(static_cast<tscollector &>(*s).mine, nullptr) << "a generator is no mine";
    EXPECT_EQ(other->isocupied, 0);
    built(s);
    frames(1);
    EXPECT_EQ(s->life, -1) << "nothing to draw from: it collapses";
    EXPECT_EQ(cpu->nocolec, 0);
}

TEST_F(Economy, OnlyTheOwnersMachineCreditsMoney)
{
    // The replica of a station on a copy of the same mine depletes it here
    // but pays nobody.
    auto mm = tmine::cmine(615, 615);
    // The replica is built from a network object. It carries the kind, the position, an active
    // stance in field 7, and in field 30 the owner id of a player created with its own object.
    auto o = CreateObject(host);
    SetString(o, netkind, "scollector");
    SetInt(o, netx, 615);
    SetInt(o, nety, 615);
    SetInt(o, 7, BS_ACTIVE);
    SetInt(o, 10, 600);
    auto far = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 0, 1, CreateObject(host));
    far->id = "far";
    far->Money = 50;
    SetString(o, 30, "far");
    TUnitRef r = crscollector(o);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(mm->isocupied, 1);
    EXPECT_EQ(far->nocolec, 1);
    float money = me->Money;
    frames(10);
    EXPECT_FLOAT_EQ(me->Money, money);
    EXPECT_FLOAT_EQ(far->Money, 50);
    // A fresh mine holds 100, so 10 frames take 10 × COLLECTRATE from it even though nobody is
    // paid.
    EXPECT_NEAR(100 - mm->cargo, 10 * COLLECTRATE, 1e-4);
    CloseObject(o);
    // Closing the object makes the replica collapse on the next frame, which undoes its mine claim
    // and the owner's station count.
    frames(1);
    EXPECT_EQ(far->nocolec, 0) << "its collapse lowers the count it raised";
    EXPECT_EQ(mm->isocupied, 0);
}

TEST_F(Economy, GeneratorBonusCapacityAndRefill)
{
    TUnitRef g = built(cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name));
    // From these numbers GENREFILL is 0.02 per generator per frame: 75 + 100 × 0.02 = 77.
    EXPECT_FLOAT_EQ(cpu->energy, 75);
    EXPECT_EQ(cpu->maxenergy, 100);
    EXPECT_EQ(cpu->nbofgen, 1);
    frames(100);
    EXPECT_NEAR(cpu->energy, 77, 1e-3);
    cpu->energy = 99.99f;
    frames(3);
    // 99.99 + 0.02 = 100.01. After that the energy is at capacity and the other two frames add
    // nothing.
    EXPECT_NEAR(cpu->energy, 100.01f, 1e-3) << "one step may pass the capacity; then it stops";

    TUnitRef h = built(cgenerator(915, 915, cpu, 0, 0, 0, cpu->Name));
    EXPECT_EQ(cpu->maxenergy, 200);
    // The second generator adds its 75 on top of 100.01 and raises capacity to 200.
    EXPECT_NEAR(cpu->energy, 175.01f, 1e-3) << "the bonus ignores the capacity";
    cpu->energy = 0;
    frames(10);
    EXPECT_NEAR(cpu->energy, 10 * 2 * GENREFILL, 1e-4);
    g->life = 0;
    frames(1);
    EXPECT_EQ(cpu->maxenergy, 100);
    EXPECT_EQ(cpu->nbofgen, 1);
    // Ten frames with two generators give 20 × GENREFILL. In the 11th frame g dies and only one
    // generator's worth is added, for 21 × GENREFILL.
    EXPECT_NEAR(cpu->energy, 11 * 2 * GENREFILL - GENREFILL, 1e-3);
}

TEST_F(Economy, StrikeFromTheNearestListedGenerator)
{
    TUnitRef a = built(cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name));
    TUnitRef b = built(cgenerator(1815, 615, cpu, 0, 0, 0, cpu->Name));
    cpu->addbuilding(a);
    cpu->addbuilding(b);
    cpu->energy = 30;
    // Generator b at x 1815 is nearer to (1700, 700) than a at 615, so the ball starts at b. The
    // strike costs 25, taking 30 down to 5.
    generatorstrike(1700, 700, cpu.get());
    ASSERT_EQ(nofballs, 1);
    EXPECT_EQ(fballs[1]->x, 1815);
    EXPECT_EQ(fballs[1]->y, 615);
    EXPECT_EQ(fballs[1]->r, 10);
    EXPECT_FLOAT_EQ(cpu->energy, 5);

    // A count without a listed generator launches nothing and costs nothing.
    me->nbofgen = 2;
    me->energy = 100;
    generatorstrike(100, 100, me.get());
    EXPECT_EQ(nofballs, 1);
    EXPECT_FLOAT_EQ(me->energy, 100);
}

TEST_F(Economy, FireBallFliesAndBurstsOnEverySide)
{
    auto own = dummy(900, 600, "team 2");
    auto foe = dummy(960, 640, "team 1");
    auto farther = dummy(900, 680, "team 1");
    TUnitRef g = built(cgenerator(615, 615, cpu, 0, 0, 0, cpu->Name));
    // The flight is 930 − 615 = 315 pixels. Own (about 34 away) and foe (about 39 away) each lose
    // 35, farther (about 72 away) is untouched, and so is the distant generator.
    auto f = tfball::cfball(615, 615, 930, 615, 1, 2, 3);
    int n = 0;
    while (!f->burst && n < 100) {
        frames(1);
        n++;
    }
    EXPECT_EQ(n, 10) << "315 pixels at 30 a frame, snapping within 30";
    EXPECT_FLOAT_EQ(own->life, 65);
    EXPECT_FLOAT_EQ(foe->life, 65);
    EXPECT_FLOAT_EQ(farther->life, 100);
    EXPECT_FLOAT_EQ(g->life, 600);
    EXPECT_EQ(GetInt(f->i, NETBURST), 1);
    EXPECT_EQ(GetInt(f->i, 0), 930) << "the burst point goes out with the flag";
    EXPECT_EQ(tableget(fballs, f->place), f) << "its object closes a frame later";
    frames(1);
    EXPECT_EQ(tableget(fballs, f->place), nullptr);
    EXPECT_TRUE(ObjectState(f->i) == OBJ_CLOSED || ObjectState(f->i) == OBJ_DISCARDED);
    EXPECT_FLOAT_EQ(own->life, 65) << "one burst";
}

TEST_F(Economy, FreedFireBallEntriesAreUsedAgain)
{
    // Entries 1 to MAXFBALLS − 1 are filled, so there is no room and cfball returns null. Freeing
    // entry 5 lets the next ball take it.
    for (int i = 1; i < MAXFBALLS; i++)
        fballs[i] = std::make_shared<tfball>();
    nofballs = MAXFBALLS - 1;
    EXPECT_EQ(tfball::cfball(0, 0, 10, 10, 1, 1, 1), nullptr);
    fballs[5] = nullptr;
    auto f = tfball::cfball(0, 0, 10, 10, 1, 1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->place, 5);
}

using StrikeKey = MatchTest;

TEST_F(StrikeKey, OneStrikePerPress)
{
    // MatchTest provides a generator for the local player. Ctrl held with the left button fires a
    // strike toward the pointer.
    auto g = cgenerator(3015, 3015, localplayer, 0, 0, 0, "");
    placenow(g);
    localplayer->addbuilding(g);
    localplayer->energy = 200;
    InputKeyDown(VK_LCONTROL);
    InputMouseDown(1);
    // A press held over three frames fires once and costs 25 (200 → 175). A new press after a
    // release fires again.
    frames(3);
    EXPECT_EQ(nofballs, 1);
    EXPECT_FLOAT_EQ(localplayer->energy, 175) << "one strike";
    InputMouseUp(1);
    InputMouseDown(1);
    frames(1);
    EXPECT_EQ(nofballs, 2);
}

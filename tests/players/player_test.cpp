/*
 * Tests TPlayer records against the shared world: places in the global player table, the score
 * roll, elimination and enemy choice, building lists, upgrade caps, and network replication. Each
 * remote record is built on a net object; slot 2 holds its id or the lobby's marker and slot 25
 * its heartbeat, while a local record publishes the same slots from UPDATE or setnetdata. The
 * periodic checks in UPDATE fire only after 3000 ms of clock time, so the tests advance the
 * headless clock by 3001 ms before each UPDATE that must run them. Notices are read back from the
 * afises table, indices 1..noafises.
 */
#include "world/worldfixture.h"

#include "frontend/afis.h"
#include "platform/headless/headless.h"
#include "platform/net_helpers.h"
#include "players/player.h"
#include "players/strategy.h"
#include "players/upgrade.h"

using Player = WorldTest;

// A record made with no object passed; CreationTakesTheNextPlaceWithItsDefaults shows it still
// gets one (obj is not null).
static TPlayerRef local(int x = 0, int y = 0)
{
    return TPlayer::CPlayer(x, y, 0, 10, 20, 30, 0, 0, nullptr);
}

// Another machine's record: its object with slot 2 (the id, or the lobby's
// marker) and the heartbeat of slot 25 (0: not in the match yet).
static TPlayerRef remote(const char *id, float beat, TNetObjectRef &o)
{
    o = CreateObject(host);
    SetString(o, 2, id);
    SetFloat(o, 25, beat);
    return TPlayer::CPlayer(0, 0, 0, 1, 2, 3, 1, 1, o);
}

// A bare unit carrying only a kind and a life; it is never placed on the map and serves only as a
// list entry.
static TUnitRef building(const char *kind, float life)
{
    auto b = std::make_shared<TUnit>();
    b->unittype = kind;
    b->life = life;
    return b;
}

// Counts exact matches only, so a notice posted twice shows up as 2.
static int countafis(const std::string &text)
{
    int n = 0;
    for (int i = 1; i <= noafises; i++)
        n += afises[i] && afises[i]->tip == text;
    return n;
}

// Places start at 1, so the fourth record created takes place 4 and fills players[4].
TEST_F(Player, CreationTakesTheNextPlaceWithItsDefaults)
{
    local();
    local();
    local();
    auto p = local(90, 120);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->place, 4);
    EXPECT_EQ(noplayers, 4);
    EXPECT_EQ(players[4], p);
    EXPECT_FLOAT_EQ(p->Money, 230);
    EXPECT_EQ(p->MitraRange, 110);
    EXPECT_FLOAT_EQ(p->OvSpeed, 1);
    EXPECT_FLOAT_EQ(p->lo, -1);
    EXPECT_EQ(p->ChStrat, 1);
    EXPECT_EQ(p->StartX, 90);
    EXPECT_EQ(p->ub, 30);
    EXPECT_NE(p->obj, nullptr);
}

// The table yields MAXPLAYERS - 1 records, one for each place from 1 up; the next request returns
// null and leaves noplayers unchanged.
TEST_F(Player, MorePlayersThanTheTableHoldsAreRefused)
{
    for (int i = 1; i < MAXPLAYERS; i++)
        ASSERT_NE(local(), nullptr);
    EXPECT_EQ(local(), nullptr);
    EXPECT_EQ(noplayers, MAXPLAYERS - 1);
}

// Each update moves points a tenth of the remaining gap: 0 to 100, then 100 + 900/10 = 190, then
// 190 + 81 = 271. q shows that a gap under 10 closes in one step, up or down, and that 2^40 is
// handled in 64 bits.
TEST_F(Player, ScoreRollsTowardTheScore)
{
    auto p = local();
    p->uppoints = 1000;
    const int64_t want[] = {100, 190, 271, 343, 408, 467, 520};
    for (int64_t w : want) {
        p->UPDATE();
        EXPECT_EQ(p->points, w);
    }
    for (int i = 0; i < 100; i++)
        p->UPDATE();
    EXPECT_EQ(p->points, 1000);

    auto q = local();
    q->uppoints = 5;
    q->UPDATE();
    EXPECT_EQ(q->points, 5);
    q->uppoints = 2;
    q->UPDATE();
    EXPECT_EQ(q->points, 2);
    // 64-bit all the way: no overflow past 2^31.
    q->uppoints = int64_t(1) << 40;
    q->UPDATE();
    EXPECT_EQ(q->points, 2 + ((int64_t(1) << 40) - 2) / 10);
}

// Three checks with nothing ever built leave the record alive: elimination needs a building that
// was once listed.
TEST_F(Player, NoEliminationBeforeAnythingWasBuilt)
{
    auto p = local();
    for (int i = 0; i < 3; i++) {
        HeadlessAdvanceClock(3001);
        p->UPDATE();
    }
    EXPECT_EQ(p->IsDead, 0);
}

// Timeline: at the check at 3001 ms the building is alive; the 2000 ms step runs no check; the
// check after 1001 more ms finds the building at life 0 and marks the record dead with its money
// intact. The notice is posted and the money set to 0 only at the following check.
TEST_F(Player, LastBuildingLostPostsTheNoticeOnce)
{
    auto p = local();
    p->id = "Zed";
    auto b = building("generator", 100);
    p->addbuilding(b);
    HeadlessAdvanceClock(3001);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 0);
    b->life = 0;
    HeadlessAdvanceClock(2000);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 0) << "checks run only every 3000 ms";
    HeadlessAdvanceClock(1001);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 1);
    EXPECT_FLOAT_EQ(p->Money, 230);
    HeadlessAdvanceClock(3001);
    p->UPDATE();
    EXPECT_EQ(countafis("Zed died!"), 1);
    EXPECT_FLOAT_EQ(p->Money, 0);
}

// Allies are those with the same Name; among the others the nearest living one (300 before 900) is
// chosen, and na counts how many players chose it.
TEST_F(Player, EnemyIsTheNearestLivingNonAlly)
{
    auto a = local(0, 0);
    auto friendp = local(10, 0);
    auto farp = local(900, 0);
    auto nearp = local(300, 0);
    a->Name = friendp->Name = "team 1";
    farp->Name = nearp->Name = "team 2";
    HeadlessAdvanceClock(3001);
    a->UPDATE();
    EXPECT_EQ(a->tarpl, nearp);
    EXPECT_EQ(nearp->na, 1);
    // The enemy dies: the next check moves on to the other one.
    nearp->IsDead = 1;
    HeadlessAdvanceClock(3001);
    a->UPDATE();
    EXPECT_EQ(a->tarpl, farp);
    farp->IsDead = 1;
    HeadlessAdvanceClock(3001);
    a->UPDATE();
    EXPECT_EQ(a->tarpl, nullptr);
}

TEST_F(Player, AlliesNeverChooseEachOther)
{
    auto a = local(0, 0);
    auto b = local(30, 0);
    a->Name = b->Name = "team 1";
    a->IsComp = 1;
    HeadlessAdvanceClock(3001);
    a->UPDATE();
    b->UPDATE();
    EXPECT_EQ(a->tarpl, nullptr);
    EXPECT_EQ(b->tarpl, nullptr);
}

// na is preset to 1 here; three checks after the building at life 0 leave it at -2, one decrement
// per check, so a dead player goes on lowering its enemy's count.
TEST_F(Player, DeadPlayerKeepsLoweringItsEnemysCount)
{
    auto a = local(0, 0);
    auto e = local(100, 0);
    a->Name = "a";
    e->Name = "e";
    a->chooseenemy(e);
    e->na = 1;
    auto b = building("scollector", 0);
    a->addbuilding(b);
    EXPECT_EQ(a->nocolec, 1);
    for (int i = 0; i < 3; i++) {
        HeadlessAdvanceClock(3001);
        a->UPDATE();
    }
    EXPECT_EQ(a->IsDead, 1);
    EXPECT_EQ(e->na, -2);
}

// p is the first record made, place 1. A type-3 barracks adds 2 to uptow for p2 but 1 for p.
TEST_F(Player, BarracksListIsBoundedAndCountsStrength)
{
    auto p = local();
    auto p2 = local();
    auto tank = building("baracks", 50);
    tank->utype = 3;
    p2->addtower(tank);
    EXPECT_EQ(p2->uptow, 2) << "tanks count twice for every player but the local one";
    p->addtower(tank);
    EXPECT_EQ(p->uptow, 1);

    // Slots 1..PLAYERLIST-1 fill up (399 of them); a further add is dropped, not stored over an
    // old slot.
    for (int i = 2; i < PLAYERLIST; i++)
        p->addtower(building("baracks", 10));
    EXPECT_EQ(p->notow, 399);
    auto extra = building("baracks", 10);
    p->addtower(extra);
    for (int i = 0; i < PLAYERLIST; i++)
        EXPECT_NE(p->towers[i], extra);
    EXPECT_EQ(p->notow, 399);
    // A freed slot is reused by the next add.
    p->towers[7] = nullptr;
    p->addtower(extra);
    EXPECT_EQ(p->towers[7], extra);
}

// Speed caps at three steps of 0.15 (1.45) even though spe counts four applies; removing once at
// the cap keeps 1.45, the next removal drops to 1.30. Range and stun stay on while at least one
// apply is left. Life caps at 2.0 after four steps of 0.25.
TEST_F(Player, UpgradeCapsAndRemovalOrder)
{
    auto p = local();
    TUnit speed;
    speed.utype = 1;
    for (int i = 0; i < 4; i++)
        applyupgrade(p.get(), &speed);
    EXPECT_NEAR(p->OvSpeed, 1.45, 1e-4);
    EXPECT_EQ(p->spe, 4);
    removeupgrade(p.get(), &speed);
    EXPECT_NEAR(p->OvSpeed, 1.45, 1e-4);
    EXPECT_EQ(p->spe, 3);
    removeupgrade(p.get(), &speed);
    EXPECT_NEAR(p->OvSpeed, 1.30, 1e-4);
    EXPECT_EQ(p->noupg, 2);

    struct Case { int utype; } on_off[] = {{2}, {3}};
    for (auto c : on_off) {
        TUnit u;
        u.utype = c.utype;
        applyupgrade(p.get(), &u);
        applyupgrade(p.get(), &u);
        removeupgrade(p.get(), &u);
        EXPECT_TRUE(p->MitraRange == 150 || c.utype != 2);
        EXPECT_TRUE(p->LaserStun == 1 || c.utype != 3);
        removeupgrade(p.get(), &u);
    }
    EXPECT_EQ(p->MitraRange, 110);
    EXPECT_EQ(p->LaserStun, 0);

    TUnit life;
    life.utype = 4;
    for (int i = 0; i < 5; i++)
        applyupgrade(p.get(), &life);
    EXPECT_FLOAT_EQ(p->OvLife, 2.0f);
    removeupgrade(p.get(), &life);
    EXPECT_FLOAT_EQ(p->OvLife, 2.0f);
    removeupgrade(p.get(), &life);
    EXPECT_FLOAT_EQ(p->OvLife, 1.75f);
    for (int i = 0; i < 5; i++)
        removeupgrade(p.get(), &life);
    EXPECT_EQ(p->lif, 0);
    EXPECT_FLOAT_EQ(p->OvLife, 1.0f);
    EXPECT_EQ(p->noupg, 0);
    // The counters are clamped at zero, so an unmatched removal leaves noupg and lif at 0.
    removeupgrade(p.get(), &life); // one removal too many
    EXPECT_EQ(p->noupg, 0) << "never below zero";
    EXPECT_EQ(p->lif, 0);
}

// 120 updates of 16 ms come to 1920 ms without a beat and kill nobody. After the beat in slot 25
// changes, death may come only after STALLMS ms without a further change.
TEST_F(Player, RemoteRecordDiesOnlyAfterFiveSecondsUnchanged)
{
    auto o = CreateObject(host);
    SetString(o, 2, "far");
    auto p = TPlayer::CPlayer(0, 0, 0, 1, 2, 3, 1, 1, o);
    // a network stall of two seconds (120 frames) loses nobody
    for (int i = 0; i < 120; i++) {
        p->UPDATE();
        HeadlessAdvanceClock(16);
    }
    EXPECT_EQ(p->IsDead, 0);
    SetFloat(o, 25, 7.0f); // a beat restarts the wait
    for (int i = 0; i < 400 && !p->IsDead; i++) {
        p->UPDATE();
        EXPECT_TRUE(p->IsDead == 0 || i * 16 > STALLMS) << i;
        HeadlessAdvanceClock(16);
    }
    EXPECT_EQ(p->IsDead, 1);
    EXPECT_EQ(p->id, "far");
    EXPECT_EQ(p->ChStrat, 1);
    ASSERT_GE(noafises, 1);
    EXPECT_EQ(afises[noafises]->tip, "far left the match");
}

// With the lobby marker as id and heartbeat 0, the record reads neither the death slot (6) nor the
// start position (10), and inmatch stays 0.
TEST_F(Player, RemoteRecordIgnoresLobbySlotsUntilItsMachineStarts)
{
    // a lobby object: its green (slot 6) and difficulty/spectator slots
    // (10, 11) are no player's death or start position
    TNetObjectRef o;
    auto p = remote("player___", 0, o);
    SetString(o, 8, "Joe");
    SetInt(o, 6, 200);
    SetInt(o, 10, 3);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 0);
    EXPECT_EQ(p->StartX, 0);
    EXPECT_EQ(p->inmatch, 0);
    // its machine starts: the match slots count, the heartbeat with them
    SetString(o, 2, "Joe");
    SetInt(o, 6, 0);
    SetInt(o, 10, 600);
    SetFloat(o, 25, 1);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 0);
    EXPECT_EQ(p->StartX, 600);
    EXPECT_EQ(p->id, "Joe");
    EXPECT_EQ(p->inmatch, 1);
    // the beat wrapping through 0 reads on
    SetFloat(o, 25, 0);
    SetInt(o, 10, 900);
    p->UPDATE();
    EXPECT_EQ(p->StartX, 900);
}

// A user may call itself "player___", the lobby's own marker: once its
// machine beats, its record is read like any other.
TEST_F(Player, RemoteUserNamedLikeTheLobbyMarkerIsRead)
{
    TNetObjectRef o;
    auto p = remote("player___", 1, o);
    SetString(o, 8, "team 3");
    SetInt(o, 10, 600);
    SetInt(o, 11, 450);
    p->UPDATE();
    EXPECT_EQ(p->id, "player___");
    EXPECT_EQ(p->Name, "team 3");
    EXPECT_EQ(p->StartX, 600);
    EXPECT_EQ(p->StartY, 450);
    EXPECT_EQ(p->IsDead, 0);
    SetInt(o, 6, 1);
    SetFloat(o, 25, 2);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 1) << "its death is seen";
}

// Until a teammate's machine publishes its match state, the host's record
// of it shows no team yet: the computer must not take it for an enemy.
TEST_F(Player, ComputerNeverTargetsATeammateNotYetInTheMatch)
{
    auto cpu = local(0, 0);
    cpu->IsComp = 1;
    cpu->Name = cpu->id = "team 1";
    auto foe = local(3000, 0);
    foe->Name = foe->id = "team 2";
    TNetObjectRef o;
    auto mate = remote("player___", 0, o);
    mate->StartX = 90; // nearer than the enemy
    HeadlessAdvanceClock(3001);
    mate->UPDATE();
    cpu->UPDATE();
    EXPECT_EQ(cpu->tarpl, foe);
    EXPECT_EQ(mate->na, 0);
}

// One chosen before its team was known is given up at the next check.
TEST_F(Player, AnEnemyThatTurnsOutAnAllyIsDropped)
{
    auto cpu = local(0, 0);
    cpu->Name = "team 1";
    auto foe = local(3000, 0);
    foe->Name = "team 2";
    auto mate = local(90, 0);
    cpu->chooseenemy(mate);
    mate->Name = "team 1";
    HeadlessAdvanceClock(3001);
    cpu->UPDATE();
    EXPECT_EQ(cpu->tarpl, foe);
    EXPECT_EQ(mate->na, 0);
    EXPECT_EQ(foe->na, 1);
}

// The second UPDATE after the close posts no second notice: "gone left the match" appears once.
TEST_F(Player, RemoteRecordWhoseObjectClosedLeftTheMatch)
{
    TNetObjectRef o;
    auto p = remote("gone", 1, o);
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 0);
    CloseObject(o);
    p->UPDATE();
    p->UPDATE();
    EXPECT_EQ(p->IsDead, 1);
    int said = 0;
    for (int i = 1; i <= noafises; i++)
        said += afises[i] && afises[i]->tip == "gone left the match";
    EXPECT_EQ(said, 1) << "said once";
}

// Two updates publish the slots: money is truncated (123.9 to 123), slot 14 carries the low 32
// bits of uppoints (7), slot 17 the green colour given to local() (20), and the heartbeat counts
// 0, 1, 2.
TEST_F(Player, LocalRecordPublishesItsSlots)
{
    auto p = local(60, 90);
    p->id = "me";
    p->Name = "team 2";
    p->Money = 123.9f;
    p->uppoints = (int64_t(1) << 32) + 7;
    p->UPDATE();
    p->UPDATE();
    EXPECT_EQ(GetString(p->obj, netkind), "player");
    EXPECT_EQ(GetInt(p->obj, 0), 123);
    EXPECT_EQ(GetString(p->obj, 2), "me");
    EXPECT_EQ(GetString(p->obj, 8), "team 2");
    EXPECT_EQ(GetInt(p->obj, 10), 60);
    EXPECT_EQ(GetInt(p->obj, 14), 7);
    EXPECT_EQ(GetInt(p->obj, 17), 20);
    EXPECT_FLOAT_EQ(GetFloat(p->obj, 25), 2.0f);
}

// A computer re-plans (ChStrat 1) until every opponent that chose it since
// its last change has re-planned too (na caught up with n).
TEST_F(Player, ReplanningEndsWhenTheCountsMeet)
{
    // Equal counts end re-planning (ChStrat 0). With na 3 and n 2 re-planning goes on and n stays
    // 2. Both zero counts as met.
    const struct { int na, n, chstrat, nafter; } cases[] = {{2, 2, 0, 0}, {3, 2, 1, 2}, {0, 0, 0, 0}};
    for (auto c : cases) {
        auto p = local();
        p->na = c.na;
        p->n = c.n;
        p->UPDATE();
        EXPECT_EQ(p->ChStrat, c.chstrat) << c.na << " " << c.n;
        EXPECT_EQ(p->n, c.nafter) << c.na << " " << c.n;
    }
}

// The heartbeat must change on every update, also after days of play: past
// 2^24 adding 1 to a float changes nothing.
TEST_F(Player, HeartbeatAlwaysChanges)
{
    // Each update adds 1 to the beat; HEARTBEATWRAP - 1 wraps to 0, and 16777216 (2^24, where
    // adding 1 to a float gives the same float) also goes to 0.
    const struct { float from, to; } cases[] = {
        {0, 1}, {HEARTBEATWRAP - 2, HEARTBEATWRAP - 1}, {HEARTBEATWRAP - 1, 0}, {16777216.0f, 0}};
    for (auto c : cases) {
        auto p = local();
        SetFloat(p->obj, 25, c.from);
        p->UPDATE();
        EXPECT_FLOAT_EQ(GetFloat(p->obj, 25), c.to) << c.from;
    }
}

// What one machine's record publishes, another machine's copy of it reads:
// two hosts in this process over loopback.
TEST_F(Player, RemoteUnitCountStaysInRangeAndWeighsWithoutOverflow)
{
    TNetObjectRef o;
    auto p = remote("far", 1, o);
    p->nbofgen = 3; // its generators' replicas count here
    p->noupg = 2;
    // Slot 13 is written with INT_MIN, -1 and INT_MAX; totu must land in 0..PLAYERLIST * UNITSLOTS
    // every time, and the strength sums must stay positive with these figures.
    for (int v : {INT_MIN, -1, INT_MAX}) {
        SetInt(o, 13, v);
        p->UPDATE();
        EXPECT_GE(p->totu, 0) << v;
        EXPECT_LE(p->totu, int(PLAYERLIST) * int(UNITSLOTS)) << v;
    }
    EXPECT_GT(economystrength(*p), 0);
    EXPECT_GT(armystrength(*p), 0);
}

TEST_F(Player, RemoteRecordReadsWhatTheOwnerWrote)
{
    // A second host joins the first on loopback at a free port, so an object published by host
    // appears as a replica on other.
    auto other = CreateHost();
    int port = FreePort();
    ASSERT_EQ(ListenHostAt(host, "127.0.0.1", port), 1);
    ASSERT_EQ(JoinHost(host, other, port), 1);
    auto p = local(60, 90);
    p->id = "owner";
    p->Name = "team 2";
    p->Money = 123.9f;
    p->IsDead = 1;
    p->totu = 12;
    p->ur = 300; // out of range: the reader keeps colours in 0..255
    p->ug = 20;
    p->ub = -5;
    p->uppoints = (int64_t(5) << 32) + 0xFFFFFFF0; // low 32 bits: -16 when signed
    // setnetdata on a local record writes its slots; on the copy below, marked IsRemote, the same
    // call reads them back.
    p->setnetdata();
    TNetObjectRef seen;
    // Syncs both hosts until other holds an object with id "owner" and death slot 6 set, that is,
    // the published state and not an earlier one.
    SyncUntil({host, other}, [&] {
        for (auto &o : HostObjects(other, HOSTOBJ_ALL))
            if (GetString(o, 2) == "owner" && GetInt(o, 6) == 1)
                seen = o;
        return seen != nullptr;
    });
    ASSERT_NE(seen, nullptr);
    TPlayer copy;
    copy.IsRemote = 1;
    copy.obj = seen;
    copy.setnetdata();
    // The reader clamps colours into 0..255 (300 to 255, -5 to 0) and reads uppoints from its low
    // 32 bits as signed: 0xFFFFFFF0 gives -16, and the high word 5 is lost.
    const struct { const char *field; int64_t got, want; } ints[] = {
        {"Money", int64_t(copy.Money), 123},
        {"IsDead", copy.IsDead, 1},
        {"StartX", copy.StartX, 60},
        {"StartY", copy.StartY, 90},
        {"totu", copy.totu, 12},
        {"uppoints", copy.uppoints, -16},
        {"ur", copy.ur, 255},
        {"ug", copy.ug, 20},
        {"ub", copy.ub, 0},
    };
    for (auto f : ints)
        EXPECT_EQ(f.got, f.want) << f.field;
    EXPECT_FLOAT_EQ(copy.Money, 123);
    EXPECT_EQ(copy.id, "owner");
    EXPECT_EQ(copy.Name, "team 2");
    CloseHost(other);
}

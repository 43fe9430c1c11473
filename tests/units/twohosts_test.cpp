// Two machines in one process: units made on a second host ("far side")
// reach this one as replicas over loopback; their shots, beams and blasts
// land here once, and hostile slot values hit and crash nothing.
#include "units/combat.h"
#include "units/unitsfixture.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "buildings/barracks.h"
#include "net/dispatch.h"
#include "platform/net_helpers.h"
#include "units/fball.h"
#include "world/matchhooks.h"

// Joins this host to a second one over loopback; remote() makes units on the second host, and
// arrive() syncs both until their replicas show up here in runits.
class TwoHosts : public UnitsTest {
protected:
    THostRef other;
    TPlayerRef far; // the far side's record on this machine

    void SetUp() override
    {
        UnitsTest::SetUp();
        other = CreateHost();
        int port = FreePort();
        // This host listens on a free loopback port and the second joins it; a failure aborts
        // setup.
        ASSERT_EQ(ListenHostAt(host, "127.0.0.1", port), 1);
        ASSERT_EQ(JoinHost(host, other, port), 1);
        // The far side's colours 10, 20, 30 match those remote() gives its units, and its place
        // becomes their compowned.
        far = TPlayer::CPlayer(0, 0, 0, 10, 20, 30, 0, 1, nullptr);
        far->id = "far";
        far->Name = "farside";
    }
    void TearDown() override
    {
        // other is nullptr when a test already closed it.
        if (other)
            CloseHost(other);
        other = nullptr;
        UnitsTest::TearDown();
    }
    // A unit of the far side, made on the other host.
    TUnitRef remote(int type, float x, float y, int deployed = 1)
    {
        THostRef mine = host;
        // Swapping the global host makes cunit create the unit's object on the second host; the
        // local host is restored right after.
        host = other;
        TUnitRef u = cunit(type, 0, 0, far->Name, 10, 20, 30);
        host = mine;
        u->compowned = far->place;
        u->x = x;
        u->y = y;
        u->deployed = deployed;
        u->SetNetData();
        return u;
    }
    // Syncs both machines until `done` holds on this one.
    bool arrive(const std::function<bool()> &done)
    {
        // Returns false if the sync gives up before done holds; each round dispatches what
        // arrived.
        return SyncUntil({other}, [&] {
            dispatch();
            return done();
        });
    }
    int replicas()
    {
        int n = 0;
        tableeach(runits, norunits, [&](TUnit &) { n++; });
        return n;
    }
    void drawreplicas(int frames)
    {
        for (int i = 0; i < frames; i++) {
            // Drawing a replica is where its received state takes effect here, so hits and blasts
            // land only during these frames.
            tableeach(runits, norunits, [](TUnit &u) { u.Draw(); });
            ShowFrame(-1);
        }
    }
    TUnitRef replicaof(const TUnitRef &u)
    {
        TUnitRef found;
        tableeach(runits, norunits, [&](TUnit &r) {
            // Slots 28 and 27 carry the source's rt and rp, so a replica is matched to its source
            // by that pair.
            if (GetInt(r.obj, 28) == u->rt && GetInt(r.obj, 27) == u->rp)
                found = r.shared_from_this();
        });
        return found;
    }
    // A laser of the far side firing at (x, y), where this machine's victim
    // named by (rt, rp) stands.
    TUnitRef firinglaser(float rt, float rp, int x, int y)
    {
        // Slot 25 names the victim's side and slots 19 and 20 its rt and rp; xb, yb is where the
        // beam ends.
        TUnitRef l = remote(5, 800, 600);
        l->enemyfound = 1;
        l->xb = x;
        l->yb = y;
        SetString(l->obj, 25, "home");
        SetFloat(l->obj, 19, rt);
        SetFloat(l->obj, 20, rp);
        l->SetNetData();
        return l;
    }
    // A barracks of the local user with `v` in slot 2 and `w` in slot 1.
    TUnitRef barracks(const TUnitRef &v, const TUnitRef &w)
    {
        TUnitRef b = building("baracks", home, 600, 600);
        // A hit names a unit by (barracks place, slot): v becomes (b->place, 2) and w (b->place,
        // 1).
        b->Units[2] = v;
        v->rp = 2;
        v->rt = b->place;
        b->Units[1] = w;
        w->rp = 1;
        w->rt = b->place;
        return b;
    }
};

TEST_F(TwoHosts, AReplicaPerKindMadeOnce)
{
    TUnitRef us[6];
    for (int k = 1; k <= 5; k++) {
        us[k] = remote(k, 100.0f * k, 900);
        // Distinct rp values let replicaof tell the five apart.
        us[k]->rt = 7;
        us[k]->rp = k;
        us[k]->SetNetData();
    }
    ASSERT_TRUE(arrive([&] { return replicas() == 5; }));
    // Twenty more syncs must not add a second replica of any unit.
    for (int i = 0; i < 20; i++) {
        SyncHost(other);
        dispatch();
    }
    EXPECT_EQ(replicas(), 5);
    drawreplicas(1);
    const char *tags[] = {"", "mitra", "kamikaze", "tank", "sniper", "laser"};
    for (int k = 1; k <= 5; k++) {
        TUnitRef r = replicaof(us[k]);
        ASSERT_TRUE(r) << tags[k];
        EXPECT_EQ(r->unittype, tags[k]);
        EXPECT_EQ(r->compowned, far->place);
        EXPECT_EQ(r->ur, 10);
        EXPECT_EQ(r->ub, 30);
        EXPECT_FLOAT_EQ(r->x, 100.0f * k);
        EXPECT_EQ(r->player, "farside");
        EXPECT_EQ(r->selected, 0);
    }
    EXPECT_TRUE(dynamic_cast<trmitra *>(replicaof(us[1]).get()));
    EXPECT_TRUE(dynamic_cast<trkamikaze *>(replicaof(us[2]).get()));
    EXPECT_TRUE(dynamic_cast<trtank *>(replicaof(us[3]).get()));
    EXPECT_TRUE(dynamic_cast<trsniper *>(replicaof(us[4]).get()));
    EXPECT_TRUE(dynamic_cast<trlaser *>(replicaof(us[5]).get()));
    // A tank replica takes its kind's range of 120.
    EXPECT_FLOAT_EQ(replicaof(us[3])->range, 120);
}

static int explosionsat(int x, int y)
{
    int n = 0;
    // Counts unit explosions in the ring at exactly (x, y).
    for (int i = 1; i <= UNITEXPRING; i++)
        if (unitexps[i] && unitexps[i]->anim == unitexp && unitexps[i]->x == x && unitexps[i]->y == y)
            n++;
    return n;
}

TEST_F(TwoHosts, ExplosionOnCloseOnlyIfDeployed)
{
    TUnitRef out = remote(1, 300, 300, 1);
    // in is not deployed and gets rp 2 so replicaof can tell it from out.
    TUnitRef in = remote(3, 600, 300, 0);
    in->rp = 2;
    in->SetNetData();
    ASSERT_TRUE(arrive([&] { return replicas() == 2; }));
    drawreplicas(1);
    CloseObject(out->obj);
    CloseObject(in->obj);
    ASSERT_TRUE(arrive([&] { return ObjectState(replicaof(in)->obj) == OBJ_CLOSED &&
                                    ObjectState(replicaof(out)->obj) == OBJ_CLOSED; }));
    // Only the deployed replica explodes on close, both leave the table, and cell (10, 10), the
    // one holding (300, 300), keeps nothing.
    drawreplicas(1);
    EXPECT_EQ(explosionsat(300, 300), 1);
    EXPECT_EQ(explosionsat(600, 300), 0);
    EXPECT_EQ(replicas(), 0);
    EXPECT_EQ(tileat(10, 10), nullptr);
}

TEST_F(TwoHosts, GunHitLandsOnceOnTheRightUnit)
{
    TUnitRef v = unit(3, home, 700, 600);
    TUnitRef w = unit(3, home, 720, 600);
    barracks(v, w);
    TUnitRef r = remote(1, 800, 600);
    ASSERT_TRUE(arrive([&] { return replicas() == 1; }));
    // The only replica sits in slot 1 of runits.
    TUnitRef rep = runits[1];
    auto shoot = [&] {
        // A shot raises slot 16 and names the side, v's rt, slot 2 and v's point, with x in slot
        // 23 and y in slot 22.
        r->attacked = 1;
        SetString(r->obj, 25, "home");
        SetFloat(r->obj, 19, float(v->rt));
        SetFloat(r->obj, 20, 2);
        SetFloat(r->obj, 23, v->x);
        SetFloat(r->obj, 22, v->y);
        r->SetNetData();
        ASSERT_TRUE(arrive([&] { return GetInt(rep->obj, 16) == 1; }));
        drawreplicas(20); // the slot stays 1 for 300 ms
        for (int i = 0; i < 20; i++)
            r->SetNetData(); // back to 0 after 300 ms
        ASSERT_TRUE(arrive([&] { return GetInt(rep->obj, 16) == 0; }));
        drawreplicas(20);
    };
    // Each shoot cycle raises slot 16 and lowers it again; a tank takes 10 per gun hit, so v goes
    // 200, 190, 180 while w stays at 200.
    shoot();
    EXPECT_FLOAT_EQ(v->life, 200 - 10);
    EXPECT_FLOAT_EQ(w->life, 200);
    shoot();
    EXPECT_FLOAT_EQ(v->life, 200 - 20);
    EXPECT_FLOAT_EQ(w->life, 200);
}

TEST_F(TwoHosts, RemoteLaserStunStopsAtPointEight)
{
    TUnitRef v = unit(1, home, 700, 600);
    TUnitRef w = unit(1, home, 720, 600);
    barracks(v, w);
    far->LaserStun = 1;
    TUnitRef l = firinglaser(float(v->rt), 2, 700, 600);
    l->laserstun = 1;
    l->SetNetData();
    // Slot 11 of the replica carrying 700 shows the beam's end has arrived.
    ASSERT_TRUE(arrive([&] { return replicas() == 1 && GetInt(runits[1]->obj, 11) == 700; }));
    // Thirty beam frames: stun stops at 0.8 and the mitra's life of 100 drops by 30 × 0.44 = 13.2
    // to 86.8.
    drawreplicas(30);
    EXPECT_FLOAT_EQ(v->stun, 0.8f);
    EXPECT_NEAR(v->life, 100 - 30 * 0.44f, 1e-3);
    EXPECT_FLOAT_EQ(w->stun, 0);
    EXPECT_GT(runits[1]->ch->volume, 0) << "hums while firing";
    l->enemyfound = 0;
    l->SetNetData();
    // Slot 11 back at 0 shows the laser has stopped firing.
    ASSERT_TRUE(arrive([&] { return GetInt(runits[1]->obj, 11) == 0; }));
    drawreplicas(1);
    EXPECT_FLOAT_EQ(runits[1]->ch->volume, 0) << "silent when not firing";
}

TEST_F(TwoHosts, BlastIs85HereAnd65There)
{
    // Here: the kamikaze's own machine.
    TUnitRef k = unit(2, home, 1000, 1000);
    TUnitRef a = unit(3, away, 1075, 1000);
    // Here the blast reaches a at 75 px for 80 damage, inside the 85 px radius.
    static_cast<tkamikaze &>(*k).boom();
    EXPECT_FLOAT_EQ(a->life, 200 - 80);
    EXPECT_EQ(GetInt(k->obj, NETBLAST), 1) << "announced";
    // There: a kamikaze of the far side blasts, a waiting one closes.
    TUnitRef near = unit(3, home, 2060, 1000);
    TUnitRef mid = unit(3, home, 2075, 1000);
    // There near stands 60 px from r and mid 75 px, so only near is inside the 65 px radius.
    TUnitRef r = remote(2, 2000, 1000);
    // The waiting kamikaze is not deployed and gets rp 3 so replicaof can find it apart from r.
    TUnitRef waiting = remote(2, 2050, 1000, 0);
    waiting->rp = 3;
    waiting->SetNetData();
    ASSERT_TRUE(arrive([&] { return replicas() == 2; }));
    drawreplicas(1);
    TUnitRef rr = replicaof(r), rw = replicaof(waiting);
    // r announces its blast while the waiting one just closes.
    SetInt(r->obj, NETBLAST, 1);
    CloseObject(waiting->obj);
    ASSERT_TRUE(arrive([&] {
        return GetInt(rr->obj, NETBLAST) == 1 && ObjectState(rw->obj) == OBJ_CLOSED;
    }));
    drawreplicas(1);
    EXPECT_FLOAT_EQ(near->life, 200 - 80) << "once: the waiting one blasts nothing";
    EXPECT_FLOAT_EQ(mid->life, 200);
    EXPECT_EQ(replicas(), 0);
    CloseObject(r->obj);
    ASSERT_TRUE(arrive([&] { return ObjectState(rr->obj) == OBJ_CLOSED; }));
    rr->Draw();
    EXPECT_FLOAT_EQ(near->life, 200 - 80) << "the close after the blast adds nothing";
}

// A kamikaze's object closes a frame after its blast, so the flag and its
// last position reach the other machines first; its barracks closes it.
TEST_F(TwoHosts, ABlastingKamikazeClosesAFrameLaterInItsBarracks)
{
    auto bar = std::dynamic_pointer_cast<tbaracks>(cbaracks(600, 600, 3, home->Name, 0, 1, 0, 200, 0));
    ASSERT_TRUE(bar);
    TUnitRef k = unit(2, home, 1000, 1000);
    TUnitRef target = unit(3, away, 1020, 1000);
    // The target's huge life keeps it alive so the blast reads as exactly 80.
    target->life = 1e6f;
    TUnitRef killed = unit(1, home, 1300, 1000);
    // killed has life 0, the plain death the barracks closes at once.
    killed->life = 0;
    bar->Units[1] = k;
    bar->Units[2] = killed;
    bar->nou = 2;
    // One barracks update blasts the kamikaze and empties its slot but leaves its object open for
    // a frame.
    bar->UpdateUnit();
    ASSERT_FLOAT_EQ(target->life, 1e6f - 80) << "blasted once";
    auto gone = [](const TUnitRef &u) {
        int st = ObjectState(u->obj);
        return st == OBJ_CLOSED || st == OBJ_DISCARDED;
    };
    EXPECT_EQ(bar->Units[1], nullptr);
    EXPECT_FALSE(gone(k)) << "its last writes leave first";
    EXPECT_EQ(GetInt(k->obj, NETBLAST), 1);
    EXPECT_EQ(GetInt(k->obj, netx), int(k->x)) << "where it blasted";
    EXPECT_TRUE(gone(killed)) << "a plain death closes at once";
    EXPECT_EQ(GetInt(killed->obj, NETBLAST), 0);
    // The second update closes k without a second blast.
    bar->UpdateUnit();
    EXPECT_TRUE(gone(k));
    EXPECT_FLOAT_EQ(target->life, 1e6f - 80);
}

// A machine that leaves closes its objects everywhere: its kamikazes and
// fire balls vanish there without blast or burst.
TEST_F(TwoHosts, APeerThatLeavesDealsNoDamage)
{
    // The barracks stands 30 px from the kamikaze and the tower at the fire ball's aim point (900,
    // 1500).
    TUnitRef b = building("baracks", home, 2030, 1000);
    TUnitRef t = building("tower", home, 900, 1500);
    TUnitRef k = remote(2, 2000, 1000);
    THostRef mine = host;
    host = other;
    auto ball = tfball::cfball(600, 1500, 900, 1500, 10, 20, 30);
    host = mine;
    ASSERT_TRUE(ball);
    // Slot 0 of the ball holds its x; 880 puts it 20 px short of 900.
    SetInt(ball->i, 0, 880); // in flight, 20 pixels before its point
    ASSERT_TRUE(arrive([&] {
        int balls = 0;
        // Counts replica fire balls that arrived at x 880.
        tableeach(rfballs, norfballs, [&](trfball &f) { balls += f.x == 880; });
        return replicas() == 1 && balls == 1;
    }));
    drawreplicas(1);
    updaterfballs();
    TUnitRef rk = runits[1];
    // Closing the second host and dropping every reference to its objects leaves only the closes
    // to reach this host.
    CloseHost(other);
    other = nullptr;
    ball = nullptr;
    k = nullptr;
    // No peers are left, so only this host syncs until the kamikaze replica is closed.
    ASSERT_TRUE(SyncUntil({}, [&] {
        dispatch();
        return ObjectState(rk->obj) == OBJ_CLOSED;
    }));
    drawreplicas(1);
    updaterfballs();
    EXPECT_FLOAT_EQ(b->life, 1000) << "no blast from a kamikaze whose machine left";
    EXPECT_FLOAT_EQ(t->life, 1000) << "no burst from its fire ball";
    EXPECT_EQ(replicas(), 0);
    int balls = 0;
    tableeach(rfballs, norfballs, [&](trfball &) { balls++; });
    EXPECT_EQ(balls, 0);
}

// Strikes launched on the far side, one bursting on its first update and
// one from afar: this machine's objects at the point and 65 pixels past it
// lose the burst, one 80 pixels past it does not (radius 70).
TEST_F(TwoHosts, AFireBallBurstsWhereItWasAimedOnEveryMachine)
{
    // The second host's clock object ticks slot 0 once per ball update; ticked checks this host's
    // copy, so each update has arrived before the replica balls step.
    auto clock = CreateObject(other);
    SetString(clock, netkind, "clock");
    auto ticked = [&](int f) {
        for (const TNetObjectRef &o : HostObjects(host, HOSTOBJ_ALL))
            if (GetString(o, netkind) == "clock")
                return GetInt(o, 0) == f;
        return false;
    };
    int tick = 0;
    const int gx = 1500;
    int gy = 600;
    // Range 40 bursts on the first update, range 400 flies in from afar.
    for (int range : {40, 400}) {
        SCOPED_TRACE(range);
        // Each range gets its own row, 900 px apart, so the two sets of towers never meet.
        gy += 900;
        int ax = gx + range;
        TUnitRef at = building("tower", home, float(ax), float(gy));
        // Towers sit at the aim point, 65 px past it and 80 px past it, against a burst radius of
        // 70.
        TUnitRef past = building("tower", home, float(ax + 65), float(gy));
        TUnitRef beyond = building("tower", home, float(ax + 80), float(gy));
        THostRef mine = host;
        host = other;
        auto ball = tfball::cfball(gx, gy, ax, gy, 10, 20, 30);
        host = mine;
        ASSERT_TRUE(ball);
        for (int f = 0; f < 20; f++) {
            // the far side's world holds none of this machine's objects
            for (const TUnitRef &d : {at, past, beyond})
                leavecell(*d);
            ball->update();
            // Back in their cells before this host's replica balls step, so a burst here can find
            // them.
            for (const TUnitRef &d : {at, past, beyond})
                entercell(*d);
            // Raising the tick and waiting for it here makes sure this update has arrived.
            SetInt(clock, 0, ++tick);
            ASSERT_TRUE(arrive([&] { return ticked(tick); }));
            updaterfballs();
        }
        EXPECT_FLOAT_EQ(at->life, 1000 - BURSTDAMAGE);
        EXPECT_FLOAT_EQ(past->life, 1000 - BURSTDAMAGE);
        EXPECT_FLOAT_EQ(beyond->life, 1000);
        EXPECT_EQ(ObjectState(ball->i), OBJ_CLOSED) << "closed after its burst";
    }
}

TEST_F(TwoHosts, HostileSlotsHitAndCrashNothing)
{
    // NaN and infinity go into float slots below, huge and negative values into int slots.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float rt, rp, dmg;
        const char *side;
    } cases[] = {
        {nan, 2, 10, "home"}, {1, 2, nan, "home"},  {1, 2, -50, "home"},
        {inf, 2, 10, "home"}, {1, 99, 10, "home"},  {1e10f, 2, 10, "home"}, {-3, 2, 10, "home"},
        {1, 2, inf, "home"},  {1, 2, 10, "nobody"}, {1, 2, 1e30f, "home"},
    };
    TUnitRef v = unit(3, home, 700, 600);
    TUnitRef w = unit(3, home, 720, 600);
    TUnitRef b = barracks(v, w);
    ASSERT_EQ(b->place, 1);
    const char *tags[] = {"mitra", "tank", "sniper", "laser", "kamikaze"};
    for (const Case &c : cases) {
        for (const char *tag : tags) {
            // Raw objects skip SetNetData: every kind gets the case's values plus a far-off
            // position and a NaN and minus-infinity shot point in slots 23 and 22.
            auto o = CreateObject(other);
            SetString(o, netkind, tag);
            SetInt(o, 8, -2000000000);
            SetString(o, 17, "nobody");
            SetInt(o, 0, 1);
            SetInt(o, netx, -99999);
            SetInt(o, nety, 2000000000);
            SetInt(o, 10, 100);
            SetInt(o, 16, 1);
            SetInt(o, 11, 2000000000);
            SetInt(o, 12, 5);
            SetInt(o, 31, 1);
            SetFloat(o, 19, c.rt);
            SetFloat(o, 20, c.rp);
            SetFloat(o, 30, c.dmg);
            SetString(o, 25, c.side);
            SetFloat(o, 23, nan);
            SetFloat(o, 22, -inf);
            SetInt(o, 27, -5);
            SetInt(o, 28, 1 << 30);
        }
    }
    // Ten cases by five kinds make 50 replicas.
    const int want = int(std::size(cases) * std::size(tags));
    ASSERT_TRUE(arrive([&] { return replicas() == want; }));
    drawreplicas(3);
    EXPECT_FLOAT_EQ(v->life, 200);
    EXPECT_FLOAT_EQ(w->life, 200);
    EXPECT_FLOAT_EQ(b->life, 1000);
    tableeach(runits, norunits, [](TUnit &r) {
        EXPECT_EQ(r.compowned, 0) << "unknown owner";
        // Positions of −99999 and 2000000000 end up inside the map.
        EXPECT_GE(r.x, 0);
        EXPECT_LT(r.y, maph * 30.0f);
    });
    for (const TNetObjectRef &o : HostObjects(other, HOSTOBJ_ALL))
        CloseObject(o);
    ASSERT_TRUE(arrive([&] {
        int open = 0;
        tableeach(runits, norunits, [&](TUnit &r) { open += ObjectState(r.obj) != OBJ_CLOSED; });
        return open == 0;
    }));
    drawreplicas(1);
    EXPECT_EQ(replicas(), 0);
    EXPECT_FLOAT_EQ(v->life, 200) << "no blast from unknown, damaged slots";
}

// The same checks without the wire, which may already turn NaN into 0.
static TRemoteHit hit(float rt, float rp, const char *side, float dmg, float x = 700, float y = 600)
{
    // Fields other than these keep TRemoteHit's defaults.
    TRemoteHit h;
    h.rt = rt;
    h.rp = rp;
    h.side = side;
    h.dmg = dmg;
    h.x = x;
    h.y = y;
    return h;
}

TEST_F(TwoHosts, RemoteHitRefusesDamagedValuesAndFarPoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TUnitRef v = unit(3, home, 700, 600);
    TUnitRef w = unit(3, home, 720, 600);
    TUnitRef b = barracks(v, w);
    // A NaN damage paired with a stun step must give neither damage nor stun.
    TRemoteHit stunning = hit(1, 2, "home", nan);
    stunning.stunstep = 0.1f;
    // rp 11 and rt MAXBUILDINGS point past the slots and buildings, and x 1500 is 800 px from v.
    TRemoteHit cases[] = {
        hit(nan, 2, "home", 10), hit(1, nan, "home", 10), stunning,
        hit(1, 2, "home", -10), hit(1, 11, "home", 10), hit(float(MAXBUILDINGS), 2, "home", 10),
        hit(1, 2, "home", 10, nan, 600), hit(1, 2, "home", 10, 1500, 600), // shot elsewhere
        hit(1, 2, "nobody", 10),
    };
    for (const TRemoteHit &h : cases)
        remotehit(h);
    EXPECT_FLOAT_EQ(v->life, 200);
    EXPECT_FLOAT_EQ(v->stun, 0);
    EXPECT_FLOAT_EQ(b->life, 1000);
    // Slot 0 with the barracks' own point (600, 600) hits the barracks for 10.
    remotehit(hit(1, 0, "home", 10, 600, 600));
    EXPECT_FLOAT_EQ(b->life, 990) << "slot 0 names the building itself";
    TRemoteHit bonus = hit(1, 2, "home", 10);
    bonus.laserbonus = 1.5f;
    // v is a tank, so the 1.5 laser bonus leaves the hit at 10.
    remotehit(bonus);
    EXPECT_FLOAT_EQ(v->life, 190) << "the laser bonus only against lasers";
}

TEST_F(TwoHosts, RecalledLaserStopsBurningTheBuildingAfterOneSync)
{
    TUnitRef b = building("baracks", home, 700, 600);
    TUnitRef l = firinglaser(float(b->place), 0, 700, 600);
    ASSERT_TRUE(arrive([&] { return replicas() == 1 && GetInt(runits[1]->obj, 11) == 700; }));
    // Ten beam frames show the replica laser burns the barracks it names through rt b->place and
    // slot 0.
    drawreplicas(10);
    ASSERT_LT(b->life, 1000) << "burning";
    recallunit(*l);
    l->SetNetData();
    // Recalling the laser brings slot 0 of its object to 0, which the replica must see before the
    // check.
    ASSERT_TRUE(arrive([&] { return GetInt(runits[1]->obj, 0) == 0; }));
    float was = b->life;
    // Sixty frames with no change show the recalled replica no longer fires.
    drawreplicas(60);
    EXPECT_FLOAT_EQ(b->life, was) << "a laser inside its barracks burns nothing";
}

// A finite but huge damage from a peer takes at most MAXREMOTEDMG: a life
// driven to -1e30 would overflow the next whole-number conversion.
TEST_F(TwoHosts, RemoteDamageIsBounded)
{
    TUnitRef v = unit(3, home, 700, 600);
    TUnitRef w = unit(3, home, 720, 600);
    TUnitRef b = barracks(v, w);
    // A damage of 1e30 is cut to MAXREMOTEDMG; the last check, int(w->life) == −50, implies a cap
    // of 250.
    remotehit(hit(1, 2, "home", 1e30f));
    EXPECT_FLOAT_EQ(v->life, 200 - MAXREMOTEDMG);
    remotehit(hit(1, 0, "home", 3e38f, 600, 600));
    EXPECT_FLOAT_EQ(b->life, 1000 - MAXREMOTEDMG);
    // over the wire: a blasting kamikaze and a laser of the far side
    TUnitRef k = remote(2, 740, 600);
    TUnitRef l = firinglaser(float(b->place), 0, 600, 600);
    SetFloat(l->obj, 30, 1e30f);
    SetFloat(k->obj, 30, 1e30f);
    SetInt(k->obj, NETBLAST, 1);
    ASSERT_TRUE(arrive([&] { return replicas() == 2; }));
    drawreplicas(1);
    EXPECT_FLOAT_EQ(w->life, 200 - MAXREMOTEDMG) << "the blast";
    // b already lost one MAXREMOTEDMG above, so one beam frame adds a second.
    EXPECT_FLOAT_EQ(b->life, 1000 - 2 * MAXREMOTEDMG) << "one beam frame";
    EXPECT_EQ(int(w->life), -50);
}

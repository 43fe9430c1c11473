/*
 * Tests how buildings and fireballs published as network objects become replicas on this machine.
 * Each test builds a building, or fills an object's slots by hand, passes the object to
 * dispatchobject and runs frames. It then checks the replica in rbuildings or rfballs for colour,
 * owner, territory and footprint, for the damage it deals, and that it is dropped once its object
 * closes. A helper wipes this machine's grids first, so whatever the replica marks must come from
 * the object. The later tests write extreme slot values and expect positions, colours and damage
 * to stay in range without a crash.
 */
#include "bldfixture.h"

#include <climits>
#include <cmath>

#include "buildings/barracks.h"
#include "buildings/tower.h"
#include "net/dispatch.h"
#include "platform/net_helpers.h"
#include "units/fball.h"

using Replicas = BuildTest;

// What the other machine has not got: grids, territory and cell lists of
// this machine's own buildings.
static void forgetgrids()
{
    // Clears every cell of the tile grid, both mark grids and the cell lists, so footprints left
    // by the locally built building cannot pass for ones the replica set itself.
    for (int i = 0; i < GRIDSIZE; i++) {
        for (int j = 0; j < GRIDSIZE; j++) {
            tilegrid[i][j] = nullptr;
            tilemark[i][j] = tilemark2[i][j] = 0;
            cells[i][j].clear();
        }
    }
}

static int closed(const TNetObjectRef &o)
{
    // Either state counts as the object having ended; the tests do not care which one it reached.
    return ObjectState(o) == OBJ_CLOSED || ObjectState(o) == OBJ_DISCARDED;
}

TEST_F(Replicas, EachKindArrivesWithColourOwnerTerritoryAndFootprint)
{
    // Kind 0 is never tried. Each pass resets the world and reruns SetUp, so replicas and player
    // counters from the previous kind do not carry over.
    for (int k = 1; k < NOBUILDINGKINDS; k++) {
        SCOPED_TRACE(buildingkinds[k].tag);
        resetworld();
        SetUp();
        // A second player record whose id matches the computer's; the checks on r->pla and on the
        // counters below expect the replica to attach to this record.
        TPlayerRef far = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 0, 1, CreateObject(host));
        far->id = "cpu"; // the computer's record as the other machine knows it
        // The player's colour is set to 10 while the building is made with 7, 8, 9, so the
        // replica's colour must come from the published object and not from its owner.
        cpu->ur = 10;
        TUnitRef b;
        switch (k) {
        case BK_BARACKS: b = cbaracks(585, 585, 3, cpu->Name, 0, 2, 7, 8, 9); break;
        case BK_SCOLLECTOR:
            // The collector is placed on a mine made at the same point.
            tmine::cmine(615, 615);
            b = cscollector(615, 615, cpu, 7, 8, 9, cpu->Name);
            break;
        case BK_TOWER: b = ctower(615, 615, cpu, 7, 8, 9, cpu->Name); break;
        case BK_GENERATOR: b = cgenerator(615, 615, cpu, 7, 8, 9, cpu->Name); break;
        case BK_UPG: b = cupg(615, 615, cpu, 7, 8, 9, cpu->Name); break;
        }
        built(b);
        b->Update();
        forgetgrids();
        if (k == BK_SCOLLECTOR) {
            // The local mine is marked free again, so the test can see the replica occupy it.
            mines[1]->isocupied = 0;
            drawmines(); // the other machine's copy of the mine
        }
        dispatchobject(b->obj);
        ASSERT_EQ(norbuildings, 1);
        // The replica table is 1-based, and the only dispatched replica sits in slot 1.
        auto r = std::dynamic_pointer_cast<trbuilding>(rbuildings[1]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->unittype, buildingkinds[k].tag);
        EXPECT_EQ(r->player, cpu->Name);
        EXPECT_EQ(r->ur, 7);
        EXPECT_EQ(r->ug, 8);
        EXPECT_EQ(r->ub, 9);
        EXPECT_EQ(r->x, b->x);
        EXPECT_EQ(r->pla, far->place);
        EXPECT_EQ(r->life, buildingkinds[k].life);
        // At 30 per tile, 615 / 30 = 20.5 gives tile 20, and territory is already marked at
        // [20][20] after dispatch, before any update.
        EXPECT_EQ(tilemark[20][20], far->place);
        r->Update(); // this machine's own objects stay out of its way
        EXPECT_EQ(r->stance, BS_ACTIVE);
        EXPECT_EQ(tileat(20, 20), r);
        if (k == BK_BARACKS) {
            // Only the barracks, built at 585, 585, is expected to cover tile (21, 21) and to be
            // listed in the owner's towers table.
            EXPECT_EQ(tileat(21, 21), r);
            EXPECT_EQ(far->towers[1], r);
        }
        if (k == BK_SCOLLECTOR) {
            EXPECT_EQ(mines[1]->isocupied, 1);
            EXPECT_EQ(far->nocolec, 1);
        }
        if (k == BK_GENERATOR) {
            EXPECT_EQ(far->nbofgen, 1);
        }

        // With its source building's life at 0, one frame closes the object and the next drops the
        // replica and undoes the owner's counters.
        b->life = 0;
        frames(1);
        EXPECT_TRUE(closed(b->obj));
        frames(1);
        EXPECT_EQ(rbuildings[1], nullptr) << "dropped when the object closed";
        // Territory at [20][20] is cleared for every kind except the barracks, whose tile stays
        // marked for far.
        EXPECT_EQ(tilemark[20][20], k == BK_BARACKS ? far->place : 0);
        EXPECT_EQ(far->nbofgen, 0);
        EXPECT_EQ(far->nocolec, 0);
        EXPECT_NE(tileat(20, 20), r);
    }
}

TEST_F(Replicas, OwnerFoundLaterByCollectorAndTower)
{
    TUnitRef t = built(ctower(615, 615, cpu, 0, 0, 0, cpu->Name));
    forgetgrids();
    dispatchobject(t->obj);
    auto r = std::dynamic_pointer_cast<trbuilding>(rbuildings[1]);
    ASSERT_NE(r, nullptr);
    // No player with id "cpu" exists at dispatch, so the owner place stays 0.
    EXPECT_EQ(r->pla, 0);
    frames(1);
    TPlayerRef far = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 0, 1, CreateObject(host));
    far->id = "cpu";
    // One frame after such a player appears, the replica has picked it up and marked its
    // territory.
    frames(1);
    EXPECT_EQ(r->pla, far->place);
    EXPECT_EQ(tilemark[20][20], far->place);
}

TEST_F(Replicas, SecondHostOverLoopbackGetsThemAndDropsThem)
{
    auto other = CreateHost();
    int port = FreePort();
    // Both calls return 1 on success; the second host joins the first over loopback on a free
    // port.
    ASSERT_EQ(ListenHostAt(host, "127.0.0.1", port), 1);
    ASSERT_EQ(JoinHost(host, other, port), 1);
    TUnitRef g = built(cgenerator(615, 615, cpu, 30, 40, 50, cpu->Name));
    TUnitRef t = built(ctower(915, 615, cpu, 30, 40, 50, cpu->Name));
    g->Update();
    t->Update();
    std::vector<TNetObjectRef> seen;
    // Syncs both hosts until the joined host holds exactly two objects whose kind string names a
    // building kind.
    SyncUntil({host, other}, [&] {
        seen.clear();
        for (auto &o : HostObjects(other, HOSTOBJ_ALL))
            if (buildingkind(GetString(o, netkind)))
                seen.push_back(o);
        return seen.size() == 2;
    });
    ASSERT_EQ(seen.size(), 2u);
    for (auto &o : seen)
        dispatchobject(o);
    ASSERT_EQ(norbuildings, 2);
    EXPECT_EQ(rbuildings[1]->ur, 30);
    EXPECT_EQ(rbuildings[2]->ub, 50);
    g->life = 0;
    g->Update();
    // Dispatch follows the order of HostObjects, so the generator's replica is found by its type,
    // not assumed to be slot 1.
    TUnitRef rg = rbuildings[1]->unittype == "generator" ? rbuildings[1] : rbuildings[2];
    SyncUntil({host, other}, [&] {
        // Replicas are updated on every sync step so the generator's closed object is noticed and
        // its slot emptied.
        tableeach(rbuildings, norbuildings, [](TUnit &b) { b.Update(); });
        return tableget(rbuildings, rg->place) == nullptr;
    });
    EXPECT_EQ(tableget(rbuildings, rg->place), nullptr);
    int left = 0;
    // Counts non-null slots, because a dropped replica leaves a null slot while norbuildings keeps
    // its value.
    for (int i = 1; i <= norbuildings; i++)
        left += rbuildings[i] != nullptr;
    EXPECT_EQ(left, 1) << "the tower's replica stays";
    CloseHost(other);
}

// A tower object as another machine publishes it.
static TNetObjectRef remotetower(int x, int y)
{
    auto o = CreateObject(host);
    SetString(o, netkind, "tower");
    SetInt(o, netx, x);
    SetInt(o, nety, y);
    // The owner is given only as a name string; this helper creates no player record for it.
    SetString(o, netowner, "team 9");
    SetInt(o, 7, BS_ACTIVE);
    SetInt(o, 10, 500);
    return o;
}

TEST_F(Replicas, RemoteShotAndBurstHurtThisMachinesObjects)
{
    auto victim = dummy(715, 620, "team 1");
    auto behind = dummy(800, 610, "team 1");
    auto o = remotetower(615, 615);
    SetInt(o, 16, 1);
    SetFloat(o, 23, 715);
    SetFloat(o, 22, 620);
    // Slots 23 and 22 hold the victim's x and y, and the 15 in slot 31 equals the life each dummy
    // on the line loses (100 to 85).
    SetFloat(o, 31, 15);
    dispatchobject(o);
    frames(1);
    EXPECT_FLOAT_EQ(victim->life, 85);
    EXPECT_FLOAT_EQ(behind->life, 85);
    frames(5);
    EXPECT_FLOAT_EQ(victim->life, 85) << "one shot per announcement window";

    auto f = CreateObject(host);
    SetString(f, netkind, "fball");
    SetInt(f, 0, 700);
    SetInt(f, 1, 600);
    dispatchobject(f);
    frames(1);
    EXPECT_FLOAT_EQ(victim->life, 85) << "still flying";
    SetInt(f, 0, 710);
    // With x moved to 710 and NETBURST set, the ball bursts: the victim drops from 85 to 50 while
    // the dummy at 800, 610 is untouched.
    SetInt(f, NETBURST, 1);
    frames(1);
    EXPECT_FLOAT_EQ(victim->life, 50);
    EXPECT_FLOAT_EQ(behind->life, 85);
    CloseObject(f);
    frames(1);
    EXPECT_FLOAT_EQ(victim->life, 50) << "its close a frame later bursts nothing";
}

TEST_F(Replicas, PeersFireBallStaysOnTheMapAndTurnsAtMostOnce)
{
    struct Case {
        int x, y, angle;
    } cases[] = {{INT_MAX, INT_MIN, INT_MIN}, {INT_MIN, INT_MAX, INT_MAX}, {-1, 999999, -7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        auto o = CreateObject(host);
        SetString(o, netkind, "fball");
        SetInt(o, 0, c.x);
        SetInt(o, 1, c.y);
        SetInt(o, 2, c.angle);
        dispatchobject(o);
        // tablelast gives the highest used slot, which holds the fireball just dispatched.
        std::shared_ptr<trfball> f = rfballs[tablelast(rfballs, norfballs)];
        ASSERT_NE(f, nullptr);
        // Starts a fresh draw list, so only the next frame's records are checked.
        ShowFrame();
        frames(1);
        for (float v : {f->x, f->y}) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 200 * 30);
        }
        for (const DrawRecord &d : HeadlessDrawList())
            EXPECT_LE(std::fabs(d.rotation), 450) << d.name;
        CloseObject(o);
        frames(1);
        EXPECT_EQ(tableget(rfballs, f->place), nullptr);
    }
}

TEST_F(Replicas, HostileSlotValuesCrashNothing)
{
    // Every building tag plus "fball" gets each int in every slot except kind, owner, slot 30 and
    // the float slots. The float slots get floats[(v & 0xff) % 5]; for example v = 77 gives index
    // 2 (NAN) and v = -1 gives 255 % 5 = 0 (-1e30).
    const char *tags[] = {"baracks", "scollector", "tower", "generator", "upg", "fball"};
    const int ints[] = {INT_MIN, -1, 0, 77, 200000, INT_MAX};
    const float floats[] = {-1e30f, -50, NAN, INFINITY, 3e9f};
    for (const char *tag : tags) {
        for (int v : ints) {
            auto o = CreateObject(host);
            SetString(o, netkind, tag);
            for (int s = 0; s < NET_SLOTS; s++)
                if (s != netkind && s != netowner && s != 30 && s != 13 && s != 22 && s != 23 &&
                    s != 31)
                    SetInt(o, s, v);
            for (int s : {13, 22, 23, 31})
                SetFloat(o, s, floats[(v & 0xff) % 5]);
            dispatchobject(o);
            frames(2);
            CloseObject(o);
            frames(1);
        }
    }
    // Five building tags times six values make 30 replicas; fball objects add none here, and every
    // closed object leaves a null slot while the count stays at 30.
    EXPECT_EQ(norbuildings, 30);
    for (int i = 1; i <= norbuildings; i++)
        EXPECT_EQ(rbuildings[i], nullptr);
}

TEST_F(Replicas, PeersTowerShotAimsOnTheMap)
{
    const float aims[][2] = {{-1e30f, 3e9f}, {3e9f, -1e30f}, {-50, 1e9f}};
    for (const auto &aim : aims) {
        SCOPED_TRACE(aim[0]);
        auto o = remotetower(615, 615);
        SetInt(o, 16, 1);
        SetFloat(o, 23, aim[0]);
        SetFloat(o, 22, aim[1]);
        dispatchobject(o);
        TUnitRef r = rbuildings[tablelast(rbuildings, norbuildings)];
        HeadlessAdvanceClock(1000); // past the last shot's window
        frames(1);
        // The shot's end point must land in 0 to below 6000 even when the aim floats lie far off
        // the map.
        for (int v : {r->xb, r->yb}) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 200 * 30);
        }
        CloseObject(o);
        frames(1);
    }
}

TEST_F(Replicas, ReplicaValuesAreKeptInRange)
{
    // Position -5000, 99999999 and the extreme values in slots 25, 31 and TOWERSLOTLA are checked
    // only against the ranges below.
    auto o = remotetower(-5000, 99999999);
    SetInt(o, 25, -7);
    SetInt(o, 16, 1);
    SetFloat(o, 31, -50);
    SetFloat(o, 23, 1e9f);
    SetInt(o, TOWERSLOTLA, 999999);
    dispatchobject(o);
    TUnitRef r = rbuildings[1];
    frames(1);
    EXPECT_GE(r->x, 0);
    EXPECT_LT(r->y, GRIDSIZE * 30);
    // Each colour component must stay in 0 to 255.
    for (int c : {r->ur, r->ug, r->ub}) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 255);
    }
    EXPECT_GE(r->dmg, 0) << "negative damage would heal";

    auto b = CreateObject(host);
    SetString(b, netkind, "baracks");
    SetInt(b, 7, BS_ACTIVE);
    SetInt(b, 10, 2000);
    SetInt(b, 0, 77);
    // A type of 77, -3 in slot 14 and 1e9 in slot 13 must still leave utype 0, capacity 3 and at
    // most 10 units.
    SetInt(b, 14, -3);
    SetFloat(b, 13, 1e9f);
    dispatchobject(b);
    auto rb = std::dynamic_pointer_cast<trbaracks>(rbuildings[2]);
    ASSERT_NE(rb, nullptr);
    frames(1);
    EXPECT_EQ(rb->utype, 0);
    EXPECT_FLOAT_EQ(rb->maxnou, 3) << "a capacity of 0 or less is ignored";
    EXPECT_LE(rb->nou, 10);
}

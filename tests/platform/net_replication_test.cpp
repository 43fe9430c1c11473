// Objects travelling between several hosts in this process over loopback:
// a listening host A and joined peers B and C.
#include "net_helpers.h"

#include <gtest/gtest.h>

namespace {

// A listens on a free loopback port and B and C join it, so anything passing between B and C goes
// through A.
struct Star : ::testing::Test {
    // Hosts and port are member initialisers, made before SetUp, so each test starts with three
    // fresh hosts.
    THostRef a = CreateHost(), b = CreateHost(), c = CreateHost();
    int port = FreePort();

    void SetUp() override
    {
        // ASSERT inside SetUp ends the test early if listening or either join does not return 1.
        ASSERT_EQ(ListenHostAt(a, "127.0.0.1", port), 1);
        ASSERT_EQ(JoinHost(a, b, port), 1);
        ASSERT_EQ(JoinHost(a, c, port), 1);
        SyncEach({a, b, c, a, b, c}); // first syncs exchange the (empty) snapshots
    }
    // One frame of the star: the writer, the relaying host, the reader.
    void Frame() { SyncEach({b, a, c}); }
};

// Matches by ==, the same comparison the tests use to tell one object ref from another.
bool Has(const std::vector<TNetObjectRef> &list, const TNetObjectRef &o)
{
    for (auto &x : list)
        if (x == o)
            return true;
    return false;
}

TEST_F(Star, CreateModifyCloseTravelFromPeerThroughHostToPeer)
{
    // One Frame syncs B, A, C in that order, so what B writes reaches C through A's relay within a
    // single frame.
    auto o = CreateObject(b);
    SetString(o, 9, "tank");
    SetInt(o, 1, 120);
    SetFloat(o, 2, 33.5f);
    EXPECT_EQ(ObjectState(o), OBJ_CREATED);
    EXPECT_EQ(ObjectIsLocal(o), 1);

    // After one frame both A and C list the copy under HOSTOBJ_CREATED, with the string, int and
    // float slots intact.
    Frame();
    EXPECT_EQ(ObjectState(o), OBJ_SENT);
    for (auto &h : {a, c}) {
        auto made = HostObjects(h, HOSTOBJ_CREATED);
        ASSERT_EQ(made.size(), 1u);
        auto copy = made[0];
        EXPECT_EQ(ObjectState(copy), OBJ_CREATED);
        EXPECT_EQ(ObjectIsLocal(copy), 0);
        EXPECT_EQ(GetString(copy, 9), "tank");
        EXPECT_EQ(GetInt(copy, 1), 120);
        EXPECT_FLOAT_EQ(GetFloat(copy, 2), 33.5f);
        EXPECT_TRUE(Has(HostObjects(h, HOSTOBJ_ALL), copy));
    }
    auto copy = HostObjects(c, HOSTOBJ_CREATED)[0];
    SetInt(copy, 1, 7); // a copy is read-only
    EXPECT_EQ(GetInt(copy, 1), 120);

    // The update moves C's copy from the created list to the modified list; it is the same ref as
    // before, not a new object.
    SetInt(o, 1, 121);
    EXPECT_EQ(ObjectState(o), OBJ_MODIFIED);
    Frame();
    EXPECT_TRUE(HostObjects(c, HOSTOBJ_CREATED).empty());
    ASSERT_EQ(HostObjects(c, HOSTOBJ_MODIFIED).size(), 1u);
    EXPECT_EQ(HostObjects(c, HOSTOBJ_MODIFIED)[0], copy);
    EXPECT_EQ(ObjectState(copy), OBJ_MODIFIED);
    EXPECT_EQ(GetInt(copy, 1), 121);
    EXPECT_EQ(GetString(copy, 9), "tank");

    Frame(); // nothing changed
    // A copy that got no update in a frame leaves the modified list and drops back to OBJ_SENT.
    EXPECT_TRUE(HostObjects(c, HOSTOBJ_MODIFIED).empty());
    EXPECT_EQ(ObjectState(copy), OBJ_SENT);

    // A close travels like an update: after one frame each receiving host lists the copy once
    // under HOSTOBJ_CLOSED and no longer under HOSTOBJ_ALL.
    CloseObject(o);
    EXPECT_EQ(ObjectState(o), OBJ_CLOSED);
    Frame();
    for (auto &h : {a, c}) {
        auto gone = HostObjects(h, HOSTOBJ_CLOSED);
        ASSERT_EQ(gone.size(), 1u);
        EXPECT_EQ(ObjectState(gone[0]), OBJ_CLOSED);
        EXPECT_TRUE(HostObjects(h, HOSTOBJ_ALL).empty());
    }
    EXPECT_EQ(ObjectState(copy), OBJ_CLOSED);
    EXPECT_EQ(GetInt(copy, 1), 121); // the last values stay readable
    // On its owner the closed object is gone from the list as well, as in the single-host
    // lifecycle.
    EXPECT_TRUE(HostObjects(b, HOSTOBJ_ALL).empty());
}

TEST_F(Star, HostObjectsTravelToEveryPeerAndPeersNeverHearTheirOwn)
{
    auto mine = CreateObject(a);
    SetInt(mine, 3, 5);
    auto theirs = CreateObject(b);
    SetInt(theirs, 3, 6);
    // The second Frame is needed because B syncs before A in each frame, so A's object reaches B
    // only in the next one.
    Frame();
    Frame();
    EXPECT_EQ(HostObjects(b, HOSTOBJ_ALL).size(), 2u); // its own and the host's
    EXPECT_EQ(HostObjects(c, HOSTOBJ_ALL).size(), 2u);
    // Only one of B's two objects is local, so its own object never came back to it as a copy.
    int own = 0;
    for (auto &o : HostObjects(b, HOSTOBJ_ALL))
        own += ObjectIsLocal(o);
    EXPECT_EQ(own, 1);
}

TEST_F(Star, EqualWritesSendNothing)
{
    auto o = CreateObject(b);
    SetInt(o, 1, 4);
    SetString(o, 2, "x");
    Frame();
    // The byte count is taken after the first frame, so any send caused by the repeated equal
    // writes would raise it.
    auto sent = HostStats(b).bytessent;
    // Writing the value a slot already holds leaves the object OBJ_SENT, so the next sync has
    // nothing to send for it.
    SetInt(o, 1, 4);
    SetString(o, 2, "x");
    EXPECT_EQ(ObjectState(o), OBJ_SENT);
    Frame();
    EXPECT_EQ(HostStats(b).bytessent, sent);
    EXPECT_TRUE(HostObjects(c, HOSTOBJ_MODIFIED).empty());
}

TEST_F(Star, ObjectCreatedAndClosedInOneFrameIsNeverSeen)
{
    auto o = CreateObject(b);
    SetString(o, 9, "afis");
    CloseObject(o);
    // Discarded before any sync, so neither a create nor a close is ever sent: bytessent stays the
    // same over all three frames.
    EXPECT_EQ(ObjectState(o), OBJ_DISCARDED);
    auto sent = HostStats(b).bytessent;
    for (int i = 0; i < 3; i++) {
        Frame();
        EXPECT_TRUE(HostObjects(a, HOSTOBJ_CREATED).empty());
        EXPECT_TRUE(HostObjects(c, HOSTOBJ_CREATED).empty());
        EXPECT_TRUE(HostObjects(c, HOSTOBJ_CLOSED).empty());
    }
    EXPECT_EQ(HostStats(b).bytessent, sent);
    EXPECT_EQ(ObjectState(o), OBJ_DISCARDED);
}

TEST_F(Star, LateJoinerReceivesEveryLiveObjectExactlyOnce)
{
    auto b1 = CreateObject(b), b2 = CreateObject(b), bgone = CreateObject(b);
    auto a1 = CreateObject(a);
    SetInt(b1, 0, 1);
    SetInt(b2, 0, 2);
    SetInt(a1, 0, 3);
    Frame();
    // bgone closes after it was sent and b2 changes to 22, so a late joiner should see b1, b2 and
    // a1 but not bgone.
    CloseObject(bgone);
    SetInt(b2, 0, 22);
    Frame();

    auto d = CreateHost();
    auto dmine = CreateObject(d); // made before joining: still announced
    SetInt(dmine, 0, 4);
    ASSERT_EQ(JoinHost(a, d, port), 1);
    SyncEach({a, d}); // the host's next sync sends it everything live, once
    auto made = HostObjects(d, HOSTOBJ_CREATED);
    ASSERT_EQ(made.size(), 3u);
    // The sum 1 + 22 + 3 = 26 checks values as well as count: b2 must arrive with its update, not
    // its first value 2.
    int sum = 0;
    for (auto &o : made)
        sum += GetInt(o, 0);
    EXPECT_EQ(sum, 1 + 22 + 3);
    // C already had the other objects, so the only new one is D's, relayed by A.
    SyncEach({a, c});
    EXPECT_EQ(HostObjects(c, HOSTOBJ_CREATED).size(), 1u); // the newcomer's object
    EXPECT_EQ(GetInt(HostObjects(c, HOSTOBJ_CREATED)[0], 0), 4);
    // Later frames must not repeat creates to D, which ends with four objects: three copies and
    // its own.
    for (int i = 0; i < 3; i++) {
        Frame();
        SyncHost(d);
        EXPECT_TRUE(HostObjects(d, HOSTOBJ_CREATED).empty());
    }
    EXPECT_EQ(HostObjects(d, HOSTOBJ_ALL).size(), 4u);
}

TEST_F(Star, LargeSnapshotArrivesWholeAcrossManyPackets)
{
    const int count = 3000; // ~400 KB of slots: many packets, many fragments
    for (int i = 0; i < count; i++) {
        auto o = CreateObject(a);
        SetInt(o, 0, i);
        // Slot 0 carries the index and slot 1 a 120-character string chosen by index modulo 26, so
        // each arrival can be checked on its own.
        SetString(o, 1, std::string(120, char('a' + i % 26)));
    }
    auto d = CreateHost();
    ASSERT_EQ(JoinHost(a, d, port), 1);
    std::vector<int> seen(count, 0);
    int total = 0;
    // The callback returns true to stop syncing; an index outside 0..count-1 stops at once, so the
    // checks below fail without indexing seen out of bounds.
    SyncUntil({a, d}, [&] {
        for (auto &o : HostObjects(d, HOSTOBJ_CREATED)) {
            int i = GetInt(o, 0);
            if (i < 0 || i >= count)
                return true; // fails below
            EXPECT_EQ(GetString(o, 1), std::string(120, char('a' + i % 26)));
            seen[i]++;
            total++;
        }
        return total >= count;
    });
    EXPECT_EQ(total, count);
    // Each index exactly once: none lost and none doubled across the many packets.
    for (int i = 0; i < count; i++)
        ASSERT_EQ(seen[i], 1) << i;
    EXPECT_EQ(HostStats(d).dropped, 0);
}

TEST_F(Star, MessagesReachOnlyTheOwnerOfTheirTargetOnce)
{
    auto target = CreateObject(b);
    // The marker string lets C pick out its copy of B's object from A's object.
    SetString(target, 9, "player___");
    auto hostobj = CreateObject(a);
    Frame();
    Frame();
    TNetObjectRef copy; // C's copy of B's object
    for (auto &o : HostObjects(c, HOSTOBJ_ALL))
        if (GetString(o, 9) == "player___")
            copy = o;
    ASSERT_TRUE(copy);

    auto m = CreateMessage(c);
    SetString(m, 3, "sl");
    SetInt(m, 1, 450);
    // C sends to its copy; syncing C, A, B carries the message to A and on to B, the owner.
    SendMessage(m, copy);
    SyncEach({c, a, b});
    auto got = HostMessages(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(GetString(got[0], 3), "sl");
    EXPECT_EQ(GetInt(got[0], 1), 450);
    // A only relays the message, so none lands in A's own list.
    EXPECT_TRUE(HostMessages(a).empty());
    SyncEach({c, a, b});
    EXPECT_TRUE(HostMessages(b).empty()); // once
    EXPECT_TRUE(HostMessages(c).empty());

    // To the host's own object; and to one's own object, without the network.
    TNetObjectRef hostcopy;
    // A's object never had slot 9 written, so its copy on C is the non-local one whose slot 9
    // reads empty.
    for (auto &o : HostObjects(c, HOSTOBJ_ALL))
        if (!ObjectIsLocal(o) && GetString(o, 9) == "")
            hostcopy = o;
    ASSERT_TRUE(hostcopy);
    auto m2 = CreateMessage(c);
    SetString(m2, 0, "na");
    SendMessage(m2, hostcopy);
    auto m3 = CreateMessage(b);
    SetString(m3, 0, "self");
    // B sends to its own object, and the message reaches B without passing through A.
    SendMessage(m3, target);
    SyncEach({c, b, a});
    ASSERT_EQ(HostMessages(a).size(), 1u);
    EXPECT_EQ(GetString(HostMessages(a)[0], 0), "na");
    ASSERT_EQ(HostMessages(b).size(), 1u);
    EXPECT_EQ(GetString(HostMessages(b)[0], 0), "self");
}

TEST_F(Star, MessageToAClosedTargetIsNotDelivered)
{
    auto target = CreateObject(b);
    Frame();
    auto copy = HostObjects(c, HOSTOBJ_CREATED).at(0);
    // B closes its object before syncing, while C's send below still points at C's open copy.
    CloseObject(target);
    auto m = CreateMessage(c);
    SetInt(m, 0, 1);
    SendMessage(m, copy); // C does not know yet
    // By the time the message arrives its target is closed, so it is not delivered, yet A counts
    // no drop.
    SyncEach({b, c, a, b, a, b});
    EXPECT_TRUE(HostMessages(b).empty());
    EXPECT_EQ(HostStats(a).dropped, 0); // a race, not an offence
}

TEST_F(Star, PeerThatDisconnectsHasItsObjectsClosedEverywhere)
{
    auto o1 = CreateObject(b), o2 = CreateObject(b);
    SetInt(o1, 0, 1);
    auto keep = CreateObject(c);
    Frame();
    // This extra round carries C's object to A and then B, so C sees three objects: its own and
    // B's two.
    SyncEach({c, a, b});
    ASSERT_EQ(HostObjects(c, HOSTOBJ_ALL).size(), 3u);

    // CloseHost closes B's own objects at once, locally; A and C learn only over the network.
    CloseHost(b);
    EXPECT_EQ(ObjectState(o1), OBJ_CLOSED);
    // A keeps only C's object once it closes B's two copies, and one peer remains.
    ASSERT_TRUE(SyncUntil({a, c}, [&] { return HostObjects(a, HOSTOBJ_ALL).size() == 1; }));
    EXPECT_EQ(HostPeers(a), 1);
    // C hears of the closures from A's relay, at its next sync.
    ASSERT_TRUE(SyncUntil({a, c}, [&] { return HostObjects(c, HOSTOBJ_ALL).size() == 1; }, 50));
    EXPECT_EQ(HostObjects(c, HOSTOBJ_ALL)[0], keep);
}

// What a leaving machine wrote in its last sync still reaches the others
// before its objects close (a player's final "I am dead" must not be lost).
TEST_F(Star, LastWritesBeforeCloseHostArriveBeforeTheClosure)
{
    auto o = CreateObject(b);
    SetInt(o, 6, 0);
    Frame();
    auto copy = HostObjects(c, HOSTOBJ_CREATED).at(0);
    SetInt(o, 6, 1);
    SyncHost(b);
    CloseHost(b);
    // The update written before CloseHost must be applied before the copy closes, so slot 6 reads
    // 1, not 0.
    ASSERT_TRUE(SyncUntil({a, c}, [&] { return ObjectState(copy) == OBJ_CLOSED; }, 2000));
    EXPECT_EQ(GetInt(copy, 6), 1);
}

TEST_F(Star, PeerThatFallsSilentTimesOut)
{
    // Shortened timeouts on A let the silent B be dropped within the bounded wait below.
    SetHostTimeout(a, 200, 400);
    auto o = CreateObject(b);
    Frame();
    auto copy = HostObjects(c, HOSTOBJ_CREATED).at(0);
    // B stops syncing: no acks, no pings. Bounded: 5000 rounds of ~1 ms.
    ASSERT_TRUE(SyncUntil({a, c}, [&] { return ObjectState(copy) == OBJ_CLOSED; }, 5000));
    // Only C stays connected to A.
    EXPECT_EQ(HostPeers(a), 1);
}

// Without the host nobody hears anybody: the joined machines keep what they
// last heard, open, and learn why, rather than seeing everyone close.
TEST_F(Star, PeersKeepTheirCopiesAndHearWhyWhenTheHostGoes)
{
    auto o = CreateObject(a);
    auto p = CreateObject(c);
    SetInt(o, 1, 5);
    Frame();
    Frame();
    // C's object needs the third Frame: A relays it in the second, after B has already synced.
    Frame(); // C's object through A to B
    ASSERT_EQ(HostObjects(b, HOSTOBJ_ALL).size(), 2u);
    // When the listening host closes, both peers end with no peers and a reason, and none of their
    // copies is closed.
    CloseHost(a);
    ASSERT_TRUE(SyncUntil({b, c}, [&] { return HostPeers(b) == 0 && HostPeers(c) == 0; }, 2000));
    for (auto &h : {b, c}) {
        EXPECT_EQ(HostDropReason(h), "the host closed the game");
        EXPECT_TRUE(HostObjects(h, HOSTOBJ_CLOSED).empty());
    }
    auto copies = HostObjects(b, HOSTOBJ_ALL);
    ASSERT_EQ(copies.size(), 2u);
    for (auto &copy : copies)
        EXPECT_EQ(ObjectState(copy), OBJ_SENT);
    // A's object reached B before C's, so it comes first and still reads 5.
    EXPECT_EQ(GetInt(copies[0], 1), 5);
    // A further sync without the host still closes nothing.
    SyncEach({b, c});
    EXPECT_EQ(HostObjects(b, HOSTOBJ_ALL).size(), 2u);
    (void)p;
}

TEST_F(Star, AHostWhoseGameBeganRefusesJoinsWithTheReason)
{
    HostGameStarted(b); // only a listening host has a game to begin
    auto late = CreateHost();
    // Once A's game has begun a new join is refused and the joiner learns why, while the two
    // joined peers stay.
    HostGameStarted(a);
    EXPECT_EQ(JoinHost(a, late, port, 2000), 0);
    EXPECT_EQ(HostDropReason(late), "the game has already started");
    EXPECT_EQ(HostPeers(a), 2);
    // a new game on the host takes joins again
    CloseHost(a);
    ASSERT_EQ(ListenHostAt(a, "127.0.0.1", port), 1);
    EXPECT_EQ(JoinHost(a, late, port, 2000), 1);
}

TEST_F(Star, TheHostRemovesOneMachine)
{
    auto o = CreateObject(b);
    auto keep = CreateObject(c);
    Frame();
    Frame();
    // A lists the joined machines in join order, B then C, by the ids each reports through
    // HostMachine.
    std::vector<int> ids = HostMachines(a);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], HostMachine(b));
    EXPECT_EQ(ids[1], HostMachine(c));
    EXPECT_TRUE(HostMachines(b).empty()) << "only the listening host knows the machines";
    DropMachine(a, NET_HOSTID); // not itself
    DropMachine(b, HostMachine(c)); // nor a joined machine anybody
    // Dropping B takes it off A's list at once; B learns the reason and C sees B's object close
    // over the following syncs.
    DropMachine(a, HostMachine(b));
    EXPECT_EQ(HostMachines(a), std::vector<int>{HostMachine(c)});
    ASSERT_TRUE(SyncUntil({a, b, c}, [&] { return HostPeers(b) == 0 && HostObjects(c, HOSTOBJ_ALL).size() == 1; }, 2000));
    EXPECT_EQ(HostDropReason(b), "removed by the host");
    EXPECT_EQ(HostObjects(a, HOSTOBJ_ALL).size(), 1u);
    EXPECT_EQ(HostObjects(c, HOSTOBJ_ALL)[0], keep);
    EXPECT_EQ(HostPeers(a), 1);
    (void)o;
}

TEST(NetConnect, ToAPortNobodyListensOnFails)
{
    auto h = CreateHost();
    auto o = CreateObject(h);
    // Nobody listens on a fresh FreePort, so the connect fails and leaves no peers.
    EXPECT_EQ(ConnectHost(h, "127.0.0.1", FreePort(), 300), 0);
    EXPECT_EQ(HostPeers(h), 0);
    SetInt(o, 0, 1); // the host still works locally
    SyncHost(h);
    EXPECT_EQ(ObjectState(o), OBJ_SENT);
}

TEST(NetConnect, BadArgumentsFail)
{
    auto h = CreateHost();
    EXPECT_EQ(ConnectHost(nullptr, "127.0.0.1", 6024, 100), 0);
    // Port 0 cannot be connected to, and 70000 is above the 16-bit maximum of 65535.
    EXPECT_EQ(ConnectHost(h, "127.0.0.1", 0, 100), 0);
    EXPECT_EQ(ConnectHost(h, "127.0.0.1", 70000, 100), 0);
    EXPECT_EQ(ListenHost(nullptr, 6024), 0);
    EXPECT_EQ(ListenHostAt(h, "127.0.0.1", -1), 0);
}

TEST(NetListen, OnATakenPortFails)
{
    int port = FreePort();
    auto first = CreateHost(), second = CreateHost();
    ASSERT_EQ(ListenHostAt(first, "127.0.0.1", port), 1);
    // Both ListenHost and ListenHostAt fail on a port another host already holds.
    EXPECT_EQ(ListenHost(second, port), 0);
    EXPECT_EQ(ListenHostAt(second, "127.0.0.1", port), 0);
    EXPECT_EQ(ListenHostAt(first, "127.0.0.1", FreePort()), 0); // already listening
    CloseHost(first);
    EXPECT_EQ(ListenHostAt(second, "127.0.0.1", port), 1); // free again
}

} // namespace

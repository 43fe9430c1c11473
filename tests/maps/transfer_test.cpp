// Sending the loaded map from the hosting machine and taking it in on a
// joined one; both hosts live in this process and share one world, so the
// world is emptied between sending and receiving.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "maps.h"
#include "maps/transfer.h"
#include "maps_fixture.h"
#include "platform/net.h"
#include "platform/net_internal.h"
#if __has_include("../platform/net_helpers.h")
#include "../platform/net_helpers.h"
// The first and last network tests need the helper header and skip or drop out when it is not
// there.
#define HAVE_NET_HELPERS 1
#endif

namespace {

class Transfer : public MapsTest {
protected:
    // A message with a tag and ints in slots 1.., or Null when the
    // replication layer does not keep slots yet.
    TNetObjectRef Message(const char *tag, std::initializer_list<int> ints)
    {
        auto m = CreateMessage(host);
        SetString(m, 0, tag);
        int slot = 1;
        for (int v : ints)
            SetInt(m, slot++, v);
        // A tag that does not read back gives null. Tests check for that and skip.
        return GetString(m, 0) == tag ? m : nullptr;
    }
    // The message as if the listening host had sent it.
    static TNetObjectRef FromHost(const TNetObjectRef &m)
    {
        NetStampSender(m, NET_HOSTID);
        return m;
    }
};

TEST_F(Transfer, MapArrivesWholeOnTheJoinedMachine)
{
#ifndef HAVE_NET_HELPERS
    GTEST_SKIP() << "needs the replication layer";
#else
    auto other = CreateHost();
    int port = FreePort();
    // If listening or joining fails, the second host is closed before skipping.
    if (!ListenHostAt(host, "127.0.0.1", port) || !JoinHost(host, other, port)) {
        CloseHost(other);
        GTEST_SKIP() << "needs the replication layer";
    }
    // The joined machine's object is marked with "player___". Both hosts sync, up to 200 rounds,
    // until the listening host holds a copy it does not own, and that copy becomes the target.
    auto mine = CreateObject(other); // the joined machine's lobby object
    SetString(mine, 2, "player___");
    TNetObjectRef target;
    for (int i = 0; i < 200 && !target; i++) {
        SyncHost(other);
        SyncHost(host);
        for (auto &o : HostObjects(host, HOSTOBJ_ALL))
            if (!ObjectIsLocal(o))
                target = o;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(target, nullptr);

    ASSERT_TRUE(GenerateMaps("."));
    // listmaps fills files from 1 to nofiles, and the entry named "tiny" becomes chosenmap.
    listmaps();
    for (int i = 1; i <= nofiles; i++)
        if (files[i]->name == "tiny")
            chosenmap = files[i];
    ASSERT_NE(chosenmap, nullptr);
    ASSERT_TRUE(loadmap("tiny"));
    tableclear(mines, 2); // empty slots are not sent
    tableclear(blocks, 5);
    TMapData sent = currentmap();
    // Entries at 0,0 are left out of the expected copy, so they play no part in the byte
    // comparison at the end.
    std::erase_if(sent.mines, [](const TMapPoint &p) { return p.x == 0 && p.y == 0; });
    std::erase_if(sent.blocks, [](const TMapBlock &b) { return b.x == 0 && b.y == 0; });
    int sentspawns = nospawns, sentplayers = mapplayers;
    sendmap(target);

    // A blank 10 x 10 map replaces the world, and chosenmap is cleared. That way the size, counts
    // and map name checked below can only come from the received messages.
    ASSERT_TRUE(loadmapbytes("blank", Ints({10, 10, 0, 0})));
    chosenmap = nullptr;
    // receivemap returns 1 for each map message it handles, so received adds them up. The loop
    // stops at expected or after 400 rounds.
    int received = 0, expected = 2 + int(sent.mines.size() + sent.blocks.size() + sent.stripes.size() + sent.lights.size());
    for (int i = 0; i < 400 && received < expected; i++) {
        SyncHost(host);
        SyncHost(other);
        for (auto &m : HostMessages(other))
            received += receivemap(m);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    CloseHost(other);
    ASSERT_EQ(received, expected);
    TMapData got = currentmap();
    EXPECT_EQ(mapw, sent.w);
    EXPECT_EQ(maph, sent.h);
    EXPECT_EQ(nospawns, sentspawns) << "only the count of start positions travels";
    EXPECT_EQ(mapplayers, sentplayers);
    ASSERT_NE(chosenmap, nullptr);
    EXPECT_EQ(chosenmap->name, "tiny");
    // Only counts of starts and players travel, so those are copied from the sent map before both
    // are encoded and compared.
    got.spawns = sent.spawns;
    got.players = sent.players;
    EXPECT_EQ(EncodeMap(got), EncodeMap(sent));
#endif
}

TEST_F(Transfer, ImpossibleItemsAreDroppedWithAMessage)
{
    if (!Message("x", {}))
        GTEST_SKIP() << "needs the replication layer";
    ASSERT_TRUE(loadmapbytes("m", Ints({50, 60, 2})));
    // Each entry must still be handled, returning 1, and must add a line to the afises table. Some
    // of the values are INT_MAX or negative.
    const struct {
        const char *tag;
        std::initializer_list<int> ints;
    } bad[] = {
        {"wh", {300, 50}},
        {"wh", {-1, 50}},
        {"mn", {-30, 40}},
        {"mn", {40, 9000}},
        {"bl", {40, 40, 34, 1, 1, 1}},
        {"bl", {7000, 40, 3, 1, 1, 1}},
        {"bl", {40, 40, 3, 1, 256, 1}},
        {"st", {2147483647, 40, 90, 40, 1, 1, 1, 0}},
        {"st", {40, 40, 90, 40, 1, 1, 1, 2147483647}},
        {"li", {40, 40, 2147483647, 0, 90, 1, 1, 1, 0}},
        {"li", {40, 40, 0, 0, 90, 1, -1, 1, 0}},
    };
    for (auto &b : bad) {
        int lines = noafises;
        EXPECT_EQ(receivemap(FromHost(Message(b.tag, b.ints))), 1) << b.tag;
        EXPECT_GT(noafises, lines) << b.tag;
    }
    // A "na" message naming "evil" with 5000 and 2 is handled, but it must leave chosenmap null
    // and keep the size.
    auto na = Message("na", {});
    SetString(na, 1, "evil");
    SetInt(na, 2, 5000);
    SetInt(na, 3, 2);
    EXPECT_EQ(receivemap(FromHost(na)), 1);
    EXPECT_EQ(chosenmap, nullptr);
    EXPECT_EQ(mapw, 50);
    EXPECT_EQ(maph, 60);
    EXPECT_EQ(nomines + noblocks, 0);
    // An unknown tag that is not stamped as coming from the host returns 0.
    EXPECT_EQ(receivemap(Message("zz", {1, 2})), 0) << "not a map message";
}

} // namespace

namespace {

TEST_F(Transfer, NewMapClearsTerrainPastTheOldEdge)
{
    auto na = Message("na", {0, 3, 2}); // slot 1 becomes the name below
    if (!na)
        GTEST_SKIP() << "needs the replication layer";
    SetString(na, 1, "next");
    // a 20 x 20 map may keep a block far past its own edge
    ASSERT_TRUE(loadmapbytes("old", Ints({20, 20, 0, 0, 0, 1, 3015, 3015, 3, 1, 1, 1})));
    // The block at 3015,3015 falls on tile 3015/30 = 100, far outside the 20 x 20 map.
    ASSERT_EQ(blocked[100][100], 1);
    // A "na" message from the host must empty that cell and the blocks table. It also sets 3
    // starts and 2 players.
    EXPECT_EQ(receivemap(FromHost(na)), 1);
    EXPECT_EQ(blocked[100][100], 0);
    EXPECT_EQ(noblocks, 0);
    ASSERT_NE(chosenmap, nullptr);
    EXPECT_EQ(chosenmap->name, "next");
    EXPECT_EQ(nospawns, 3);
    EXPECT_EQ(mapplayers, 2);
}

} // namespace

#ifdef HAVE_NET_HELPERS
namespace {

// Sends a "wh" map message from `from` to the copy of `target` it holds.
void SendSize(const THostRef &from, const TNetObjectRef &target, int w, int h)
{
    // Sends to each copy, held by from, of an object with the same owner as target, that from does
    // not own itself.
    for (auto &o : HostObjects(from, HOSTOBJ_ALL))
        if (!ObjectIsLocal(o) && ObjectOwner(o) == ObjectOwner(target)) {
            auto m = CreateMessage(from);
            SetString(m, 0, "wh");
            SetInt(m, 1, w);
            SetInt(m, 2, h);
            SendMessage(m, o);
        }
}

TEST_F(Transfer, MapMessagesAreTakenOnlyFromTheListeningHost)
{
    // forger joins like any other machine. Only host listens.
    auto joined = CreateHost(), forger = CreateHost();
    int port = FreePort();
    ASSERT_EQ(ListenHostAt(host, "127.0.0.1", port), 1);
    ASSERT_EQ(JoinHost(host, joined, port), 1);
    ASSERT_EQ(JoinHost(host, forger, port), 1);
    auto lobbyobj = CreateObject(joined);
    SetString(lobbyobj, 2, "player___");
    // True once h holds an object owned by the joined machine.
    auto seen = [&](const THostRef &h) {
        for (auto &o : HostObjects(h, HOSTOBJ_ALL))
            if (ObjectOwner(o) == HostMachine(joined))
                return true;
        return false;
    };
    // Sync goes on until both host and forger hold the joined machine's object, with a limit of
    // 500.
    ASSERT_TRUE(SyncUntil({joined, host, forger}, [&] { return seen(host) && seen(forger); }, 500));
    ASSERT_TRUE(loadmapbytes("m", Ints({50, 60, 2})));

    // Both send the joined machine a size; only the host's is taken.
    SendSize(forger, lobbyobj, 7, 7);
    // Every message must return 1. Those stamped NET_HOSTID count as taken and all others as
    // ignored.
    int taken = 0, ignored = 0;
    // want is a running total, so receive(2) waits for one more message after receive(1). Each
    // call stops after 500 rounds at most.
    auto receive = [&](int want) {
        for (int i = 0; i < 500 && taken + ignored < want; i++) {
            SyncEach({forger, host, joined});
            for (auto &m : HostMessages(joined)) {
                bool fromhost = MessageSender(m) == NET_HOSTID;
                EXPECT_EQ(receivemap(m), 1);
                (fromhost ? taken : ignored)++;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    receive(1);
    EXPECT_EQ(ignored, 1);
    // The forger's 7 x 7 must leave the width at 50.
    EXPECT_EQ(mapw, 50) << "a joined machine cannot hand out a map";
    SendSize(host, lobbyobj, 8, 9);
    receive(2);
    EXPECT_EQ(taken, 1);
    // The host's size is applied, giving 8 x 9.
    EXPECT_EQ(mapw, 8);
    EXPECT_EQ(maph, 9);
    CloseHost(forger);
    CloseHost(joined);
}

} // namespace
#endif

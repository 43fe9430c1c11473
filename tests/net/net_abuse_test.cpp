// A listening host under hostile load from raw ENet clients on loopback:
// each attack ends with the offender cut off (or refused) and the honest
// peer still in step. Limits are shrunk through the test hook so that every
// case stays small and quick; no assertion depends on timing.
#include "../platform/net_raw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace {

// A listening host, an honest peer that writes a counter and an observer
// that must keep seeing it.
struct Arena {
    int port = FreePort();
    THostRef a = CreateHost(), honest = CreateHost(), watcher = CreateHost();
    TNetObjectRef counter;
    int value = 0;

    bool Up()
    {
        if (ListenHostAt(a, "127.0.0.1", port) != 1 || JoinHost(a, honest, port) != 1 ||
            JoinHost(a, watcher, port) != 1)
            return false;
        counter = CreateObject(honest);
        return InStep(1);
    }
    TNetObjectRef Seen() const
    {
        for (auto &o : HostObjects(watcher, HOSTOBJ_ALL))
            if (ObjectOwner(o) == HostMachine(honest) && GetInt(o, 0) == 1000)
                return o;
        return nullptr;
    }
    // Writes a new value and waits until the watcher sees it.
    bool InStep(int v, const std::function<void()> &each = [] {})
    {
        value = v;
        SetInt(counter, 0, 1000);
        SetInt(counter, 1, v);
        return SyncUntil({honest, a, watcher}, [&] {
            each();
            auto o = Seen();
            return o && GetInt(o, 1) == v;
        }, 1000);
    }
};

// Raw attackers, each from its own loopback address.
struct Gang {
    std::vector<std::unique_ptr<RawClient>> raw;
    RawClient &Join(const THostRef &host, int port, int k, bool hello = true)
    {
        raw.push_back(std::make_unique<RawClient>());
        raw.back()->Join(host, port, NET_VERSION, Loopback(k).c_str(), hello);
        return *raw.back();
    }
    int Cut(int reason) const
    {
        int n = 0;
        for (auto &r : raw)
            n += r->reason == reason;
        return n;
    }
    void Pump()
    {
        for (auto &r : raw)
            r->Pump();
    }
};

TEST(NetAbuse, MachineNumbersAreReusedOnceTheirOwnerLeft)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).maxpeerid = 4; // numbers 2, 3, 4
    auto keeper = CreateHost();
    ASSERT_EQ(JoinHost(s.a, keeper, s.port), 1);
    auto kept = CreateObject(keeper);
    SyncUntil({keeper, s.a}, [&] { return HostObjects(s.a, HOSTOBJ_ALL).size() == 1; }, 300);
    std::vector<int> ids;
    for (int k = 0; k < 8; k++) { // far more joins than numbers
        RawClient x;
        ASSERT_TRUE(x.Join(s.a, s.port, NET_VERSION, Loopback(k).c_str())) << "join " << k;
        ids.push_back(int(x.id));
        x.Send(CreateRecord(x.id, 1, 9, "tank"));
        ASSERT_TRUE(SyncUntil({s.a}, [&] { return HostObjects(s.a, HOSTOBJ_ALL).size() == 2; }, 300));
        x.Leave();
        ASSERT_TRUE(SyncUntil({s.a}, [&] { return HostPeers(s.a) == 1; }, 3000));
    }
    for (int id : ids) {
        EXPECT_GE(id, 3);
        EXPECT_LE(id, 4);
        EXPECT_NE(id, HostMachine(keeper)) << "never the number of a machine still joined";
    }
    EXPECT_EQ(ObjectOwner(HostObjects(s.a, HOSTOBJ_ALL)[0]), HostMachine(keeper));
    EXPECT_EQ(HostObjects(s.a, HOSTOBJ_ALL).size(), 1u);
}

TEST(NetAbuse, ConnectsPerAddressAreLimited)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).connectspersecond = 1;
    RawClient first, second, elsewhere;
    ASSERT_TRUE(first.Join(s.a, s.port, NET_VERSION, Loopback(0).c_str()));
    first.Leave();
    EXPECT_FALSE(second.Join(s.a, s.port, NET_VERSION, Loopback(0).c_str()));
    EXPECT_EQ(second.reason, DROP_ADDRESS);
    EXPECT_TRUE(elsewhere.Join(s.a, s.port, NET_VERSION, Loopback(1).c_str()));
}

TEST(NetAbuse, CopyCapExhaustionLeavesTheHonestPeerInStep)
{
    Arena s;
    ASSERT_TRUE(s.Up());
    Gang gang;
    for (int k = 0; k < 5; k++) {
        RawClient &x = gang.Join(s.a, s.port, k);
        ASSERT_NE(x.id, 0u);
        std::vector<uint8_t> b;
        for (uint32_t id = 1; id <= uint32_t(NET_MAXPEEROBJECTS) + 100; id++) {
            auto r = CreateRecord(x.id, id, 9, "tank");
            b.insert(b.end(), r.begin(), r.end());
            if (b.size() > 30000) {
                x.Send(b);
                b.clear();
            }
        }
        x.Send(b);
    }
    ASSERT_TRUE(SyncUntil({s.a}, [&] {
        gang.Pump();
        return gang.Cut(DROP_QUOTA) == 5;
    }, 3000));
    // A packet of the honest peer with a new object and a change still goes
    // through, and the watcher sees both.
    auto extra = CreateObject(s.honest);
    SetInt(extra, 0, 7);
    EXPECT_TRUE(s.InStep(2));
    EXPECT_TRUE(SyncUntil({s.honest, s.a, s.watcher}, [&] { return HostObjects(s.watcher, HOSTOBJ_ALL).size() == 2; }, 100));
    EXPECT_EQ(HostPeers(s.a), 2);
    EXPECT_EQ(HostStats(s.a).cut, 5);
}

TEST(NetAbuse, StringBytesPerPeerAreBoundedAndTheOffenderIsTold)
{
    Arena s;
    ASSERT_TRUE(s.Up());
    NetLimits(s.a).peerstrings = 64 << 10;
    auto greedy = CreateHost();
    ASSERT_EQ(JoinHost(s.a, greedy, s.port), 1);
    for (int k = 0; k < 20; k++)
        SetString(CreateObject(greedy), 3, std::string(NET_MAXSTRING, 'x'));
    ASSERT_TRUE(SyncUntil({greedy, s.a}, [&] { return HostDropReason(greedy) != ""; }, 1000));
    EXPECT_EQ(HostDropReason(greedy), "too many objects");
    EXPECT_EQ(HostPeers(greedy), 0);
    int own = 0;
    for (auto &o : HostObjects(greedy, HOSTOBJ_ALL))
        own += ObjectIsLocal(o);
    EXPECT_EQ(own, 20) << "its own objects stay";
    EXPECT_TRUE(HostObjects(greedy, HOSTOBJ_CLOSED).empty()) << "what it heard of others stays as last heard";
    EXPECT_TRUE(s.InStep(3));
    EXPECT_EQ(HostObjects(s.watcher, HOSTOBJ_ALL).size(), 1u) << "the offender's objects closed everywhere";
    EXPECT_EQ(HostDropReason(s.honest), "");
}

TEST(NetAbuse, FloodsAndForeignChannelsAreCutOff)
{
    Arena s;
    ASSERT_TRUE(s.Up());
    NetLimits(s.a).packetspersecond = 300;
    Gang gang;
    RawClient &unsequenced = gang.Join(s.a, s.port, 0);
    RawClient &unreliable = gang.Join(s.a, s.port, 1);
    RawClient &flood = gang.Join(s.a, s.port, 2);
    RawClient &records = gang.Join(s.a, s.port, 3);
    auto nothing = CreateRecord(unsequenced.id, 1, 0, "");
    ASSERT_TRUE(SyncUntil({s.a}, [&] { return true; }, 1));
    for (int i = 0; i < 50; i++) {
        unsequenced.Send(CreateRecord(unsequenced.id, uint32_t(i + 1), 0, ""), 0, ENET_PACKET_FLAG_UNSEQUENCED);
        unreliable.Send(CreateRecord(unreliable.id, uint32_t(i + 1), 0, ""), 1, 0);
    }
    // Valid do-nothing records: many small packets, or few huge ones.
    flood.Send(CreateRecord(flood.id, 1, 0, ""));
    for (int i = 0; i < 600; i++)
        flood.Send(UpdateRecord(flood.id, 1, 0, i));
    NetLimits(s.a).recordspersecond = 5000;
    records.Send(CreateRecord(records.id, 1, 0, ""));
    std::vector<uint8_t> big;
    for (int i = 0; i < 6000; i++) {
        auto r = UpdateRecord(records.id, 1, 0, i);
        big.insert(big.end(), r.begin(), r.end());
    }
    records.Send(big);
    ASSERT_TRUE(SyncUntil({s.a}, [&] {
        gang.Pump();
        return gang.Cut(DROP_BADDATA) == 2 && gang.Cut(DROP_FLOOD) == 2;
    }, 3000));
    EXPECT_TRUE(s.InStep(4));
    EXPECT_EQ(HostPeers(s.a), 2);
}

// No message of the honest peer is lost to a peer that floods the inbox.
TEST(NetAbuse, MessageFloodIsCutOffAndHonestMessagesArrive)
{
    Arena s;
    ASSERT_TRUE(s.Up());
    auto target = CreateObject(s.a);
    TNetObjectRef copy;
    ASSERT_TRUE(SyncUntil({s.a, s.honest}, [&] {
        for (auto &o : HostObjects(s.honest, HOSTOBJ_ALL))
            if (ObjectOwner(o) == NET_HOSTID)
                copy = o;
        return copy != nullptr;
    }, 300));
    TSlot slots[NET_SLOTS];
    std::vector<uint8_t> flood, one;
    PutObjectRecord(one, REC_MESSAGE, NET_HOSTID, uint32_t(target->id), slots, 0);
    for (int k = 0; k <= NET_MAXPEERMESSAGES; k++) // one more than its share of a sync
        flood.insert(flood.end(), one.begin(), one.end());
    Gang gang;
    RawClient &x = gang.Join(s.a, s.port, 0);
    x.Send(flood, 1);
    auto m = CreateMessage(s.honest);
    SetInt(m, 1, 77);
    SendMessage(m, copy);
    SyncHost(s.honest);
    int honest = 0, others = 0;
    ASSERT_TRUE(SyncUntil({s.a}, [&] {
        gang.Pump();
        for (auto &msg : HostMessages(s.a))
            (GetInt(msg, 1) == 77 ? honest : others)++;
        return x.reason != 0 && honest == 1;
    }, 1000));
    EXPECT_EQ(x.reason, DROP_FLOOD);
    EXPECT_EQ(honest, 1);
    EXPECT_EQ(others, 0) << "the flood is refused whole";
}

TEST(NetAbuse, IdleJoinsDoNotHoldTheSlots)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).hello_ms = 60000; // none is let go while the slots fill, however slow the machine
    Gang gang;
    for (int k = 0; k < NET_MAXPEERS; k++)
        ASSERT_NE(gang.Join(s.a, s.port, k / 2, false).id, 0u) << k;
    EXPECT_EQ(gang.Join(s.a, s.port, 100, false).reason, DROP_FULL);
    EXPECT_EQ(gang.Join(s.a, s.port, 0, false).reason, DROP_ADDRESS) << "two from one address at most in a full game";
    // Once their time is up the idle ones are let go, and an honest machine gets in.
    NetLimits(s.a).hello_ms = 0;
    ASSERT_TRUE(SyncUntil({s.a}, [&] {
        gang.Pump();
        return gang.Cut(DROP_IDLE) == NET_MAXPEERS;
    }, 3000));
    // The honest machine says hello on its first sync after the welcome, which
    // on a slow or loaded machine comes a while later: it gets the usual time.
    NetLimits(s.a).hello_ms = 60000;
    EXPECT_EQ(JoinHost(s.a, s.honest, s.port), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a slow machine
    SyncEach({s.honest, s.a});
    EXPECT_EQ(HostPeers(s.a), 1);
}

TEST(NetAbuse, JoinersThatNeverReadAreSentPiecesAndCutOff)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    TNetLimits &lim = NetLimits(s.a);
    lim.piece = 32 << 10;
    lim.piecewhilequeued = 64 << 10;
    lim.maxqueued = 256 << 10;
    SetHostTimeout(s.a, 500, 1000); // the ones that stop reading are let go soon
    for (int k = 0; k < 500; k++) // 2 MB of strings
        SetString(CreateObject(s.a), 2, std::string(NET_MAXSTRING, char('a' + k % 26)));
    SyncHost(s.a);
    Gang gang; // they join, say hello and never read again
    for (int k = 0; k < 6; k++)
        ASSERT_NE(gang.Join(s.a, s.port, k).id, 0u);
    ASSERT_EQ(JoinHost(s.a, s.honest, s.port), 1);
    ASSERT_EQ(JoinHost(s.a, s.watcher, s.port), 1);
    s.counter = CreateObject(s.honest);
    size_t most = 0;
    double slowest = 0;
    auto watch = [&] {
        for (auto &l : s.a->links)
            most = std::max(most, NetQueuedBytes(l));
        auto t0 = std::chrono::steady_clock::now();
        SyncHost(s.a);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (int v = 1; v <= 5; v++)
        ASSERT_TRUE(s.InStep(v, watch)) << v;
    EXPECT_EQ(HostObjects(s.watcher, HOSTOBJ_ALL).size(), 501u);
    EXPECT_LE(most, lim.maxqueued + NET_PACKET) << "nobody's queue grew past the cap";
    printf("most bytes queued to one peer: %zu, slowest host sync: %.1f ms\n", most, slowest);
    EXPECT_TRUE(SyncUntil({s.honest, s.a, s.watcher}, [&] { return HostPeers(s.a) == 2; }, 3000));
    EXPECT_TRUE(s.InStep(6));
}

// Whatever changes while a joiner is sent the state piece by piece, it ends
// up with exactly the host's objects and values.
TEST(NetAbuse, PacedFullStateEndsConsistent)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).piece = 8 << 10;
    ASSERT_EQ(JoinHost(s.a, s.honest, s.port), 1);
    std::vector<TNetObjectRef> own, theirs;
    for (int k = 0; k < 200; k++) {
        own.push_back(CreateObject(s.a));
        SetString(own.back(), 2, std::string(200, 'h'));
        SetInt(own.back(), 1, k);
        theirs.push_back(CreateObject(s.honest));
        SetInt(theirs.back(), 1, -k);
    }
    SyncUntil({s.honest, s.a}, [&] { return HostObjects(s.a, HOSTOBJ_ALL).size() == 400; }, 500);
    ASSERT_EQ(JoinHost(s.a, s.watcher, s.port), 1);
    for (int round = 0; round < 20; round++) { // changes early and late in the walk
        SetInt(own[size_t(round * 10)], 1, 1000 + round);
        SetInt(own[size_t(199 - round)], 1, 2000 + round);
        SetInt(theirs[size_t(round * 7)], 1, 3000 + round);
        CloseObject(own[size_t(round * 10 + 5)]);
        SetInt(CreateObject(s.a), 1, 4000 + round);
        SyncEach({s.honest, s.a, s.watcher});
    }
    auto same = [&] {
        std::map<std::pair<int, int>, int> want, got;
        for (auto &o : HostObjects(s.a, HOSTOBJ_ALL))
            want[{ObjectOwner(o), int(o->id)}] = GetInt(o, 1);
        for (auto &o : HostObjects(s.watcher, HOSTOBJ_ALL))
            got[{ObjectOwner(o), int(o->id)}] = GetInt(o, 1);
        return want == got;
    };
    EXPECT_TRUE(SyncUntil({s.honest, s.a, s.watcher}, same, 500));
    EXPECT_EQ(HostObjects(s.watcher, HOSTOBJ_ALL).size(), 400u);
    EXPECT_EQ(HostStats(s.watcher).dropped, 0);
}

// Machines that join, send their share and leave, again and again, leave
// nothing behind: no outgoing list, no room held for them.
TEST(NetAbuse, DepartedMachinesLeaveNothingBehind)
{
    Arena s;
    ASSERT_TRUE(s.Up());
    NetLimits(s.a).connectspersecond = 1000;
    for (int k = 0; k < 200; k++) {
        RawClient x;
        ASSERT_TRUE(x.Join(s.a, s.port, NET_VERSION, Loopback(k % 8).c_str())) << k;
        std::vector<uint8_t> b;
        for (uint32_t id = 1; id <= 12; id++) {
            auto r = CreateRecord(x.id, id, 3, std::string(NET_MAXSTRING, char('a' + k % 26)));
            b.insert(b.end(), r.begin(), r.end());
        }
        x.Send(b);
        ASSERT_TRUE(SyncUntil({s.a, s.honest, s.watcher}, [&] { return HostObjects(s.a, HOSTOBJ_ALL).size() == 13; }, 500)) << k;
        x.Leave();
        ASSERT_TRUE(SyncUntil({s.a, s.honest, s.watcher}, [&] { return HostPeers(s.a) == 2; }, 3000)) << k;
    }
    EXPECT_EQ(HostDropReason(s.watcher), "");
    EXPECT_TRUE(s.InStep(2));
    SyncHost(s.a);
    EXPECT_LE(s.a->groups.lists.size(), 40u) << "a list for every machine ever seen";
    EXPECT_LE(s.a->groups.Room() + s.a->msggroups.Room(), size_t(2) << 20) << "room kept for departed machines";
    EXPECT_LE(s.a->groups.where.size(), 3u);
}

// Datagrams with no handshake, from anywhere, as fast as a thread sends
// them: the host drains its socket every frame and throws them away, so
// the players' own still get through and nobody times out.
TEST(NetAbuse, GarbageDatagramsDoNotBlindTheHost)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "a flood measures throughput: the sanitizer build is too slow to drain it in time";
#endif
    Arena s;
    ASSERT_TRUE(s.Up());
    for (auto &h : {s.a, s.honest, s.watcher})
        SetHostTimeout(h, 400, 800);
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread garbage([&] {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        inet_pton(AF_INET, Loopback(0).c_str(), &from.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        to.sin_port = htons(uint16_t(s.port));
        bind(fd, (sockaddr *)&from, sizeof from);
        uint8_t junk[16];
        // 60 a millisecond (60,000/s), well past the 40,000/s that blinded the
        // host when it stopped reading at the first idle service; paced, so the
        // test does not measure how fast a loaded machine can send.
        auto start = std::chrono::steady_clock::now();
        for (long k = 0; !stop && k < 20000000; k++) {
            if (k % 60 == 0)
                std::this_thread::sleep_until(start + std::chrono::milliseconds(k / 60));
            for (int i = 0; i < 16; i++)
                junk[i] = uint8_t(k * 31 + i * 7);
            junk[0] &= 0x0f; // a peer number ENet would look up
            sendto(fd, junk, sizeof junk, 0, (sockaddr *)&to, sizeof to);
            sent++;
        }
        close(fd);
    });
    // 90 frames paced like the game's: the socket fills between two syncs.
    bool alive = true;
    for (int f = 1; f <= 90 && alive; f++) {
        SetInt(s.counter, 1, 10000 + f);
        SyncEach({s.honest, s.a, s.watcher});
        alive = HostPeers(s.a) == 2 && HostPeers(s.watcher) == 1 && HostPeers(s.honest) == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    stop = true;
    garbage.join();
    EXPECT_TRUE(alive) << "an honest link timed out under " << sent << " datagrams";
    EXPECT_GT(HostStats(s.a).discarded, 1000u);
    EXPECT_TRUE(s.InStep(5));
}

// Joins that say hello and then only keep the link alive: one address holds
// few of them while the game has room for others, and a join that publishes
// nothing is let go with a reason.
TEST(NetAbuse, SilentJoinsLeaveRoomAndAreLetGo)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).publish_ms = 60000; // none is let go while the slots fill, however slow the machine
    Gang gang;
    int in = 0;
    for (int k = 0; k < NET_MAXPEERS; k++) // 8 addresses, 4 tries each
        in += gang.Join(s.a, s.port, k / 4).id != 0;
    EXPECT_LE(in, NET_MAXPEERS * 3 / 4) << "a quarter of the game is left to other addresses at least";
    EXPECT_EQ(gang.Cut(DROP_ADDRESS), NET_MAXPEERS - in);
    ASSERT_EQ(JoinHost(s.a, s.honest, s.port), 1) << "an honest machine gets in at once";
    s.counter = CreateObject(s.honest);
    SyncUntil({s.honest, s.a}, [&] { return HostObjects(s.a, HOSTOBJ_ALL).size() == 1; }, 500);
    NetLimits(s.a).publish_ms = 0;
    ASSERT_TRUE(SyncUntil({s.honest, s.a}, [&] {
        gang.Pump();
        return gang.Cut(DROP_IDLE) == in;
    }, 3000));
    SyncEach({s.honest, s.a});
    EXPECT_EQ(HostPeers(s.a), 1) << "the one that published stays";
    EXPECT_EQ(HostDropReason(s.honest), "");
}

// A link ended this sync no longer takes a slot: the next join gets it.
TEST(NetAbuse, OnlyLiveLinksFillTheGame)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).joinsperaddress = NET_MAXPEERS;
    NetLimits(s.a).sharedjoins = NET_MAXPEERS;
    NetLimits(s.a).connectspersecond = 1000;
    Gang gang;
    for (int k = 0; k < NET_MAXPEERS; k++)
        ASSERT_NE(gang.Join(s.a, s.port, 0).id, 0u) << k;
    for (int k = 0; k < 3; k++) // as a flood check would; the links go at the end of the sync
        NetCut(*s.a, s.a->links[size_t(k)], DROP_FLOOD);
    RawClient late;
    late.pumponly = true; // no sync meanwhile that would remove them
    EXPECT_TRUE(late.Join(s.a, s.port, NET_VERSION, Loopback(1).c_str())) << "refused while cut links were not yet removed";
    EXPECT_EQ(late.reason, 0);
}

// A peer that sends more than its share is cut, not the machines it floods:
// over its relay budget, or as the heaviest sender behind a receiver that
// fell behind. The others stay in step.
TEST(NetAbuse, TheFlooderIsCutNotItsReceivers)
{
    struct Case {
        const char *name;
        size_t burst, maxqueued;
        int watcherevery; // the watcher syncs once in this many rounds
    };
    for (Case c : {Case{"over its budget", 256 << 10, 8 << 20, 1}, Case{"behind a slow reader", 4 << 20, 512 << 10, 50}}) {
        SCOPED_TRACE(c.name);
        Arena s;
        ASSERT_TRUE(s.Up());
        TNetLimits &lim = NetLimits(s.a);
        lim.relayburst = c.burst;
        lim.relayrate = 64 << 10;
        lim.maxqueued = c.maxqueued;
        auto flooder = CreateHost();
        ASSERT_EQ(JoinHost(s.a, flooder, s.port), 1);
        std::vector<TNetObjectRef> big;
        for (int k = 0; k < 60; k++)
            big.push_back(CreateObject(flooder));
        for (int round = 0; round < 400 && HostDropReason(flooder).empty(); round++) {
            for (auto &o : big) // 240 KB of new strings a sync
                SetString(o, 3, std::string(NET_MAXSTRING, char('a' + round % 26)));
            SetInt(s.counter, 1, round);
            SyncEach({flooder, s.honest, s.a});
            if (round % c.watcherevery == 0)
                SyncHost(s.watcher);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SyncUntil({flooder, s.a}, [&] { return !HostDropReason(flooder).empty(); }, 500);
        EXPECT_EQ(HostDropReason(flooder), "too much traffic");
        EXPECT_TRUE(s.InStep(7));
        EXPECT_EQ(HostDropReason(s.watcher), "");
        EXPECT_EQ(HostDropReason(s.honest), "");
    }
}

// Thirty joins each creating their share at once: what they send is held
// once, however many links it goes to, handed to each link no faster than it
// takes it in, and nothing of it stays once they left.
TEST(NetAbuse, ACrowdsSharesAreHeldOnceAndPaced)
{
    Arena s;
    ASSERT_TRUE(s.Up());
    Gang gang;
    size_t sent = 0;
    for (int k = 0; k < 30; k++) {
        RawClient &x = gang.Join(s.a, s.port, k % 8);
        if (!x.id)
            continue;
        std::vector<uint8_t> b;
        for (uint32_t id = 1; id <= 256; id++) {
            auto r = CreateRecord(x.id, id, 3, std::string(1000, char('a' + k % 26)));
            b.insert(b.end(), r.begin(), r.end());
            if (b.size() > 30000) {
                x.Send(b);
                sent += b.size();
                b.clear();
            }
        }
        x.Send(b);
        sent += b.size();
    }
    size_t held = 0, queued = 0;
    auto watch = [&] {
        gang.Pump();
        held = std::max(held, *s.a->sharedbytes);
        for (auto &l : s.a->links)
            queued = std::max(queued, NetQueuedBytes(l));
    };
    for (int v = 10; v < 20; v++)
        ASSERT_TRUE(s.InStep(v, watch)) << v;
    EXPECT_LE(held, sent + sent / 10) << "one copy of what they sent, not one per link";
    const TNetLimits &lim = NetLimits(s.a); // joiners catching up are sent pieces, the others their fan-out
    EXPECT_LE(queued, std::max(lim.fanoutwindow, lim.piecewhilequeued + lim.piece) + 2 * NET_PACKET)
        << "handed to ENet as fast as taken in";
    for (auto &r : gang.raw)
        r->Leave();
    ASSERT_TRUE(SyncUntil({s.honest, s.a, s.watcher}, [&] { return HostPeers(s.a) == 2 && *s.a->sharedbytes == 0; }, 5000));
    for (auto &l : s.a->links)
        EXPECT_EQ(l.pendingbytes, 0u);
    EXPECT_EQ(HostObjects(s.watcher, HOSTOBJ_ALL).size(), 1u);
}

// A burst is applied over several syncs, in order; what a link that was cut
// had sent and was not applied yet is forgotten with it.
TEST(NetAbuse, BurstsAreAppliedInTurnAndForgottenWithTheirLink)
{
    Arena s;
    ASSERT_EQ(ListenHostAt(s.a, "127.0.0.1", s.port), 1);
    NetLimits(s.a).receivebytes = 4000;
    Gang gang;
    RawClient &x = gang.Join(s.a, s.port, 0);
    ASSERT_NE(x.id, 0u);
    auto burst = [&](uint32_t first) {
        for (uint32_t id = first; id < first + 20; id++)
            x.Send(CreateRecord(x.id, id, 3, std::string(1000, 'b')));
        for (int k = 0; k < 300 && s.a->stash.size() < 20; k++) { // taken in, not applied
            NetPump(*s.a);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    burst(1);
    SyncHost(s.a);
    size_t first = HostObjects(s.a, HOSTOBJ_ALL).size();
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, 20u) << "no more than a sync's share applied at once";
    ASSERT_TRUE(SyncUntil({s.a}, [&] { return HostObjects(s.a, HOSTOBJ_ALL).size() == 20; }, 100));
    auto all = HostObjects(s.a, HOSTOBJ_ALL);
    for (size_t k = 0; k < all.size(); k++)
        EXPECT_EQ(all[k]->id, k + 1) << "in the order sent";
    burst(21);
    SyncHost(s.a);
    ASSERT_LT(HostObjects(s.a, HOSTOBJ_ALL).size(), 40u);
    NetCut(*s.a, *FindLink(*s.a, x.id), DROP_FLOOD);
    for (int k = 0; k < 20; k++)
        SyncHost(s.a);
    EXPECT_TRUE(HostObjects(s.a, HOSTOBJ_ALL).empty()) << "nothing of the cut machine came back";
    EXPECT_TRUE(s.a->stash.empty());
    EXPECT_EQ(s.a->stashbytes, 0u);
}

} // namespace

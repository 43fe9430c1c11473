// A hand-driven ENet client sends forged and broken packets to a listening
// host: each is dropped whole and counted, and the host keeps working.
#include "net_raw.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> v)
{
    return std::vector<uint8_t>(v.begin(), v.end());
}

TEST(NetHostile, MalformedAndForgedPacketsAreDroppedAndCounted)
{
    // FreePort is used to pick an unused port for host a to listen on.
    int port = FreePort();
    auto a = CreateHost(), b = CreateHost(), c = CreateHost();
    ASSERT_EQ(ListenHostAt(a, "127.0.0.1", port), 1);
    ASSERT_EQ(JoinHost(a, b, port), 1);
    ASSERT_EQ(JoinHost(a, c, port), 1);
    auto mine = CreateObject(a);
    SetInt(mine, 1, 100);
    auto theirs = CreateObject(b);
    SetInt(theirs, 1, 200);
    // The sync order carries a's object and b's object, through a, to c. c must hold both before
    // any forged packets are sent.
    SyncEach({a, b, a, c, b, a, c});
    ASSERT_EQ(HostObjects(c, HOSTOBJ_ALL).size(), 2u);
    // bid is b's machine id, used for the records forged in b's name.
    uint32_t bid = b->myid;

    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    // Each case comes from a fresh forger, whose own machine number is `me`.
    auto build = [&](uint32_t me) {
        // The length is one more than NET_MAXSTRING, and exactly that many bytes follow, so only
        // the size limit is broken.
        std::vector<uint8_t> oversize = {REC_CREATE, uint8_t(me), 1, 1, uint8_t(3 | WIRE_STRING << 6)};
        PutVarint(oversize, NET_MAXSTRING + 1);
        oversize.resize(oversize.size() + NET_MAXSTRING + 1, 'a');
        // Dropping the last byte cuts the string short.
        auto truncated = CreateRecord(me, 1, 2, "hello");
        truncated.pop_back();
        auto goodthenbad = CreateRecord(me, 5, 1, "ok");
        // A valid create followed by one stray byte; the whole packet must be rejected, the valid
        // record included.
        goodthenbad.push_back(99);
        auto createtwice = CreateRecord(me, 6, 1, "a");
        auto again = CreateRecord(me, 6, 1, "b");
        createtwice.insert(createtwice.end(), again.begin(), again.end());
        std::vector<uint8_t> closethenupdate = CreateRecord(me, 7, 1, "a");
        // Object 7 is closed, then updated within the same packet.
        PutCloseRecord(closethenupdate, me, 7);
        auto upd = UpdateRecord(me, 7, 1, 1);
        closethenupdate.insert(closethenupdate.end(), upd.begin(), upd.end());
        std::vector<uint8_t> closeforeign;
        PutCloseRecord(closeforeign, bid, theirs->id);
        std::vector<uint8_t> welcome;
        PutWelcome(welcome, 9);
        return std::vector<Case>{
            {"slot 40", Bytes({REC_CREATE, int(me), 1, 1, 40 | WIRE_INT << 6, 2})},
            {"slot 32", Bytes({REC_UPDATE, int(me), 1, 1, 32 | WIRE_INT << 6, 2})},
            {"value type 3", Bytes({REC_CREATE, int(me), 1, 1, 2 | 3 << 6, 2})},
            {"truncated string", truncated},
            {"truncated float", Bytes({REC_CREATE, int(me), 1, 1, 2 | WIRE_FLOAT << 6, 0, 0})},
            {"truncated header", Bytes({REC_CREATE, int(me)})},
            {"oversize string", oversize},
            {"33 slots", Bytes({REC_CREATE, int(me), 1, 33})},
            {"unknown record", Bytes({9, 1, 1})},
            {"overlong varint", Bytes({REC_CLOSE, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01, 1})},
            {"welcome from a peer", welcome},
            {"good record then garbage", goodthenbad},
            {"create twice", createtwice},
            {"update after close", closethenupdate},
            {"write the host's object", UpdateRecord(NET_HOSTID, mine->id, 1, 666)},
            {"write another peer's object", UpdateRecord(bid, theirs->id, 1, 666)},
            {"create as another peer", CreateRecord(bid, 99, 9, "tank")},
            {"close another peer's object", closeforeign},
            {"update an unknown object", UpdateRecord(me, 12345, 1, 1)},
            {"object id 0", CreateRecord(me, 0, 1, "a")},
        };
    };
    int dropped = HostStats(a).dropped, k = 0;
    // build(0) is used only to count the cases. Each case then gets a new forger, built with that
    // forger's id, so the records are in its own name unless the case says otherwise.
    for (size_t n = 0; n < build(0).size(); n++) {
        RawClient x;
        // k gives each forger a different Loopback(k) address.
        ASSERT_TRUE(x.Join(a, port, NET_VERSION, Loopback(k++).c_str()));
        Case cs = build(x.id)[n];
        SCOPED_TRACE(cs.name);
        x.Send(cs.bytes);
        // Dropped whole, counted, and the forger's link ended with the reason.
        bool seen = SyncUntil({a}, [&] { return !x.Pump(); }, 500);
        // SyncUntil services a until Pump reports that the forger's link has ended, or until 500
        // rounds have passed.
        EXPECT_TRUE(seen);
        EXPECT_EQ(x.reason, DROP_BADDATA);
        // Each case counts exactly one drop, after which the base count moves on.
        EXPECT_EQ(HostStats(a).dropped, dropped + 1);
        dropped = HostStats(a).dropped;
        // No forged create or close may be left pending on a.
        EXPECT_TRUE(HostObjects(a, HOSTOBJ_CREATED).empty());
        EXPECT_TRUE(HostObjects(a, HOSTOBJ_CLOSED).empty());
    }
    // b and c are still connected; every forger's link has ended.
    EXPECT_EQ(HostPeers(a), 2);
    // Nothing of anyone's changed, and the host still relays honest traffic.
    EXPECT_EQ(GetInt(mine, 1), 100);
    // a still holds only the two honest objects.
    EXPECT_EQ(HostObjects(a, HOSTOBJ_ALL).size(), 2u);
    // An honest update from b must still reach c through a.
    SetInt(theirs, 1, 201);
    SyncEach({b, a, c});
    ASSERT_EQ(HostObjects(c, HOSTOBJ_MODIFIED).size(), 1u);
    EXPECT_EQ(GetInt(HostObjects(c, HOSTOBJ_MODIFIED)[0], 1), 201);
    // None of the forged writes of 666 took effect.
    for (auto &o : HostObjects(a, HOSTOBJ_ALL))
        EXPECT_NE(GetInt(o, 1), 666);

    // A message to an object nobody has is not delivered, and is no offence.
    RawClient x;
    ASSERT_TRUE(x.Join(a, port, NET_VERSION, Loopback(k++).c_str()));
    uint32_t me = x.id;
    std::vector<uint8_t> stray;
    TSlot none[NET_SLOTS];
    // A message addressed to b's object 4242, which does not exist, sent on channel 1.
    PutObjectRecord(stray, REC_MESSAGE, bid, 4242, none, 0);
    x.Send(stray, 1);
    for (int i = 0; i < 20; i++) {
        x.Pump();
        SyncEach({a, b});
    }
    EXPECT_TRUE(HostMessages(b).empty());
    // The stray message must not be counted as a drop.
    EXPECT_EQ(HostStats(a).dropped, dropped);

    // The forger's own well-formed object is accepted and relayed.
    x.Send(CreateRecord(me, 1, 9, "tank"));
    // The forger's own valid create from the same link is accepted and relayed, so c ends up with
    // three objects.
    ASSERT_TRUE(SyncUntil({a, c}, [&] {
        x.Pump();
        return HostObjects(c, HOSTOBJ_ALL).size() == 3;
    }, 500));
    EXPECT_EQ(HostStats(a).dropped, dropped);
}

TEST(NetHostile, ClientOfAnotherProtocolVersionIsRefused)
{
    int port = FreePort();
    auto a = CreateHost();
    ASSERT_EQ(ListenHostAt(a, "127.0.0.1", port), 1);
    RawClient x;
    EXPECT_FALSE(x.Join(a, port, NET_VERSION + 1));
    EXPECT_EQ(HostPeers(a), 0);
}

TEST(NetHostile, PeerOverItsObjectQuotaIsCutOff)
{
    // A fake listening host with links to machines 2 and 3; packets are fed straight to
    // NetHandlePacket.
    auto h = NetFakeHost(HOST_LISTEN, NET_HOSTID);
    NetFakeLink(h, 2);
    NetFakeLink(h, 3);
    auto honest = CreateRecord(3, 1, 0, "tank");
    ASSERT_EQ(NetHandlePacket(*h, 3, honest.data(), honest.size()), 1);
    int accepted = 0;
    // Peer 2 tries ten more creates than NET_MAXPEEROBJECTS allows. Only the creates within the
    // quota are accepted.
    for (uint32_t id = 1; id <= NET_MAXPEEROBJECTS + 10; id++) {
        auto b = CreateRecord(2, id, 0, "");
        accepted += NetHandlePacket(*h, 2, b.data(), b.size());
    }
    EXPECT_EQ(accepted, NET_MAXPEEROBJECTS);
    // The first create over the quota counts one drop and one cut, and later packets on that link
    // are ignored rather than counted.
    EXPECT_EQ(HostStats(h).dropped, 1) << "one refusal ends the link; nothing after it is read";
    EXPECT_EQ(HostStats(h).cut, 1);
    SyncHost(h);
    // After the sync, peer 2's link is gone. Its objects are closed, while machine 3's object
    // stays.
    EXPECT_EQ(HostPeers(h), 1);
    EXPECT_EQ(HostObjects(h, HOSTOBJ_ALL).size(), 1u) << "the offender's objects close; the honest one stays";
}

// A joined machine holds its host to the limits of every machine the host
// may carry: past them the link ends with the reason, and the copies close.
TEST(NetHostile, HostOverTheLimitsOfAllItsMachinesIsLeft)
{
    struct Case {
        const char *name;
        int reason;
        std::function<void(TNetLimits &)> shrink;
        std::function<std::vector<uint8_t>(uint32_t k)> packet; // the k-th packet from the host
    };
    // Each case lowers one limit and a matching stream of packets goes over it. For string bytes,
    // the creates are spread over seven machine ids, yet their sum is still held to the limit.
    std::vector<Case> cases = {
        {"string bytes", DROP_QUOTA, [](TNetLimits &l) { l.peerstrings = 16 << 10; },
         [](uint32_t k) { return CreateRecord(3 + k % 7, 1 + k, 2, std::string(NET_MAXSTRING, 'x')); }},
        {"records", DROP_FLOOD, [](TNetLimits &l) { l.recordspersecond = 10; },
         [](uint32_t k) { return k == 0 ? CreateRecord(3, 1, 0, "") : UpdateRecord(3, 1, 0, int(k)); }},
        {"packets", DROP_FLOOD, [](TNetLimits &l) { l.packetspersecond = 10; },
         [](uint32_t k) { return CreateRecord(3, 1 + k, 0, ""); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto h = NetFakeHost(HOST_PEER, 2);
        NetFakeLink(h, NET_HOSTID);
        // The limit is lowered on h before any packet is handled.
        c.shrink(NetLimits(h));
        int applied = 0;
        uint32_t k = 0;
        // The loop stops when h records a drop reason, or after 2000 packets.
        for (; k < 2000 && HostDropReason(h).empty(); k++) {
            auto b = c.packet(k);
            if (c.reason == DROP_FLOOD && std::string(c.name) == "packets") {
                // through the stash, as ENet hands packets over
                ENetPacket *pk = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
                // Packets in the packet-rate case pass NetAdmitPacket before they are handled, so
                // the rate limit applies there.
                if (NetAdmitPacket(*h, h->links[0], pk, 0))
                    applied += NetHandlePacket(*h, NET_HOSTID, b.data(), b.size());
                enet_packet_destroy(pk);
            } else
                applied += NetHandlePacket(*h, NET_HOSTID, b.data(), b.size());
        }
        EXPECT_GT(applied, 0) << "within the limits the host is heard";
        // The limit must be reached well before 2000 packets.
        EXPECT_LT(k, 2000u);
        EXPECT_EQ(h->dropreason, c.reason);
        SyncHost(h);
        // After the sync the link to the host is closed, and every copy it created is closed too.
        EXPECT_EQ(HostPeers(h), 0);
        EXPECT_TRUE(HostObjects(h, HOSTOBJ_ALL).empty()) << "the copies close with the link";
    }
}

} // namespace

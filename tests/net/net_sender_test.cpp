// Who sent a message and who owns an object, as the listening host stamps
// them: honest machines see the truth and a forger cannot claim another's.
#include "../platform/net_raw.h"

#include <gtest/gtest.h>

namespace {

struct Star {
    int port = FreePort();
    THostRef a = CreateHost(), b = CreateHost(), c = CreateHost();
    TNetObjectRef oa, ob, oc;

    bool Up()
    {
        if (ListenHostAt(a, "127.0.0.1", port) != 1 || JoinHost(a, b, port) != 1 || JoinHost(a, c, port) != 1)
            return false;
        oa = CreateObject(a);
        ob = CreateObject(b);
        oc = CreateObject(c);
        return SyncUntil({a, b, c}, [&] {
            return HostObjects(a, HOSTOBJ_ALL).size() == 3 && HostObjects(b, HOSTOBJ_ALL).size() == 3 &&
                   HostObjects(c, HOSTOBJ_ALL).size() == 3;
        }, 500);
    }
    // `on`'s copy of the object owned by machine `owner`.
    TNetObjectRef Copy(const THostRef &on, int owner)
    {
        for (auto &o : HostObjects(on, HOSTOBJ_ALL))
            if (!ObjectIsLocal(o) && ObjectOwner(o) == owner)
                return o;
        return nullptr;
    }
    void Send(const THostRef &from, const TNetObjectRef &to, int tag)
    {
        auto m = CreateMessage(from);
        SetInt(m, 0, tag);
        SendMessage(m, to);
    }
    // Senders of the messages `on` receives within a few rounds, by tag.
    std::vector<std::pair<int, int>> Received(const THostRef &on, size_t want)
    {
        std::vector<std::pair<int, int>> got;
        SyncUntil({a, b, c}, [&] {
            for (auto &m : HostMessages(on))
                got.push_back({GetInt(m, 0), MessageSender(m)});
            return got.size() >= want;
        }, 300);
        return got;
    }
};

TEST(NetSender, OwnersAndSendersAreTheMachinesBehindThem)
{
    Star s;
    ASSERT_TRUE(s.Up());
    int ida = HostMachine(s.a), idb = HostMachine(s.b), idc = HostMachine(s.c);
    EXPECT_EQ(ida, NET_HOSTID);
    EXPECT_GT(idb, NET_HOSTID);
    EXPECT_GT(idc, NET_HOSTID);
    EXPECT_NE(idb, idc);
    EXPECT_EQ(ObjectOwner(s.ob), idb);
    ASSERT_NE(s.Copy(s.b, ida), nullptr);
    ASSERT_NE(s.Copy(s.b, idc), nullptr) << "the host relays c's object to b";
    ASSERT_NE(s.Copy(s.a, idb), nullptr);

    s.Send(s.b, s.Copy(s.b, idc), 1); // relayed by the host
    s.Send(s.a, s.Copy(s.a, idc), 2); // from the host itself
    s.Send(s.c, s.oc, 3);             // to itself
    auto got = s.Received(s.c, 3);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, idb}, {2, ida}, {3, idc}}));
    s.Send(s.c, s.Copy(s.c, ida), 4);
    EXPECT_EQ(s.Received(s.a, 1), (std::vector<std::pair<int, int>>{{4, idc}}));
}

TEST(NetSender, AForgerCannotSpeakForAnotherMachine)
{
    Star s;
    ASSERT_TRUE(s.Up());
    auto c = s.Copy(s.a, HostMachine(s.c));
    ASSERT_NE(c, nullptr);
    // A message to c claiming to come from the host, then an honest one
    // from another raw machine.
    auto message = [&](int tag) {
        TSlot slots[NET_SLOTS];
        slots[0].type = SLOT_INT;
        slots[0].i = tag;
        std::vector<uint8_t> msg;
        PutObjectRecord(msg, REC_MESSAGE, HostMachine(s.c), uint32_t(c->id), slots, 1);
        return msg;
    };
    RawClient x, y;
    ASSERT_TRUE(x.Join(s.a, s.port, NET_VERSION, Loopback(0).c_str()));
    ASSERT_TRUE(y.Join(s.a, s.port, NET_VERSION, Loopback(1).c_str()));
    std::vector<uint8_t> forged;
    auto inner = message(7);
    PutRelayed(forged, NET_HOSTID, inner.data(), inner.size());
    x.Send(forged, 1);
    ASSERT_TRUE(SyncUntil({s.a, s.c}, [&] { return !x.Pump(); }, 300));
    EXPECT_EQ(x.reason, DROP_BADDATA) << "the forger is cut off";
    y.Send(message(8), 1);
    std::vector<std::pair<int, int>> got;
    SyncUntil({s.a, s.c}, [&] {
        y.Pump();
        for (auto &m : HostMessages(s.c))
            got.push_back({GetInt(m, 0), MessageSender(m)});
        return !got.empty();
    }, 300);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{8, int(y.id)}}));
}

} // namespace

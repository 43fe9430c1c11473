// Feeds arbitrary bytes to the packet decoder and checker of both a
// listening host (as if from joined peer 2) and a joined peer (as if from
// the listening host), then runs their syncs. Whatever the bytes, nothing
// crashes and nobody's objects but the sender's change; a refused packet
// ends the sender's link.
#include "platform/net_internal.h"

#include <cstdlib>

namespace {

struct Fixture {
    THostRef listen, peer;
    TNetObjectRef listenown, peerown, otherpeers; // must never change
};

TNetObjectRef Own(const THostRef &h, int v)
{
    auto o = CreateObject(h);
    SetInt(o, 1, v);
    SetString(o, 9, "tank");
    return o;
}

Fixture Build()
{
    Fixture f;
    f.listen = NetFakeHost(HOST_LISTEN, NET_HOSTID);
    NetFakeLink(f.listen, 2);
    NetFakeLink(f.listen, 3);
    f.listenown = Own(f.listen, 11);
    TSlot slots[NET_SLOTS];
    slots[1].type = SLOT_INT;
    slots[1].i = 33;
    std::vector<uint8_t> b;
    PutObjectRecord(b, REC_CREATE, 3, 1, slots, 2); // peer 3's object: peer 2 must not touch it
    NetHandlePacket(*f.listen, 3, b.data(), b.size());
    f.otherpeers = f.listen->created.empty() ? nullptr : f.listen->created[0];
    f.peer = NetFakeHost(HOST_PEER, 2);
    NetFakeLink(f.peer, NET_HOSTID);
    f.peerown = Own(f.peer, 22);
    SyncHost(f.listen);
    SyncHost(f.peer);
    return f;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture f;
    static int runs;
    // Keep what inputs pile up bounded, and start again once a bad input
    // has cut a link off.
    if (!f.listen || ++runs % 512 == 0 || HostPeers(f.listen) < 2 || HostPeers(f.peer) < 1)
        f = Build();
    int cut = HostStats(f.listen).cut;
    if (!NetHandlePacket(*f.listen, 2, data, size))
        Check(HostStats(f.listen).cut == cut + 1);
    NetHandlePacket(*f.peer, NET_HOSTID, data, size);
    SyncHost(f.listen);
    SyncHost(f.peer);
    Check(GetInt(f.listenown, 1) == 11 && ObjectState(f.listenown) == OBJ_SENT);
    Check(GetInt(f.peerown, 1) == 22 && ObjectState(f.peerown) == OBJ_SENT);
    Check(!f.otherpeers || (GetInt(f.otherpeers, 1) == 33 && ObjectState(f.otherpeers) != OBJ_CLOSED));
    Check(f.listen->ncopies >= 0 && f.listen->ncopies <= NET_MAXCOPIES);
    return 0;
}

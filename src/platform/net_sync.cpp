// SyncHost: take in what the others sent, then send what changed here. The
// listening host also passes every peer's changes on to the other peers.
#include "platform/net_internal.h"
#include "platform/replay_net.h"

#include <enet/enet.h>

#include <algorithm>

enum { CHANNEL_OBJECTS = 0, CHANNEL_MESSAGES = 1, NET_DRAINUS = 3000 };

void NetSendBuffer(THost &h, TNetLink &l, int channel, const std::vector<uint8_t> &buf)
{
    if (!l.peer || buf.empty())
        return;
    ENetPacket *pk = enet_packet_create(buf.data(), buf.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!pk)
        return;
    if (enet_peer_send(l.peer, uint8_t(channel), pk) != 0) {
        enet_packet_destroy(pk);
        return;
    }
    NetTrackPacket(l, pk);
    h.stats.packetssent++;
    h.stats.bytessent += buf.size();
}

// Packs chunks into packets of about NET_PACKET bytes at most.
static void SendChunks(THost &h, TNetLink &l, int channel, const TPacketList &list)
{
    for (size_t k = 0; k < list.used; k++) {
        const auto &c = list.chunks[k];
        if (!h.outbuf.empty() && h.outbuf.size() + c.size() > NET_PACKET) {
            NetSendBuffer(h, l, channel, h.outbuf);
            h.outbuf.clear();
        }
        h.outbuf.insert(h.outbuf.end(), c.begin(), c.end());
    }
}

static void FlushChunks(THost &h, TNetLink &l, int channel)
{
    NetSendBuffer(h, l, channel, h.outbuf);
    h.outbuf.clear();
}

static void Stash(THost &h, TNetLink *l, uint32_t from, ENetPacket *packet, int channel)
{
    if (packet && (!l || !NetAdmitPacket(h, *l, packet, channel))) {
        enet_packet_destroy(packet);
        return;
    }
    size_t bytes = packet ? packet->dataLength : 0;
    h.stash.push_back({from, packet});
    h.stashbytes += bytes;
    if (l)
        l->stashed += bytes;
}

// A link that went away on its own; its objects close when the stash is read.
static void Departed(THost &h, TNetLink &l, uint32_t reason)
{
    uint32_t id = l.id;
    if (h.mode == HOST_PEER)
        h.dropreason = reason ? int(reason) : DROP_LOST;
    NetForgetQueue(l);
    h.links.erase(h.links.begin() + (&l - h.links.data()));
    Stash(h, nullptr, id, nullptr, 0);
}

static void PumpEvent(THost &h, ENetEvent &ev)
{
    TNetLink *l = ev.peer ? FindLinkPeer(h, ev.peer) : nullptr;
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
        NetAccept(h, ev.peer, ev.data);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (!l)
            h.stats.dropped++;
        Stash(h, l, l ? l->id : 0, ev.packet, ev.channelID);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (l)
            Departed(h, *l, ev.data);
        break;
    default:
        break;
    }
}

// Empties the socket every frame, not only until no event comes out: a flood
// of datagrams that make no event would otherwise fill the socket's buffer
// and the kernel would drop the players' own. Bounded in time, so the frame
// goes on under any flood.
void NetPump(THost &h)
{
    if (!h.enet)
        return;
    long long until = NetNowUs() + NET_DRAINUS;
    unsigned long long discarded = netdiscarded;
    ENetEvent ev;
    for (int n = 0; n < NET_MAXEVENTS;) {
        uint32_t before = h.enet->totalReceivedPackets;
        int r = enet_host_service(h.enet, &ev, 0);
        if (r > 0) {
            PumpEvent(h, ev);
            n++;
        } else if (r < 0 || h.enet->totalReceivedPackets == before || NetNowUs() > until)
            break;
    }
    h.stats.discarded += netdiscarded - discarded;
    enet_host_flush(h.enet);
}

void NetDropStash(THost &h)
{
    for (auto &s : h.stash)
        if (s.packet)
            enet_packet_destroy(s.packet);
    h.stash.clear();
    h.stashbytes = 0;
    for (auto &l : h.links) {
        l.stashed = 0;
        l.messages = 0;
    }
}

// What waits for the next sync: the stash from `k` on, in order, and the
// counts of it.
static void KeepStash(THost &h, size_t k)
{
    h.stash.erase(h.stash.begin(), h.stash.begin() + long(k));
    h.stashbytes = 0;
    for (auto &l : h.links) {
        l.stashed = 0;
        l.messages = 0;
    }
    for (auto &s : h.stash) {
        size_t bytes = s.packet ? s.packet->dataLength : 0;
        h.stashbytes += bytes;
        if (TNetLink *l = FindLink(h, s.from))
            l->stashed += bytes;
    }
}

// Applies what arrived, a bounded amount a sync so that a burst of many
// machines at once does not stall the frame; the rest waits its turn.
static void Receive(THost &h)
{
    NetPump(h);
    NetCheckIdle(h);
    size_t k = 0, bytes = 0;
    for (; k < h.stash.size() && bytes < h.limits.receivebytes; k++) {
        TStashed s = h.stash[k];
        if (s.packet) {
            bytes += s.packet->dataLength;
            NetHandlePacket(h, s.from, s.packet->data, s.packet->dataLength);
            enet_packet_destroy(s.packet);
        } else {
            NetLinkEnded(h, s.from, false);
        }
    }
    KeepStash(h, k);
    NetEndCut(h);
}

void NetStartSync(THost &h)
{
    for (auto *list : {&h.created, &h.modified})
        for (auto &o : *list)
            if (o->state == OBJ_CREATED || o->state == OBJ_MODIFIED)
                o->state = OBJ_SENT;
    h.created.clear();
    h.modified.clear();
    h.closed.clear();
    h.inbox.clear();
}

// Writes one record of `origin` into its group; while a joiner is catching
// up, remembers where it landed so it can be passed on to that joiner too.
template <class Write> static void PutRecord(THost &h, uint32_t origin, uint64_t seq, Write write)
{
    TPacketList &g = h.groups.Get(origin);
    auto &c = g.Next();
    size_t start = c.size();
    write(c);
    if (h.catching)
        h.refs.push_back({seq, origin, uint32_t(g.used - 1), start, c.size()});
}

static void EncodeOwn(THost &h, TNetObject &o)
{
    if (o.state == OBJ_DISCARDED)
        return;
    if (o.state == OBJ_CLOSED) {
        PutRecord(h, h.myid, o.seq, [&](auto &c) { PutCloseRecord(c, h.myid, o.id); });
        return;
    }
    if (h.naive && o.state == OBJ_SENT) {
        o.state = OBJ_MODIFIED;
        o.dirty = o.written;
    }
    if (o.state == OBJ_CREATED)
        PutRecord(h, h.myid, o.seq, [&](auto &c) { PutObjectRecord(c, REC_CREATE, h.myid, o.id, o.slots, o.written); });
    else if (o.state == OBJ_MODIFIED)
        PutRecord(h, h.myid, o.seq, [&](auto &c) { PutObjectRecord(c, REC_UPDATE, h.myid, o.id, o.slots, o.dirty); });
    o.state = OBJ_SENT;
    o.dirty = 0;
}

static void EncodeRelay(THost &h, TNetObject &o)
{
    // A copy closed in this sync still passes on its last writes (its close
    // record follows them); the others never heard of a fresh one at all.
    if (o.state == OBJ_CLOSED && o.fresh)
        return;
    if (o.fresh)
        PutRecord(h, o.origin, o.seq, [&](auto &c) { PutObjectRecord(c, REC_CREATE, o.origin, o.id, o.slots, o.written); });
    else if (o.dirty)
        PutRecord(h, o.origin, o.seq, [&](auto &c) { PutObjectRecord(c, REC_UPDATE, o.origin, o.id, o.slots, o.dirty); });
    o.fresh = false;
    o.dirty = 0;
}

static void Sweep(THost &h)
{
    if (!h.sweep)
        return;
    h.sweep = false;
    size_t n = 0;
    for (auto &o : h.objects) {
        bool gone = o->state == OBJ_CLOSED || o->state == OBJ_DISCARDED;
        if (gone && o->local)
            h.index.erase(NetKey(0, o->id));
        if (!gone)
            h.objects[n++] = o;
    }
    h.objects.resize(n);
}

// A joiner catching up hears this sync's changes only of the objects it was
// already sent; the others reach it later, as created, with their values.
static void SendKnown(THost &h, TNetLink &l)
{
    h.full.Clear();
    for (auto &r : h.refs) {
        if (r.seq >= l.cursor || r.origin == l.id)
            continue;
        const auto &src = h.groups.Find(r.origin)->chunks[r.chunk];
        auto &dst = h.full.Next();
        dst.insert(dst.end(), src.begin() + long(r.start), src.begin() + long(r.end));
    }
    SendChunks(h, l, CHANNEL_OBJECTS, h.full);
}

// The next piece of every live object, as created; paced so that a joiner
// that does not read cannot make this host queue the whole state at once.
static void SendPiece(THost &h, TNetLink &l)
{
    if (NetQueuedBytes(l) > h.limits.piecewhilequeued)
        return;
    h.full.Clear();
    if (h.mode == HOST_PEER && !l.hello) {
        h.full.Next().push_back(REC_HELLO);
        l.hello = true;
    }
    auto it = std::lower_bound(h.objects.begin(), h.objects.end(), l.cursor,
                               [](const TNetObjectRef &o, uint64_t seq) { return o->seq < seq; });
    size_t bytes = 0;
    for (; it != h.objects.end() && bytes < h.limits.piece; ++it) {
        const TNetObject &o = **it;
        l.cursor = o.seq + 1;
        uint32_t origin = o.local ? h.myid : o.origin;
        if (!o.local && (h.mode != HOST_LISTEN || o.origin == l.id))
            continue;
        auto &c = h.full.Next();
        size_t before = c.size();
        PutObjectRecord(c, REC_CREATE, origin, o.id, o.slots, o.written);
        bytes += c.size() - before;
    }
    if (it == h.objects.end()) {
        l.catchingup = false;
        l.cursor = h.nextseq;
    }
    SendChunks(h, l, CHANNEL_OBJECTS, h.full);
}

static void SendObjects(THost &h)
{
    h.groups.Clear();
    h.refs.clear();
    h.catching = false;
    for (auto &l : h.links)
        h.catching = h.catching || l.catchingup;
    for (auto &o : h.objects) {
        if (o->local)
            EncodeOwn(h, *o);
        else if (h.mode == HOST_LISTEN)
            EncodeRelay(h, *o);
    }
    for (auto &[key, seq] : h.relayclosed) {
        uint32_t origin = uint32_t(key >> 32), id = uint32_t(key);
        PutRecord(h, origin, seq, [&](auto &c) { PutCloseRecord(c, origin, id); });
    }
    h.relayclosed.clear();
    Sweep(h);
    NetShareGroups(h);
    for (auto &l : h.links) {
        if (l.cut)
            continue;
        if (l.catchingup) {
            SendKnown(h, l);
            SendPiece(h, l);
            FlushChunks(h, l, CHANNEL_OBJECTS);
            continue;
        }
        for (auto &s : h.shared)
            if (s->origin != l.id) // nobody hears its own changes back
                NetQueue(l, s);
    }
    h.shared.clear();
}

static TNetObjectRef CloneMessage(const THost &h, const TNetObject &m)
{
    auto c = std::make_shared<TNetObject>(m);
    c->local = false;
    c->state = OBJ_SENT;
    c->dirty = 0;
    c->sender = h.myid;
    c->host = std::const_pointer_cast<THost>(h.shared_from_this());
    return c;
}

static void SendMessages(THost &h)
{
    h.msggroups.Clear();
    for (auto &m : h.outbox) {
        TNetObject &t = *m.target;
        if (t.state == OBJ_CLOSED || t.state == OBJ_DISCARDED)
            continue;
        if (t.local) {
            if (h.inbox.size() < NET_MAXINBOX)
                h.inbox.push_back(CloneMessage(h, *m.msg));
        } else {
            uint32_t dest = h.mode == HOST_LISTEN ? t.origin : uint32_t(NET_HOSTID);
            PutObjectRecord(h.msggroups.Get(dest).Next(), REC_MESSAGE, t.origin, t.id, m.msg->slots,
                            m.msg->written);
        }
        m.msg->state = OBJ_SENT;
    }
    h.outbox.clear();
    NetQueueRelayed(h);
    for (auto &l : h.links)
        if (const TPacketList *g = h.msggroups.Find(l.id)) {
            SendChunks(h, l, CHANNEL_MESSAGES, *g);
            FlushChunks(h, l, CHANNEL_MESSAGES);
        }
}

void NetSend(THost &h)
{
    // Messages first: a start position sent with the "go" of the same frame
    // should not trail it.
    SendMessages(h);
    SendObjects(h);
    for (auto &l : h.links)
        NetDrain(h, l);
    NetCutSlow(h);
    if (!h.enet)
        return;
    enet_host_flush(h.enet);
    h.stats.wiresent += h.enet->totalSentData;
    h.stats.wirereceived += h.enet->totalReceivedData;
    h.enet->totalSentData = 0;
    h.enet->totalReceivedData = 0;
}

void SyncHost(const THostRef &host)
{
    if (!host)
        return;
    NetStartSync(*host);
    if (!NetReplayReceive(*host)) // a playback receives what the recording did
        Receive(*host);
    NetSend(*host);
    NetReplaySynced();
}

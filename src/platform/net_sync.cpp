// SyncHost: take in what the others sent, then send what changed here. The
// listening host also passes every peer's changes on to the other peers.
#include "platform/net_internal.h"

#include <enet/enet.h>

enum { CHANNEL_OBJECTS = 0, CHANNEL_MESSAGES = 1 };

static void SendBuffer(THost &h, TNetLink &l, int channel, const std::vector<uint8_t> &buf)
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
    h.stats.packetssent++;
    h.stats.bytessent += buf.size();
}

// Packs chunks into packets of about NET_PACKET bytes at most.
static void SendChunks(THost &h, TNetLink &l, int channel, const TPacketList &list)
{
    for (size_t k = 0; k < list.used; k++) {
        const auto &c = list.chunks[k];
        if (!h.outbuf.empty() && h.outbuf.size() + c.size() > NET_PACKET) {
            SendBuffer(h, l, channel, h.outbuf);
            h.outbuf.clear();
        }
        h.outbuf.insert(h.outbuf.end(), c.begin(), c.end());
    }
}

static void FlushChunks(THost &h, TNetLink &l, int channel)
{
    SendBuffer(h, l, channel, h.outbuf);
    h.outbuf.clear();
}

static TPacketList &Group(std::vector<std::pair<uint32_t, TPacketList>> &groups, uint32_t key)
{
    for (auto &g : groups)
        if (g.first == key)
            return g.second;
    groups.emplace_back(key, TPacketList());
    return groups.back().second;
}

static void Accept(THost &h, ENetPeer *peer, uint32_t version)
{
    bool full = h.links.size() >= NET_MAXPEERS || h.nextpeerid > 0xffff;
    if (h.mode != HOST_LISTEN || full || version != NET_VERSION) {
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    TNetLink l;
    l.peer = peer;
    l.id = h.nextpeerid++; // never reused, so nothing stale can reach a newcomer
    h.links.push_back(l);
    NetSetPeerTimeout(h, peer);
    std::vector<uint8_t> b;
    PutWelcome(b, l.id);
    SendBuffer(h, h.links.back(), CHANNEL_OBJECTS, b); // first on its channel: before any object
}

static void Stash(THost &h, uint32_t from, ENetPacket *packet)
{
    size_t bytes = packet ? packet->dataLength : 0;
    // A departure is always kept: its objects must close.
    if (packet && (h.stash.size() >= NET_MAXEVENTS || h.stashbytes + bytes > NET_MAXSTASH)) {
        enet_packet_destroy(packet);
        h.stats.dropped++;
        return;
    }
    h.stash.push_back({from, packet});
    h.stashbytes += bytes;
}

void NetPump(THost &h)
{
    if (!h.enet)
        return;
    ENetEvent ev;
    for (int n = 0; n < NET_MAXEVENTS && enet_host_service(h.enet, &ev, 0) > 0; n++) {
        TNetLink *l = ev.peer ? FindLinkPeer(h, ev.peer) : nullptr;
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            Accept(h, ev.peer, ev.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (l) {
                Stash(h, l->id, ev.packet);
            } else {
                enet_packet_destroy(ev.packet);
                h.stats.dropped++;
            }
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (l) {
                Stash(h, l->id, nullptr);
                h.links.erase(h.links.begin() + (l - h.links.data()));
            }
            break;
        default:
            break;
        }
    }
    enet_host_flush(h.enet);
}

void NetDropStash(THost &h)
{
    for (auto &s : h.stash)
        if (s.packet)
            enet_packet_destroy(s.packet);
    h.stash.clear();
    h.stashbytes = 0;
}

static void Receive(THost &h)
{
    NetPump(h);
    for (size_t k = 0; k < h.stash.size(); k++) {
        TStashed s = h.stash[k];
        if (s.packet) {
            NetHandlePacket(h, s.from, s.packet->data, s.packet->dataLength);
            enet_packet_destroy(s.packet);
        } else {
            NetDropCopies(h, h.mode == HOST_LISTEN ? s.from : 0);
        }
    }
    h.stash.clear();
    h.stashbytes = 0;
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

static void EncodeOwn(THost &h, TNetObject &o)
{
    if (o.state == OBJ_DISCARDED)
        return;
    TPacketList &g = Group(h.groups, h.myid);
    if (o.state == OBJ_CLOSED) {
        PutCloseRecord(g.Next(), h.myid, o.id);
        return;
    }
    if (h.naive && o.state == OBJ_SENT) {
        o.state = OBJ_MODIFIED;
        o.dirty = o.written;
    }
    if (o.state == OBJ_CREATED)
        PutObjectRecord(g.Next(), REC_CREATE, h.myid, o.id, o.slots, o.written);
    else if (o.state == OBJ_MODIFIED)
        PutObjectRecord(g.Next(), REC_UPDATE, h.myid, o.id, o.slots, o.dirty);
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
        PutObjectRecord(Group(h.groups, o.origin).Next(), REC_CREATE, o.origin, o.id, o.slots, o.written);
    else if (o.dirty)
        PutObjectRecord(Group(h.groups, o.origin).Next(), REC_UPDATE, o.origin, o.id, o.slots, o.dirty);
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

// A new link hears of every live object once, as created.
static void EncodeFull(THost &h, const TNetLink &l)
{
    h.full.Clear();
    for (auto &o : h.objects) {
        if (o->local)
            PutObjectRecord(h.full.Next(), REC_CREATE, h.myid, o->id, o->slots, o->written);
        else if (h.mode == HOST_LISTEN && o->origin != l.id)
            PutObjectRecord(h.full.Next(), REC_CREATE, o->origin, o->id, o->slots, o->written);
    }
}

static void SendObjects(THost &h)
{
    for (auto &g : h.groups)
        g.second.Clear();
    for (auto &o : h.objects) {
        if (o->local)
            EncodeOwn(h, *o);
        else if (h.mode == HOST_LISTEN)
            EncodeRelay(h, *o);
    }
    for (uint64_t key : h.relayclosed)
        PutCloseRecord(Group(h.groups, uint32_t(key >> 32)).Next(), uint32_t(key >> 32), uint32_t(key));
    h.relayclosed.clear();
    Sweep(h);
    for (auto &l : h.links) {
        if (l.needfull) {
            EncodeFull(h, l);
            SendChunks(h, l, CHANNEL_OBJECTS, h.full);
            l.needfull = false;
        } else {
            for (auto &g : h.groups)
                if (g.first != l.id) // nobody hears its own changes back
                    SendChunks(h, l, CHANNEL_OBJECTS, g.second);
        }
        FlushChunks(h, l, CHANNEL_OBJECTS);
    }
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
    for (auto &g : h.msggroups)
        g.second.Clear();
    for (auto &m : h.outbox) {
        TNetObject &t = *m.target;
        if (t.state == OBJ_CLOSED || t.state == OBJ_DISCARDED)
            continue;
        if (t.local) {
            if (h.inbox.size() < NET_MAXINBOX)
                h.inbox.push_back(CloneMessage(h, *m.msg));
        } else {
            uint32_t dest = h.mode == HOST_LISTEN ? t.origin : uint32_t(NET_HOSTID);
            PutObjectRecord(Group(h.msggroups, dest).Next(), REC_MESSAGE, t.origin, t.id, m.msg->slots,
                            m.msg->written);
        }
        m.msg->state = OBJ_SENT;
    }
    h.outbox.clear();
    for (auto &r : h.relaymsgs) {
        auto &c = Group(h.msggroups, r.dest).Next();
        c.insert(c.end(), r.record.begin(), r.record.end());
    }
    h.relaymsgs.clear();
    for (auto &l : h.links) {
        SendChunks(h, l, CHANNEL_MESSAGES, Group(h.msggroups, l.id));
        FlushChunks(h, l, CHANNEL_MESSAGES);
    }
}

void NetSend(THost &h)
{
    // Messages first: a start position sent with the "go" of the same frame
    // should not trail it.
    SendMessages(h);
    SendObjects(h);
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
    Receive(*host);
    NetSend(*host);
}

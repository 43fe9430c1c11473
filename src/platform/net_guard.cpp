// Peer policing on the listening host: who may join, how much each peer may
// send and hold, and ending the link of one that oversteps. A misbehaving
// peer is cut off with a reason rather than having records dropped: on a
// reliable stream a lost record would leave it out of step for good.
#include "platform/net_internal.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>

enum { NET_RATEWINDOWMS = 1000, NET_MAXCONNECTLOG = 4096 };

long long NetNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static int JoinsFrom(const THost &h, uint32_t address)
{
    int n = 0;
    for (auto &l : h.links)
        if (!l.cut && l.address == address)
            n++;
    return n;
}

// Counts this attempt; false when the address tried too often this second.
static bool ConnectAllowed(THost &h, uint32_t address)
{
    long long now = NetNowMs();
    std::erase_if(h.connects, [&](const TConnectLog &c) { return now - c.ms >= NET_RATEWINDOWMS; });
    if (h.connects.size() >= NET_MAXCONNECTLOG)
        h.connects.erase(h.connects.begin());
    int recent = int(std::count_if(h.connects.begin(), h.connects.end(),
                                   [&](const TConnectLog &c) { return c.address == address; }));
    h.connects.push_back({address, now});
    return recent < h.limits.connectspersecond;
}

// Some copy or link still names the machine.
static bool IdInUse(const THost &h, uint32_t id)
{
    for (auto &l : h.links)
        if (l.id == id)
            return true;
    for (auto &o : h.objects)
        if (!o->local && o->origin == id && o->state != OBJ_CLOSED)
            return true;
    return false;
}

// A fresh number while there are any, then the one that left longest ago.
static uint32_t NewId(THost &h)
{
    if (h.nextpeerid <= h.limits.maxpeerid)
        return h.nextpeerid++;
    for (size_t k = 0; k < h.freeids.size(); k++)
        if (!IdInUse(h, h.freeids[k])) {
            uint32_t id = h.freeids[k];
            h.freeids.erase(h.freeids.begin() + long(k));
            return id;
        }
    return 0;
}

void NetFreeId(THost &h, uint32_t id)
{
    if (h.mode == HOST_LISTEN && id > NET_HOSTID && std::find(h.freeids.begin(), h.freeids.end(), id) == h.freeids.end())
        h.freeids.push_back(id);
}

void NetLinkEnded(THost &h, uint32_t id)
{
    // Without its host a joined machine hears nobody: what it holds stays as
    // last heard instead of closing, which would read as everyone leaving.
    if (h.mode != HOST_LISTEN)
        return;
    NetDropCopies(h, id);
    NetFreeId(h, id);
}

static int Refusal(THost &h, ENetPeer *peer, uint32_t version)
{
    if (h.mode != HOST_LISTEN)
        return DROP_FULL;
    if (version != NET_VERSION)
        return DROP_VERSION;
    if (h.started)
        return DROP_STARTED;
    uint32_t address = peer->address.host;
    if (!ConnectAllowed(h, address) || JoinsFrom(h, address) >= h.limits.joinsperaddress)
        return DROP_ADDRESS;
    if (h.links.size() >= NET_MAXPEERS)
        return DROP_FULL;
    return DROP_NONE;
}

void NetAccept(THost &h, ENetPeer *peer, uint32_t version)
{
    int reason = Refusal(h, peer, version);
    uint32_t id = reason ? 0 : NewId(h);
    if (!id) {
        enet_peer_disconnect_now(peer, uint32_t(reason ? reason : DROP_FULL));
        return;
    }
    TNetLink l;
    l.peer = peer;
    l.id = id;
    l.address = peer->address.host;
    l.joinedms = l.windowms = NetNowMs();
    l.queued = new TQueued;
    h.links.push_back(l);
    NetSetPeerTimeout(h, peer);
    std::vector<uint8_t> b;
    PutWelcome(b, id);
    NetSendBuffer(h, h.links.back(), 0, b); // first on its channel: before any object
}

void NetCut(THost &h, TNetLink &l, int reason)
{
    if (l.cut)
        return;
    l.cut = reason;
    h.stats.cut++;
    if (h.mode == HOST_PEER)
        h.dropreason = reason;
    if (l.peer)
        enet_peer_disconnect_now(l.peer, uint32_t(reason));
    l.peer = nullptr; // ENet may hand the peer to a newcomer
}

void NetEndCut(THost &h)
{
    for (size_t k = 0; k < h.links.size();) {
        TNetLink &l = h.links[k];
        if (!l.cut) {
            k++;
            continue;
        }
        uint32_t id = l.id;
        NetForgetQueue(l);
        h.links.erase(h.links.begin() + long(k));
        NetLinkEnded(h, id);
    }
}

static void Window(TNetLink &l)
{
    long long now = NetNowMs();
    if (now - l.windowms >= NET_RATEWINDOWMS) {
        l.windowms = now;
        l.packets = l.records = 0;
    }
}

bool NetAdmitPacket(THost &h, TNetLink &l, const ENetPacket *packet, int channel)
{
    if (l.cut)
        return false;
    // Only what this layer itself sends: reliable, on its own channels.
    if (channel < 0 || channel > 1 || !(packet->flags & ENET_PACKET_FLAG_RELIABLE)) {
        h.stats.dropped++;
        NetCut(h, l, DROP_BADDATA);
        return false;
    }
    if (h.mode != HOST_LISTEN)
        return true; // the host relays everyone: no rate of one peer applies
    Window(l);
    bool over = ++l.packets > h.limits.packetspersecond || l.stashed + packet->dataLength > NET_MAXLINKSTASH ||
                h.stashbytes + packet->dataLength > NET_MAXSTASH || h.stash.size() >= NET_MAXEVENTS;
    if (over)
        NetCut(h, l, DROP_FLOOD);
    return !over;
}

bool NetCountRecords(THost &h, TNetLink &l, size_t records)
{
    if (h.mode != HOST_LISTEN)
        return true;
    Window(l);
    l.records += int(std::min<size_t>(records, 1 << 30));
    if (l.records <= h.limits.recordspersecond)
        return true;
    NetCut(h, l, DROP_FLOOD);
    return false;
}

void NetCheckIdle(THost &h)
{
    if (h.mode != HOST_LISTEN)
        return;
    long long now = NetNowMs();
    for (auto &l : h.links)
        if (l.peer && !l.hello && now - l.joinedms > h.limits.hello_ms)
            NetCut(h, l, DROP_IDLE);
}

static void PacketFreed(ENetPacket *packet)
{
    auto *q = static_cast<TQueued *>(packet->userData);
    if (!q)
        return;
    q->bytes -= std::min(q->bytes, packet->dataLength);
    q->packets--;
    if (q->orphan && q->packets == 0)
        delete q;
}

void NetTrackPacket(TNetLink &l, ENetPacket *packet)
{
    if (!l.queued)
        return;
    packet->userData = l.queued;
    packet->freeCallback = PacketFreed;
    l.queued->bytes += packet->dataLength;
    l.queued->packets++;
}

void NetForgetQueue(TNetLink &l)
{
    if (!l.queued)
        return;
    if (l.queued->packets == 0)
        delete l.queued;
    else
        l.queued->orphan = true; // the last packet ENet frees deletes it
    l.queued = nullptr;
}

size_t NetQueuedBytes(const TNetLink &l)
{
    return l.queued ? l.queued->bytes : 0;
}

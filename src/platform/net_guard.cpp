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

long long NetNowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A link that is still there: not cut, and its peer not on its way out.
static bool Live(const TNetLink &l)
{
    return !l.cut && (!l.peer || l.peer->state == ENET_PEER_STATE_CONNECTED);
}

static int JoinsFrom(const THost &h, uint32_t address)
{
    int n = 0;
    for (auto &l : h.links)
        if (Live(l) && l.address == address)
            n++;
    return n;
}

static int LiveLinks(const THost &h)
{
    return int(std::count_if(h.links.begin(), h.links.end(), Live));
}

// A few joins from one address (a household behind one router) are fine; more
// only while they leave half the game's slots free for other addresses.
static bool AddressMayJoin(const THost &h, uint32_t address)
{
    int from = JoinsFrom(h, address);
    if (from >= h.limits.joinsperaddress)
        return false;
    return from < h.limits.sharedjoins || NET_MAXPEERS - LiveLinks(h) - 1 >= NET_MAXPEERS / 2;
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

void NetLinkEnded(THost &h, uint32_t id, bool cut)
{
    // Without its host a joined machine hears nobody: what it holds stays as
    // last heard instead of closing, which would read as everyone leaving.
    // A host it cut for overstepping its limits loses what it sent: holding
    // that is what the limits are against.
    if (h.mode != HOST_LISTEN && !cut)
        return;
    NetDropCopies(h, h.mode == HOST_LISTEN ? id : 0);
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
    if (!ConnectAllowed(h, address) || !AddressMayJoin(h, address))
        return DROP_ADDRESS;
    if (LiveLinks(h) >= NET_MAXPEERS)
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
    NetTunePeer(h, peer);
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
        NetForgetStash(h, id);
        NetLinkEnded(h, id, true);
    }
}

// A link that was ended: what it sent and was not applied yet never will be.
void NetForgetStash(THost &h, uint32_t id)
{
    std::erase_if(h.stash, [&](const TStashed &s) {
        if (s.from != id || !s.packet)
            return false;
        h.stashbytes -= std::min(h.stashbytes, s.packet->dataLength);
        enet_packet_destroy(s.packet);
        return true;
    });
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
    Window(l);
    int share = NetShare(h);
    bool over = ++l.packets > h.limits.packetspersecond * share || !NetBudget(h, l, packet->dataLength) ||
                l.stashed + packet->dataLength > size_t(NET_MAXLINKSTASH) * size_t(share) ||
                h.stashbytes + packet->dataLength > NET_MAXSTASH || h.stash.size() >= NET_MAXEVENTS;
    if (over)
        NetCut(h, l, DROP_FLOOD);
    return !over;
}

int NetShare(const THost &h)
{
    return h.mode == HOST_PEER ? NET_MAXPEERS + 1 : 1;
}

bool NetCountRecords(THost &h, TNetLink &l, size_t records)
{
    Window(l);
    l.records += int(std::min<size_t>(records, 1 << 30));
    if (l.records <= h.limits.recordspersecond * NetShare(h))
        return true;
    NetCut(h, l, DROP_FLOOD);
    return false;
}

void NetCheckIdle(THost &h)
{
    if (h.mode != HOST_LISTEN)
        return;
    long long now = NetNowMs();
    for (auto &l : h.links) {
        long long age = now - l.joinedms;
        if (l.peer && ((!l.hello && age > h.limits.hello_ms) || (!l.published && age > h.limits.publish_ms)))
            NetCut(h, l, DROP_IDLE);
    }
}

unsigned long long netdiscarded = 0;

// Looks at every datagram before ENet does: only one from a peer ENet knows
// at that address, or a connection request, goes on. Anything else (garbage
// from anywhere, spoofed or not) is discarded without further work.
int NetScreenDatagram(ENetHost *host, ENetEvent *)
{
    size_t size = host->receivedDataLength;
    const uint8_t *d = host->receivedData;
    if (size < 2)
        return 1;
    unsigned field = unsigned(d[0]) << 8 | d[1];
    unsigned peerid = field & ~unsigned(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerid < host->peerCount) {
        const ENetPeer &p = host->peers[peerid];
        if (p.state != ENET_PEER_STATE_DISCONNECTED && p.address.host == host->receivedAddress.host &&
            p.address.port == host->receivedAddress.port)
            return 0;
    } else if (peerid == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        size_t at = field & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
        bool plain = !(field & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED);
        if (plain && size >= at + sizeof(ENetProtocolConnect) &&
            (d[at] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT)
            return 0;
    }
    netdiscarded++;
    return 1;
}

// What a packet handed to ENet holds on to until ENet frees it.
struct TPacketTag {
    TQueued *queued;
    TSharedRef shared; // the bytes it points into, when not its own
};

static void PacketFreed(ENetPacket *packet)
{
    auto *tag = static_cast<TPacketTag *>(packet->userData);
    if (!tag)
        return;
    TQueued *q = tag->queued;
    delete tag;
    q->bytes -= std::min(q->bytes, packet->dataLength);
    q->packets--;
    if (q->orphan && q->packets == 0)
        delete q;
}

void NetTrackPacket(TNetLink &l, ENetPacket *packet, TSharedRef shared)
{
    if (!l.queued)
        return;
    packet->userData = new TPacketTag{l.queued, std::move(shared)};
    packet->freeCallback = PacketFreed;
    l.queued->bytes += packet->dataLength;
    l.queued->packets++;
}

// A relay budget per peer: a bucket filled at a sustained rate up to a burst.
// Whatever it sends, the host passes on to every other machine, so a peer
// that sends more than a household line takes in cannot be kept.
bool NetBudget(THost &h, TNetLink &l, size_t bytes)
{
    double burst = double(h.limits.relayburst) * NetShare(h);
    long long now = NetNowMs();
    if (l.tokensms == 0)
        l.tokens = burst;
    else
        l.tokens = std::min(burst, l.tokens + double(now - l.tokensms) * double(h.limits.relayrate) * NetShare(h) / 1000);
    l.tokensms = now;
    l.tokens -= double(bytes);
    return l.tokens >= 0;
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

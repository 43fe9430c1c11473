// Hosts: listening, joining, closing, and the lists SyncHost leaves behind.
#include "platform/net_internal.h"
#include "platform/replay.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

enum {
    NET_CHANNELS = 2,
    NET_MAXPACKET = 1 << 20,
    NET_MAXWAITING = 8 << 20,
    NET_FAREWELLMS = 300,
    NET_SOCKETBUFFER = 4 << 20, // room for a burst while the frame is busy elsewhere
};

static void NetInit()
{
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

static ENetHost *NewEnetHost(const ENetAddress *address, int peers)
{
    ENetHost *e = enet_host_create(address, peers, NET_CHANNELS, 0, 0);
    if (e) { // bounds what one peer can make us buffer
        e->maximumPacketSize = NET_MAXPACKET;
        e->maximumWaitingData = NET_MAXWAITING;
        enet_socket_set_option(e->socket, ENET_SOCKOPT_RCVBUF, NET_SOCKETBUFFER);
        enet_socket_set_option(e->socket, ENET_SOCKOPT_SNDBUF, NET_SOCKETBUFFER);
        e->intercept = NetScreenDatagram;
    }
    return e;
}

// Timeouts, and a packet throttle that never closes: both ends service ENet
// once a frame, so round trips swing by a frame's length and ENet would take
// that for congestion and let one fragment a round trip through. The layer
// paces what it hands over itself.
void NetTunePeer(THost &h, ENetPeer *peer)
{
    enet_peer_timeout(peer, 0, h.timeoutmin, h.timeoutmax);
    enet_peer_ping_interval(peer, std::clamp(h.timeoutmin / 4, 50, 500));
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

void NetDisconnectAll(THost &h)
{
    NetDropStash(h);
    if (h.enet) {
        for (auto &l : h.links)
            if (l.peer)
                enet_peer_disconnect_now(l.peer, DROP_CLOSED);
        enet_host_flush(h.enet);
        enet_host_destroy(h.enet);
        h.enet = nullptr;
    }
    for (auto &l : h.links)
        NetForgetQueue(l);
    h.links.clear();
}

THost::~THost()
{
    NetDisconnectAll(*this);
}

static void PumpListeners(const THost *except);

// A machine that leaves says goodbye gracefully: ENet sends the disconnect
// only after everything queued has been acknowledged, so the others read the
// last sync's writes before they see the objects close. Bounded, so a peer
// that vanished cannot hold up the end of a match.
static void NetFarewell(THost &h)
{
    if (!h.enet || h.links.empty())
        return;
    for (auto &l : h.links)
        if (l.peer)
            enet_peer_disconnect_later(l.peer, DROP_CLOSED);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(NET_FAREWELLMS);
    while (std::chrono::steady_clock::now() < until) {
        ENetEvent ev;
        while (enet_host_service(h.enet, &ev, 0) > 0)
            if (ev.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(ev.packet);
        bool gone = true;
        for (auto &l : h.links)
            if (l.peer && l.peer->state != ENET_PEER_STATE_DISCONNECTED)
                gone = false;
        if (gone)
            return;
        PumpListeners(&h);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TNetLink *FindLink(THost &h, uint32_t id)
{
    for (auto &l : h.links)
        if (l.id == id)
            return &l;
    return nullptr;
}

TNetLink *FindLinkPeer(THost &h, ENetPeer *peer)
{
    for (auto &l : h.links)
        if (l.peer == peer)
            return &l;
    return nullptr;
}

THostRef CreateHost()
{
    return std::make_shared<THost>();
}

// Listening hosts of this process. A join blocks its caller, so when both
// ends live in one process (tests, a simulator hosting its own game) the
// joining side services the listening side meanwhile.
static std::vector<std::weak_ptr<THost>> listeners;

static void PumpListeners(const THost *except)
{
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](auto &w) { return w.expired(); }),
                    listeners.end());
    for (auto &w : listeners)
        if (auto h = w.lock(); h && h.get() != except)
            NetPump(*h);
}

int ListenHostAt(const THostRef &host, const std::string &address, int port)
{
    if (!host || host->enet || host->mode != HOST_IDLE || port < 1 || port > 65535)
        return 0;
    NetInit();
    ENetAddress a;
    a.host = ENET_HOST_ANY;
    a.port = uint16_t(port);
    if (!address.empty() && enet_address_set_host_ip(&a, address.c_str()) != 0)
        return 0;
    // Room beyond the peers it accepts, so that a join past the limit hears
    // why it was refused instead of waiting in vain.
    host->enet = NewEnetHost(&a, NET_MAXPEERS * 2);
    if (!host->enet)
        return 0;
    host->mode = HOST_LISTEN;
    host->myid = NET_HOSTID;
    host->nextpeerid = NET_HOSTID + 1;
    host->freeids.clear();
    host->connects.clear();
    host->dropreason = DROP_NONE;
    host->started = false;
    listeners.push_back(host);
    return 1;
}

int ListenHost(const THostRef &host, int port)
{
    return ListenHostAt(host, "", port);
}

// The listening host's first words to a new peer: its machine id. Only a
// packet holding exactly that record counts.
static uint32_t WelcomeId(const ENetPacket *packet)
{
    TNetPacket p;
    if (!DecodeNetPacket(packet->data, packet->dataLength, p) || p.records.size() != 1)
        return 0;
    const TNetRecord &r = p.records[0];
    return r.op == REC_WELCOME && r.id > NET_HOSTID ? r.id : 0;
}

// Waits for the connection and the welcome, never past the timeout; a
// refusal leaves its reason in `reason`.
static uint32_t AwaitWelcome(ENetHost *e, int timeoutms, bool &connected, int &reason)
{
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(std::max(0, timeoutms));
    for (int guard = 0; guard < 1000000; guard++) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0)
            return 0;
        PumpListeners(nullptr);
        ENetEvent ev;
        int r = enet_host_service(e, &ev, uint32_t(std::min<long long>(left, 2)));
        if (r < 0)
            return 0;
        if (r == 0)
            continue;
        if (ev.type == ENET_EVENT_TYPE_CONNECT)
            connected = true;
        else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
            reason = ev.data > 0 && ev.data < DROP_COUNT ? int(ev.data) : DROP_LOST;
            return 0;
        }
        else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            uint32_t id = connected ? WelcomeId(ev.packet) : 0;
            enet_packet_destroy(ev.packet);
            if (id)
                return id;
        }
    }
    return 0;
}

int ConnectHost(const THostRef &host, const std::string &address, int port, int timeoutms)
{
    if (!host || host->enet || host->mode != HOST_IDLE || port < 1 || port > 65535)
        return 0;
    NetInit();
    ENetAddress a;
    if (enet_address_set_host(&a, address.c_str()) != 0)
        return 0;
    a.port = uint16_t(port);
    ENetHost *e = NewEnetHost(nullptr, 1);
    if (!e)
        return 0;
    ENetPeer *peer = enet_host_connect(e, &a, NET_CHANNELS, NET_VERSION);
    bool connected = false;
    host->dropreason = DROP_NONE;
    uint32_t id = peer ? AwaitWelcome(e, timeoutms, connected, host->dropreason) : 0;
    if (!id) {
        if (peer)
            enet_peer_disconnect_now(peer, 0);
        enet_host_destroy(e);
        return 0;
    }
    host->enet = e;
    host->mode = HOST_PEER;
    host->myid = id;
    NetTunePeer(*host, peer);
    TNetLink l;
    l.peer = peer;
    l.id = NET_HOSTID;
    l.address = peer->address.host;
    l.queued = new TQueued;
    host->links.push_back(l);
    return 1;
}

void CloseHost(const THostRef &host)
{
    if (!host)
        return;
    NetFarewell(*host);
    NetDisconnectAll(*host);
    for (auto &o : host->objects)
        if (o->state != OBJ_DISCARDED)
            o->state = OBJ_CLOSED;
    host->objects.clear();
    host->index.clear();
    host->ncopies = 0;
    host->relayclosed.clear();
    host->created.clear();
    host->modified.clear();
    host->closed.clear();
    host->inbox.clear();
    host->outbox.clear();
    host->relaymsgs.clear();
    host->mode = HOST_IDLE;
    host->myid = 0;
}

std::vector<TNetObjectRef> HostObjects(const THostRef &host, int which)
{
    std::vector<TNetObjectRef> list;
    if (!host)
        return list;
    switch (which) {
    case HOSTOBJ_ALL:
        for (auto &o : host->objects)
            if (o->state != OBJ_CLOSED && o->state != OBJ_DISCARDED)
                list.push_back(o);
        return list;
    case HOSTOBJ_CREATED:
        return host->created;
    case HOSTOBJ_MODIFIED:
        return host->modified;
    case HOSTOBJ_CLOSED:
        return host->closed;
    }
    return list;
}

std::vector<TNetObjectRef> HostMessages(const THostRef &host)
{
    return host ? host->inbox : std::vector<TNetObjectRef>();
}

void SetHostTimeout(const THostRef &host, int minms, int maxms)
{
    if (!host || minms < 1 || maxms < minms)
        return;
    host->timeoutmin = minms;
    host->timeoutmax = maxms;
    for (auto &l : host->links)
        if (l.peer)
            NetTunePeer(*host, l.peer);
}

int HostPeers(const THostRef &host)
{
    return ReplayInt(RS_NET, host ? int(host->links.size()) : 0);
}

std::string HostDropReason(const THostRef &host)
{
    static const char *const reasons[DROP_COUNT] = {
        "",
        "the game is full",
        "too many machines joined from one address",
        "the host runs another version of the game",
        "bad data on the link",
        "too many objects",
        "too much traffic",
        "too slow to keep up with the game",
        "joined but never took part",
        "the host closed the game",
        "the connection to the host was lost",
        "the game has already started",
        "removed by the host",
    };
    int r = ReplayInt(RS_NET, host ? host->dropreason : DROP_NONE);
    return r > DROP_NONE && r < DROP_COUNT ? reasons[r] : "";
}

void HostGameStarted(const THostRef &host)
{
    if (host && host->mode == HOST_LISTEN)
        host->started = true;
}

std::vector<int> HostMachines(const THostRef &host)
{
    std::vector<int> ids;
    if (host && host->mode == HOST_LISTEN)
        for (auto &l : host->links)
            if (!l.cut)
                ids.push_back(int(l.id));
    return ids;
}

void DropMachine(const THostRef &host, int machine)
{
    if (!host || host->mode != HOST_LISTEN || machine <= NET_HOSTID)
        return;
    if (TNetLink *l = FindLink(*host, uint32_t(machine)))
        NetCut(*host, *l, DROP_REMOVED);
}

TNetStats HostStats(const THostRef &host)
{
    return host ? host->stats : TNetStats();
}

THostRef NetFakeHost(int mode, uint32_t myid)
{
    auto h = CreateHost();
    h->mode = mode;
    h->myid = myid;
    return h;
}

void NetFakeLink(const THostRef &host, uint32_t id)
{
    if (!host)
        return;
    TNetLink l;
    l.id = id;
    host->links.push_back(l);
}

TNetLimits &NetLimits(const THostRef &host)
{
    return host->limits;
}

void SetHostNaive(const THostRef &host, int on)
{
    if (host)
        host->naive = on != 0;
}

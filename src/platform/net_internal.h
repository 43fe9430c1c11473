// Inside the replication layer: the host and object records shared by the
// files of the layer, its fuzz target and its benchmark. Game code uses net.h.
#pragma once
#include "platform/net.h"
#include "platform/net_wire.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

enum { HOST_IDLE = 0, HOST_LISTEN = 1, HOST_PEER = 2 };
enum {
    NET_MAXPEERS = 32,        // joined peers one listening host accepts
    NET_MAXCOPIES = 65536,    // other machines' objects one host keeps at most
    NET_MAXPEEROBJECTS = 16384, // live objects one joined peer may own on the host
    NET_MAXINBOX = 65536,     // messages one sync delivers at most
    NET_MAXEVENTS = 100000,   // ENet events one sync handles at most
    NET_MAXSTASH = 64 << 20,  // bytes of packets held between two syncs at most
};

struct TNetObject {
    TSlot slots[NET_SLOTS];
    uint32_t written = 0; // slots ever written
    uint32_t dirty = 0;   // slots to send (own) or to relay (a copy on the listening host)
    int state = OBJ_CREATED;
    bool local = true;
    bool ismessage = false;
    bool fresh = false;   // a copy the listening host has not relayed yet
    uint32_t origin = 0;  // owner's machine id; 0 for this machine's own objects
    uint32_t id = 0;      // owner's counter
    uint32_t sender = 0;  // a received message: the machine it came from
    std::weak_ptr<THost> host;
};

struct TNetLink {
    ENetPeer *peer = nullptr; // Null only for links made by tests and the fuzzer
    uint32_t id = 0;          // machine id at the other end
    bool needfull = true;     // send every live object once, as created
    int objects = 0;          // live objects this peer owns here
};

struct TOutMessage {
    TNetObjectRef msg;
    TNetObjectRef target;
};

// What ENet handed over between two syncs, kept for the next one so that
// remote state changes only inside SyncHost. packet Null: the peer left.
struct TStashed {
    uint32_t from;
    struct _ENetPacket *packet;
};

struct TRelayMessage {
    uint32_t dest;
    std::vector<uint8_t> record;
};

struct THost : std::enable_shared_from_this<THost> {
    ENetHost *enet = nullptr;
    int mode = HOST_IDLE;
    uint32_t myid = 0;
    uint32_t nextpeerid = NET_HOSTID + 1;
    uint32_t nextobject = 1;
    int timeoutmin = 3000, timeoutmax = 5000;
    bool naive = false; // benchmark reference: resend every written slot every sync
    std::vector<TNetLink> links;
    std::vector<TNetObjectRef> objects; // own and others', in creation order
    std::unordered_map<uint64_t, TNetObjectRef> index; // own objects under origin 0, copies under their owner
    int ncopies = 0;
    bool sweep = false; // objects holds closed entries to remove
    std::vector<uint64_t> relayclosed;
    std::vector<TNetObjectRef> created, modified, closed;
    std::vector<TNetObjectRef> inbox;
    std::vector<TOutMessage> outbox;
    std::vector<TRelayMessage> relaymsgs;
    std::vector<TStashed> stash;
    size_t stashbytes = 0;
    TNetStats stats;
    // Scratch space reused by every packet so decoding does not allocate.
    TNetPacket packet;
    std::vector<std::pair<uint32_t, TPacketList>> groups, msggroups; // outgoing records by origin / by destination
    TPacketList full;
    std::vector<uint8_t> outbuf;
    std::unordered_set<uint64_t> pendingnew, pendinggone;

    ~THost();
};

inline uint64_t NetKey(uint32_t origin, uint32_t id) { return uint64_t(origin) << 32 | id; }
TNetLink *FindLink(THost &h, uint32_t id);
TNetLink *FindLinkPeer(THost &h, ENetPeer *peer);

// Validates a whole packet from machine `from` and applies it, or drops it
// whole and counts it. Returns 1 when applied.
int NetHandlePacket(THost &h, uint32_t from, const uint8_t *data, size_t size);
// Closes the copies owned by `origin` (0: every copy), as if their owner had.
void NetDropCopies(THost &h, uint32_t origin);
void NetCloseCopy(THost &h, TNetObjectRef obj); // by value: it may be the index entry it erases
void NetSend(THost &h);
// Accepts newcomers and stashes what arrived, without touching objects.
void NetPump(THost &h);
void NetDropStash(THost &h);
void NetStartSync(THost &h);
void NetDisconnectAll(THost &h);
void NetSetPeerTimeout(THost &h, ENetPeer *peer);

// Test and fuzz hooks: a host in a given role with links that have no
// socket behind them.
THostRef NetFakeHost(int mode, uint32_t myid);
void NetFakeLink(const THostRef &host, uint32_t id);
void SetHostNaive(const THostRef &host, int on);
// Stamps a message as if it had arrived from machine `sender`.
void NetStampSender(const TNetObjectRef &message, uint32_t sender);

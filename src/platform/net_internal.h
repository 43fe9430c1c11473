// Inside the replication layer: the host and object records shared by the
// files of the layer, its fuzz target and its benchmark. Game code uses net.h.
#pragma once
#include "platform/net.h"
#include "platform/net_wire.h"

#include <cstdint>
#include <deque>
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
    // Live objects one joined peer may own on the host: all peers together
    // fit under the copy cap, so no peer can crowd out another.
    NET_MAXPEEROBJECTS = NET_MAXCOPIES / NET_MAXPEERS,
    NET_MAXINBOX = 65536,     // messages one sync delivers at most
    NET_MAXPEERMESSAGES = NET_MAXINBOX / NET_MAXPEERS, // of them from one peer, so none crowds out another
    NET_MAXEVENTS = 100000,   // ENet events one sync handles at most
    NET_MAXSTASH = 64 << 20,  // bytes of packets held between two syncs at most
    NET_MAXLINKSTASH = NET_MAXSTASH / NET_MAXPEERS, // of them from one peer
};

// Why a link was ended; travels as the data of ENet's disconnect.
enum {
    DROP_NONE = 0,   // still joined, or the link was lost without a word
    DROP_FULL,       // no free slot or machine number
    DROP_ADDRESS,    // too many joins or connects from one address
    DROP_VERSION,    // another version of the game
    DROP_BADDATA,    // data the layer cannot accept
    DROP_QUOTA,      // more objects or string bytes than a peer may hold
    DROP_FLOOD,      // more packets or records per second than allowed
    DROP_SLOW,       // does not take in what is sent to it
    DROP_IDLE,       // joined but never synced
    DROP_CLOSED,     // the other end closed its host
    DROP_LOST,       // timed out
    DROP_STARTED,    // the host's game has begun: no more joins
    DROP_REMOVED,    // the host's user removed this machine
    DROP_COUNT
};

// What a listening host allows each peer; tests shrink them.
struct TNetLimits {
    uint32_t maxpeerid = 0xffff;            // machine numbers go up to this, then departed ones are reused
    int joinsperaddress = 4;                // peers joined from one address at once
    int sharedjoins = 2;                    // beyond this many, only while half the slots stay free for others
    int connectspersecond = 8;              // connection attempts from one address per second
    int hello_ms = 4000;                    // a join must sync within this
    int publish_ms = 10000;                 // and create an object within this
    int packetspersecond = 5000;            // from one peer
    int recordspersecond = 200000;          // from one peer
    size_t peerstrings = 2 << 20;           // string bytes one peer's objects hold on the host
    size_t maxqueued = 8 << 20;             // bytes queued to one peer and not yet acknowledged
    size_t piece = 64 << 10;                // full state sent to a joiner per sync
    size_t piecewhilequeued = 256 << 10;    // no next piece while more than this waits
    size_t fanoutwindow = 64 << 10;         // fan-out handed to ENet ahead of what a link acknowledged
    size_t relayrate = 512 << 10;           // bytes a second one peer may send, sustained
    size_t relayburst = 4 << 20;            // and at once
    size_t maxrelay = 64 << 20;             // bytes of relayed packets the host holds at most
    size_t receivebytes = 4 << 20;          // bytes of packets one sync applies at most
};

// Encoded records handed to every link they go to without a copy per link;
// freed once the last link has them acknowledged.
struct TShared {
    std::vector<uint8_t> data;
    uint32_t origin = 0; // whose records: the owner of the objects, the sender of the messages
    int channel = 0;
    std::shared_ptr<size_t> total; // bytes of every shared packet of the host alive
    TShared(uint32_t from, int chan, std::shared_ptr<size_t> count) : origin(from), channel(chan), total(std::move(count)) {}
    ~TShared() { *total -= data.size(); }
    void Seal() { *total += data.size(); } // once filled
};
using TSharedRef = std::shared_ptr<TShared>;

struct TNetObject {
    TSlot slots[NET_SLOTS];
    uint32_t written = 0; // slots ever written
    uint32_t dirty = 0;   // slots to send (own) or to relay (a copy on the listening host)
    int state = OBJ_CREATED;
    bool local = true;
    bool ismessage = false;
    bool fresh = false;   // a copy the listening host has not relayed yet
    uint64_t seq = 0;     // order of arrival on this host: a joiner catching up knows those below its cursor
    uint32_t origin = 0;  // owner's machine id; 0 for this machine's own objects
    uint32_t id = 0;      // owner's counter
    uint32_t sender = 0;  // a received message: the machine it came from
    std::weak_ptr<THost> host;
};

// Bytes handed to ENet for one link and not yet freed by it (acknowledged
// or dropped). Outlives the link while packets still point at it.
struct TQueued {
    size_t bytes = 0;
    int packets = 0;
    bool orphan = false;
};

struct TNetLink {
    ENetPeer *peer = nullptr; // Null only for links made by tests and the fuzzer
    uint32_t id = 0;          // machine id at the other end
    uint32_t address = 0;     // its IPv4 address
    bool catchingup = true;   // still being sent every live object, piece by piece
    uint64_t cursor = 0;      // objects of seq below this were sent to it
    bool hello = false;       // it synced at least once
    bool published = false;   // it created an object at least once
    long long joinedms = 0;
    int objects = 0;          // live objects this peer owns here
    size_t strings = 0;       // string bytes in them
    size_t stashed = 0;       // bytes of its packets held for the next sync
    int messages = 0;         // message records taken from it this sync
    int cut = DROP_NONE;      // ended this sync for this reason
    long long windowms = 0;   // rate window start
    int packets = 0, records = 0; // in the window
    double tokens = 0;        // relay budget left (bytes)
    long long tokensms = 0;   // when it was last filled up
    TQueued *queued = nullptr;
    // What waits to be handed to ENet for this link, by origin, so that no
    // sender's backlog holds up another's.
    std::vector<std::pair<uint32_t, std::deque<TSharedRef>>> pending;
    size_t pendingbytes = 0;
};

struct TConnectLog {
    uint32_t address;
    long long ms;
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
    uint32_t dest, sender;
    std::vector<uint8_t> record;
};

// Where one record of this sync landed in the outgoing groups.
struct TRecordRef {
    uint64_t seq;
    uint32_t origin, chunk;
    size_t start, end;
};

struct THost : std::enable_shared_from_this<THost> {
    ENetHost *enet = nullptr;
    int mode = HOST_IDLE;
    uint32_t myid = 0;
    uint32_t nextpeerid = NET_HOSTID + 1;
    std::vector<uint32_t> freeids; // departed machines' numbers, oldest first
    std::vector<TConnectLog> connects; // recent connection attempts
    TNetLimits limits;
    int dropreason = DROP_NONE; // a joined peer: why its link to the host ended
    bool started = false;       // listening: the game has begun, joins are refused
    uint64_t nextseq = 1;
    uint32_t nextobject = 1;
    int timeoutmin = 3000, timeoutmax = 5000;
    bool naive = false; // benchmark reference: resend every written slot every sync
    std::vector<TNetLink> links;
    std::vector<TNetObjectRef> objects; // own and others', in creation order
    std::unordered_map<uint64_t, TNetObjectRef> index; // own objects under origin 0, copies under their owner
    int ncopies = 0;
    bool sweep = false; // objects holds closed entries to remove
    std::vector<std::pair<uint64_t, uint64_t>> relayclosed; // key, seq
    std::vector<TNetObjectRef> created, modified, closed;
    std::vector<TNetObjectRef> inbox;
    std::vector<TOutMessage> outbox;
    std::vector<TRelayMessage> relaymsgs;
    std::vector<TStashed> stash;
    size_t stashbytes = 0;
    TNetStats stats;
    // Scratch space reused by every packet so decoding does not allocate.
    TNetPacket packet;
    TGroups groups, msggroups; // outgoing records by origin / by destination
    std::vector<TSharedRef> shared; // this sync's object records, packed once for every link
    std::shared_ptr<size_t> sharedbytes = std::make_shared<size_t>(0);
    TPacketList full;
    bool catching = false; // some link is catching up this sync
    std::vector<TRecordRef> refs;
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
// A link is gone for good (`cut`: this end cut it): on the listening host
// the machine's copies close and its number is free again; a joined machine
// keeps its host's copies unless it cut the host for overstepping.
void NetLinkEnded(THost &h, uint32_t id, bool cut);
void NetSend(THost &h);
// Accepts newcomers and stashes what arrived, without touching objects.
void NetPump(THost &h);
void NetDropStash(THost &h);
void NetForgetStash(THost &h, uint32_t id);
void NetStartSync(THost &h);
void NetDisconnectAll(THost &h);
void NetTunePeer(THost &h, ENetPeer *peer);

void NetSendBuffer(THost &h, TNetLink &l, int channel, const std::vector<uint8_t> &buf);

// Peer policing (net_guard.cpp), on the listening host.
long long NetNowMs();
long long NetNowUs();
void NetAccept(THost &h, ENetPeer *peer, uint32_t version);
void NetCut(THost &h, TNetLink &l, int reason); // ends the link; its copies close at the end of the receive
void NetEndCut(THost &h);                       // removes the links cut this sync
bool NetAdmitPacket(THost &h, TNetLink &l, const struct _ENetPacket *packet, int channel);
bool NetCountRecords(THost &h, TNetLink &l, size_t records);
// How many machines' worth one link may carry: a joined machine's only link,
// to the host, brings every machine's objects; a peer's link brings its own.
int NetShare(const THost &h);
void NetCheckIdle(THost &h);
// ENet's intercept hook: 1 (discard) for a datagram from no known peer that
// is no connection request either. Counts them in netdiscarded.
int NetScreenDatagram(ENetHost *host, struct _ENetEvent *event);
extern unsigned long long netdiscarded;
void NetFreeId(THost &h, uint32_t id);
void NetTrackPacket(TNetLink &l, struct _ENetPacket *packet, TSharedRef shared = nullptr);
bool NetBudget(THost &h, TNetLink &l, size_t bytes); // false once a peer sent more than it may
// Fan-out (net_fanout.cpp).
void NetShareGroups(THost &h);
void NetQueue(TNetLink &l, const TSharedRef &s);
void NetQueueRelayed(THost &h);
void NetDrain(THost &h, TNetLink &l);
void NetCutSlow(THost &h);
void NetForgetQueue(TNetLink &l);
size_t NetQueuedBytes(const TNetLink &l);

// Test and fuzz hooks: a host in a given role with links that have no
// socket behind them.
THostRef NetFakeHost(int mode, uint32_t myid);
void NetFakeLink(const THostRef &host, uint32_t id);
TNetLimits &NetLimits(const THostRef &host);
void SetHostNaive(const THostRef &host, int on);
// Stamps a message as if it had arrived from machine `sender`.
void NetStampSender(const TNetObjectRef &message, uint32_t sender);

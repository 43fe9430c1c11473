// Replicated objects: each host keeps objects of 32 typed slots and mirrors
// them to every connected machine. Only the owner writes an object; everyone
// else reads a copy that changes only inside SyncHost.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct THost;
struct TNetObject;
using THostRef = std::shared_ptr<THost>;
using TNetObjectRef = std::shared_ptr<TNetObject>;

enum { NET_SLOTS = 32, GAME_PORT = 6024 };
// Machines are numbered by the listening host: itself 1, joined peers 2, 3, ...
enum { NET_HOSTID = 1 };
enum {
    OBJ_CREATED = 1,   // created and not yet sent
    OBJ_MODIFIED = 2,  // modified since the last sync
    OBJ_CLOSED = 3,    // closed (a copy: its owner closed it)
    OBJ_SENT = 4,      // sent and unchanged
    OBJ_DISCARDED = -1 // closed before it was ever sent
};
enum { HOSTOBJ_ALL = 0, HOSTOBJ_CREATED = 1, HOSTOBJ_MODIFIED = 2, HOSTOBJ_CLOSED = 3 };

THostRef CreateHost();
int ListenHost(const THostRef &host, int port);
int ConnectHost(const THostRef &host, const std::string &address, int port, int timeoutms);
void SyncHost(const THostRef &host);
std::vector<TNetObjectRef> HostObjects(const THostRef &host, int which);
TNetObjectRef CreateObject(const THostRef &host);
void SetInt(const TNetObjectRef &obj, int slot, int value);
void SetFloat(const TNetObjectRef &obj, int slot, float value);
void SetString(const TNetObjectRef &obj, int slot, const std::string &value);
int GetInt(const TNetObjectRef &obj, int slot);
float GetFloat(const TNetObjectRef &obj, int slot);
std::string GetString(const TNetObjectRef &obj, int slot);
int ObjectState(const TNetObjectRef &obj);
int ObjectIsLocal(const TNetObjectRef &obj);
void CloseObject(const TNetObjectRef &obj);
TNetObjectRef CreateMessage(const THostRef &host);
void SendMessage(const TNetObjectRef &message, const TNetObjectRef &target);
std::vector<TNetObjectRef> HostMessages(const THostRef &host);
void CloseHost(const THostRef &host);

// Who is behind an object or a message, as the listening host saw it; no
// peer can forge either. 0 when not known (no host, nothing joined yet).
int ObjectOwner(const TNetObjectRef &obj);     // the machine that owns the object (this one for own objects)
int MessageSender(const TNetObjectRef &message); // the machine a received message came from
int HostMachine(const THostRef &host);         // this machine's number: 1 listening, 2.. joined, 0 idle
// Why a joined machine's link to the host ended or a join was refused, in
// words for the user; "" while joined or when nothing went wrong. A joined
// machine whose host went keeps its copies as last heard, open: the game
// ends its match on the reason rather than seeing everything close (a host
// this machine cut for overstepping its limits has its copies closed).
std::string HostDropReason(const THostRef &host);
// A listening host whose game has begun: joins from now on are refused with
// "the game has already started" (a stale server-list entry, a late friend).
void HostGameStarted(const THostRef &host);
// The machines joined to a listening host, in the order they joined.
std::vector<int> HostMachines(const THostRef &host);
// The listening host ends one machine's link ("removed by the host"); its
// objects close at the next sync, on every machine.
void DropMachine(const THostRef &host, int machine);

// Beyond the game's interface: a bind address for tests (ListenHost binds
// every interface), timeouts, and figures for tests and benchmarks.
int ListenHostAt(const THostRef &host, const std::string &address, int port);
// A peer that stops answering is dropped after between minms and maxms.
void SetHostTimeout(const THostRef &host, int minms, int maxms);
int HostPeers(const THostRef &host); // machines connected to this one

struct TNetStats {
    unsigned long long wiresent = 0, wirereceived = 0; // UDP bytes, ENet's own counters
    unsigned long long packetssent = 0, bytessent = 0; // our packets and their payload
    unsigned long long packetsreceived = 0, bytesreceived = 0;
    int dropped = 0; // malformed packets dropped whole
    int cut = 0;     // links this host ended for misbehaving
    unsigned long long discarded = 0; // datagrams from no known peer, thrown away unread
};
TNetStats HostStats(const THostRef &host);

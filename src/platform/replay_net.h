// The replication layer's part in replays. What a host received is logged
// where a packet is applied (and where another machine's copies are
// dropped), so a playback applies the same packets to the same objects
// without a socket; what the playback sends goes nowhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net.h"

struct TBytesOut;
struct TBytesIn;
struct THost;

// The host's objects as they stand (own and copies, in creation order, with
// the lists of the last sync and the messages waiting to go). `order` gets
// the objects in the order written, so the caller can name them by index.
void NetReplaySave(const THostRef &host, TBytesOut &out, std::vector<TNetObjectRef> &order);
// A host without sockets holding what NetReplaySave wrote; Null when the
// bytes are damaged.
THostRef NetReplayLoad(TBytesIn &in, std::vector<TNetObjectRef> &order);

// Hooks of the layer (recording): a packet applied whole, the copies of a
// machine dropped, the end of a sync.
void NetReplayApplied(uint32_t from, const uint8_t *data, size_t size);
void NetReplayDropped(uint32_t origin);
void NetReplaySynced();
// Playback: applies what this sync received when it was recorded. False
// when not playing back (the sync then receives from its sockets).
bool NetReplayReceive(THost &h);

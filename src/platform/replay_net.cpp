/*
 * Saves a replication host's state into replay snapshots and feeds recorded network events back
 * during playback. NetReplaySave writes the host's fields, every object in creation order, and
 * then the created, modified and closed lists and the outbox as indices into that order.
 * NetReplayLoad rebuilds a socketless host from the same layout, rejecting unknown states or
 * mismatched ownership. While recording, the hooks log into RS_NET an event code, a machine id
 * and, for packets, the bytes, and NetReplaySynced closes each sync with EV_END. NetReplayReceive
 * reads that stream back at each sync, applying packets and drops until EV_END.
 */
#include "platform/replay_net.h"
#include "platform/net_internal.h"
#include "platform/replay.h"
#include "platform/replay_bytes.h"

#include <algorithm>

namespace {

enum { EV_END = 0, EV_PACKET = 1, EV_DROP = 2 };
enum : size_t { MAXOBJECTS = 1u << 20, MAXPACKET = 64u << 20 };

void putslots(TBytesOut &o, const TNetObject &x)
{
    // The written mask says which slots follow. Only those slots are stored, each as a type byte
    // plus whatever its type needs.
    o.u32(x.written);
    for (int k = 0; k < NET_SLOTS; k++) {
        if (!(x.written & (1u << k)))
            continue;
        const TSlot &s = x.slots[k];
        o.u8(s.type);
        if (s.type == SLOT_INT)
            o.svar(s.i);
        else if (s.type == SLOT_FLOAT)
            o.f32(s.f);
        else if (s.type == SLOT_STRING)
            o.str(s.s);
    }
}

void getslots(TBytesIn &in, TNetObject &x)
{
    x.written = in.u32();
    for (int k = 0; k < NET_SLOTS && !in.failed; k++) {
        if (!(x.written & (1u << k)))
            continue;
        TSlot &s = x.slots[k];
        s.type = in.u8();
        if (s.type == SLOT_INT)
            s.i = int32_t(in.svar());
        else if (s.type == SLOT_FLOAT)
            s.f = in.f32();
        else if (s.type == SLOT_STRING)
            s.s = in.str(NET_MAXSTRING);
        else if (s.type != SLOT_NONE)
            in.fail();
    }
}

void putobject(TBytesOut &o, const TNetObject &x)
{
    // Both booleans share one byte: bit 0 is local and bit 1 is fresh.
    o.u8(uint8_t(x.local) | uint8_t(x.fresh) << 1);
    o.svar(x.state);
    o.u32(x.origin);
    o.u32(x.id);
    o.i64(int64_t(x.seq));
    o.u32(x.dirty);
    putslots(o, x);
}

TNetObjectRef getobject(TBytesIn &in, const THostRef &h)
{
    auto x = std::make_shared<TNetObject>();
    uint8_t flags = in.u8();
    x->local = flags & 1;
    x->fresh = (flags & 2) != 0;
    x->state = int(in.svar());
    x->origin = in.u32();
    x->id = in.u32();
    x->seq = uint64_t(in.i64());
    x->dirty = in.u32();
    getslots(in, *x);
    x->host = h;
    bool known = x->state == OBJ_CREATED || x->state == OBJ_MODIFIED || x->state == OBJ_CLOSED ||
                 x->state == OBJ_SENT || x->state == OBJ_DISCARDED;
    // An object must have a known state. A local object must carry origin 0 and a copy a nonzero
    // origin; anything else marks the snapshot damaged.
    if (!known || (x->local && x->origin != 0) || (!x->local && x->origin == 0))
        in.fail();
    return x;
}

size_t indexof(const std::vector<TNetObjectRef> &order, const TNetObjectRef &o)
{
    return size_t(std::find(order.begin(), order.end(), o) - order.begin());
}

void putlist(TBytesOut &o, const std::vector<TNetObjectRef> &list, const std::vector<TNetObjectRef> &order)
{
    std::vector<size_t> at;
    for (auto &x : list)
        if (indexof(order, x) < order.size())
            at.push_back(indexof(order, x));
    o.var(at.size());
    for (size_t i : at)
        o.var(i);
}

void getlist(TBytesIn &in, std::vector<TNetObjectRef> &list, const std::vector<TNetObjectRef> &order)
{
    // A list can be no longer than the objects loaded, and every index must name one of them.
    size_t n = in.count(order.size());
    for (size_t k = 0; k < n && !in.failed; k++) {
        uint64_t i = in.var();
        if (i >= order.size())
            in.fail();
        else
            list.push_back(order[size_t(i)]);
    }
}

} // namespace

void NetReplaySave(const THostRef &host, TBytesOut &out, std::vector<TNetObjectRef> &order)
{
    order.clear();
    if (!host) {
        out.u8(0);
        return;
    }
    const THost &h = *host;
    out.u8(1);
    out.svar(h.mode);
    out.u32(h.myid);
    out.i64(int64_t(h.nextseq));
    out.u32(h.nextobject);
    out.var(h.objects.size());
    for (auto &o : h.objects) {
        putobject(out, *o);
        order.push_back(o);
    }
    putlist(out, h.created, order);
    putlist(out, h.modified, order);
    putlist(out, h.closed, order);
    // Only messages whose target was written can be named by index, so the others are left out of
    // the snapshot.
    std::vector<const TOutMessage *> waiting;
    for (auto &m : h.outbox)
        if (indexof(order, m.target) < order.size())
            waiting.push_back(&m);
    out.var(waiting.size());
    for (auto *m : waiting) {
        out.var(indexof(order, m->target));
        putslots(out, *m->msg);
    }
}

THostRef NetReplayLoad(TBytesIn &in, std::vector<TNetObjectRef> &order)
{
    order.clear();
    // A 0 byte means there was no host. Loading then returns a fresh empty host, unless the byte
    // itself could not be read.
    if (in.u8() == 0)
        return in.failed ? nullptr : CreateHost();
    int mode = int(in.svar());
    uint32_t myid = in.u32();
    if (mode != HOST_IDLE && mode != HOST_LISTEN && mode != HOST_PEER)
        in.fail();
    THostRef h = NetFakeHost(mode, myid);
    h->nextseq = uint64_t(in.i64());
    h->nextobject = in.u32();
    // A count that could not fit in what is left at 20 bytes per object fails before any object is
    // built.
    size_t n = in.count(MAXOBJECTS, 20);
    for (size_t k = 0; k < n && !in.failed; k++) {
        TNetObjectRef o = getobject(in, h);
        order.push_back(o);
        h->objects.push_back(o);
        // Local objects are keyed with origin 0 and copies with their origin. Closed or discarded
        // copies stay out of both the index and ncopies, while local objects are indexed in every
        // state.
        uint64_t key = NetKey(o->local ? 0 : o->origin, o->id);
        bool open = o->state != OBJ_CLOSED && o->state != OBJ_DISCARDED;
        if (open || o->local)
            h->index[key] = o;
        h->ncopies += !o->local && open;
    }
    getlist(in, h->created, order);
    getlist(in, h->modified, order);
    getlist(in, h->closed, order);
    // Each waiting message takes at least an index varint and a four-byte slot mask, hence 5
    // bytes.
    size_t waiting = in.count(MAXOBJECTS, 5);
    for (size_t k = 0; k < waiting && !in.failed; k++) {
        uint64_t i = in.var();
        TNetObjectRef m = CreateMessage(h);
        getslots(in, *m);
        if (i >= order.size())
            in.fail();
        else
            h->outbox.push_back({m, order[size_t(i)]});
    }
    // Any failure anywhere in the snapshot discards the whole host and the order, so a caller
    // never gets a partly loaded host.
    if (in.failed) {
        order.clear();
        return nullptr;
    }
    return h;
}

void NetReplayApplied(uint32_t from, const uint8_t *data, size_t size)
{
    // Logging happens only while recording inside a tapped frame. The event code comes first, so
    // playback knows whether a machine id and bytes follow.
    if (ReplayMode() != REPLAY_RECORD || !ReplayTapping())
        return;
    ReplayInt(RS_NET, EV_PACKET);
    ReplayInt(RS_NET, int(from));
    ReplayPutBytes(RS_NET, data, size);
}

void NetReplayDropped(uint32_t origin)
{
    if (ReplayMode() != REPLAY_RECORD || !ReplayTapping())
        return;
    ReplayInt(RS_NET, EV_DROP);
    ReplayInt(RS_NET, int(origin));
}

void NetReplaySynced()
{
    if (ReplayMode() == REPLAY_RECORD)
        ReplayInt(RS_NET, EV_END);
}

bool NetReplayReceive(THost &h)
{
    if (ReplayMode() != REPLAY_PLAY || !ReplayTapping())
        return false;
    for (;;) {
        // Outside tapping the call returns its live argument, EV_END, and the tapping check also
        // ends the loop. A log that ends or diverges mid-sync therefore stops receiving, and true
        // still keeps the sockets out.
        int ev = ReplayInt(RS_NET, EV_END);
        if (!ReplayTapping() || ev == EV_END)
            return true;
        uint32_t who = uint32_t(ReplayInt(RS_NET, 0));
        if (ev == EV_DROP) {
            NetDropCopies(h, who);
            continue;
        }
        std::vector<uint8_t> packet;
        // An event code other than drop or packet, or missing packet bytes, means the stream is
        // out of step, so playback diverges instead of reading further.
        if (ev != EV_PACKET || !ReplayBytes(RS_NET, packet, true)) {
            ReplayDiverge("damaged network record");
            return true;
        }
        // A logged packet that the host now rejects means the match state differs from the
        // recording.
        if (!NetHandlePacket(h, who, packet.data(), packet.size()))
            ReplayDiverge("a recorded packet no longer applies");
    }
}

// Incoming packets: every record is checked against what the sender may do
// before anything is applied, so a bad packet changes nothing.
#include "platform/net_internal.h"
#include "platform/replay_net.h"

#include <algorithm>

static bool Live(const THost &h, uint64_t key)
{
    auto it = h.index.find(key);
    return it != h.index.end() && it->second->state != OBJ_CLOSED && it->second->state != OBJ_DISCARDED;
}

// The object a message record names on this machine, if it is ours and open.
static TNetObjectRef OwnTarget(const THost &h, const TNetRecord &r)
{
    if (r.origin != h.myid || !Live(h, NetKey(0, r.id)))
        return nullptr;
    return h.index.find(NetKey(0, r.id))->second;
}

// DROP_NONE when the record is one the sender may send, else why not.
static int CheckObjectRecord(THost &h, uint32_t from, const TNetRecord &r, int &created)
{
    if (r.origin == 0 || r.id == 0 || r.origin == h.myid)
        return DROP_BADDATA;
    if (h.mode == HOST_LISTEN && r.origin != from)
        return DROP_BADDATA; // a peer writes only the objects it created
    if (h.mode == HOST_PEER && from != NET_HOSTID)
        return DROP_BADDATA;
    uint64_t key = NetKey(r.origin, r.id);
    bool gone = h.pendinggone.count(key) != 0;
    bool known = h.index.count(key) != 0 || h.pendingnew.count(key) != 0;
    if (r.op == REC_CREATE) {
        if (known || gone)
            return DROP_BADDATA;
        TNetLink *l = h.mode == HOST_LISTEN ? FindLink(h, from) : nullptr;
        if (h.ncopies + ++created > NET_MAXCOPIES || (l && l->objects + created > NET_MAXPEEROBJECTS))
            return DROP_QUOTA;
        h.pendingnew.insert(key);
        return DROP_NONE;
    }
    if (!known || gone)
        return DROP_BADDATA;
    if (r.op == REC_CLOSE)
        h.pendinggone.insert(key);
    return DROP_NONE;
}

static int CheckRecord(THost &h, uint32_t from, const TNetRecord &r, int &created)
{
    switch (r.op) {
    case REC_MESSAGE:
        return DROP_NONE; // a stale target is a race, not an offence: checked when applied
    case REC_RELAYED: // only the listening host vouches for who sent a message
        return h.mode == HOST_PEER && from == NET_HOSTID && r.sender != 0 ? DROP_NONE : DROP_BADDATA;
    case REC_HELLO:
        return h.mode == HOST_LISTEN ? DROP_NONE : DROP_BADDATA;
    case REC_WELCOME:
        return DROP_BADDATA;
    }
    return CheckObjectRecord(h, from, r, created);
}

static int CheckPacket(THost &h, uint32_t from, const TNetPacket &p)
{
    h.pendingnew.clear();
    h.pendinggone.clear();
    int created = 0, messages = 0;
    for (auto &r : p.records) {
        if (int why = CheckRecord(h, from, r, created))
            return why;
        messages += r.op == REC_MESSAGE;
    }
    // Every message a peer sends is delivered; one that sends more in a sync
    // than its share of the inbox is cut off rather than crowding others out.
    TNetLink *l = FindLink(h, from);
    if (l && (l->messages += messages) > NET_MAXPEERMESSAGES * NetShare(h))
        return DROP_FLOOD;
    return DROP_NONE;
}

// String bytes a peer's objects hold on the host; `l` Null when not counted.
static void CountStrings(TNetLink *l, const TSlot &old, const TSlot &now)
{
    if (l)
        l->strings = l->strings - std::min(l->strings, old.s.size()) + now.s.size();
}

static void ApplySlots(THost &h, TNetObject &o, const TNetPacket &p, const TNetRecord &r, TNetLink *l = nullptr)
{
    for (uint32_t k = 0; k < r.count; k++) {
        const TNetValue &v = p.values[r.first + k];
        CountStrings(l, o.slots[v.slot], v.v);
        o.slots[v.slot] = v.v;
        o.written |= 1u << v.slot;
        if (h.mode == HOST_LISTEN)
            o.dirty |= 1u << v.slot;
    }
}

static void ApplyCreate(THost &h, uint32_t from, const TNetPacket &p, const TNetRecord &r)
{
    auto o = std::make_shared<TNetObject>();
    o->local = false;
    o->origin = r.origin;
    o->id = r.id;
    o->host = h.weak_from_this();
    o->seq = h.nextseq++;
    TNetLink *l = FindLink(h, from);
    ApplySlots(h, *o, p, r, l);
    h.index[NetKey(r.origin, r.id)] = o;
    h.objects.push_back(o);
    h.created.push_back(o);
    h.ncopies++;
    if (h.mode == HOST_LISTEN)
        o->fresh = true;
    if (l) {
        l->objects++;
        l->published = true;
    }
}

static void ApplyUpdate(THost &h, uint32_t from, const TNetPacket &p, const TNetRecord &r)
{
    TNetObject &o = *h.index[NetKey(r.origin, r.id)];
    ApplySlots(h, o, p, r, FindLink(h, from));
    if (o.state == OBJ_SENT) {
        o.state = OBJ_MODIFIED;
        h.modified.push_back(h.index[NetKey(r.origin, r.id)]);
    }
}

void NetCloseCopy(THost &h, TNetObjectRef obj)
{
    if (!obj || obj->local || obj->state == OBJ_CLOSED)
        return;
    obj->state = OBJ_CLOSED;
    uint64_t key = NetKey(obj->origin, obj->id);
    h.index.erase(key);
    h.ncopies--;
    h.closed.push_back(obj);
    h.sweep = true;
    // The link that carried it: its owner's, or on a joined machine the host's.
    if (TNetLink *l = FindLink(h, h.mode == HOST_LISTEN ? obj->origin : uint32_t(NET_HOSTID))) {
        l->objects--;
        for (auto &slot : obj->slots)
            CountStrings(l, slot, TSlot());
    }
    if (h.mode != HOST_LISTEN)
        return;
    if (!obj->fresh)
        h.relayclosed.push_back({key, obj->seq}); // others never heard of a fresh one
}

void NetDropCopies(THost &h, uint32_t origin)
{
    NetReplayDropped(origin);
    std::vector<TNetObjectRef> gone;
    for (auto &o : h.objects)
        if (!o->local && o->state != OBJ_CLOSED && (origin == 0 || o->origin == origin))
            gone.push_back(o);
    for (auto &o : gone)
        NetCloseCopy(h, o);
}

static void ApplyMessage(THost &h, uint32_t from, const uint8_t *data, const TNetPacket &p, const TNetRecord &r)
{
    if (h.inbox.size() + h.relaymsgs.size() >= NET_MAXINBOX)
        return;
    if (TNetObjectRef target = OwnTarget(h, r)) {
        auto m = std::make_shared<TNetObject>();
        m->local = false;
        m->ismessage = true;
        m->state = OBJ_SENT;
        m->host = h.weak_from_this();
        m->sender = r.op == REC_RELAYED ? r.sender : from;
        ApplySlots(h, *m, p, r);
        m->dirty = 0;
        h.inbox.push_back(m);
        return;
    }
    // The listening host passes a message on to the owner of a live copy,
    // stamped with the machine it came from.
    if (h.mode != HOST_LISTEN || r.op != REC_MESSAGE || r.origin == from || !Live(h, NetKey(r.origin, r.id)) ||
        !FindLink(h, r.origin))
        return;
    TRelayMessage relay{r.origin, from, {}};
    PutRelayed(relay.record, from, data + r.start, r.end - r.start);
    h.relaymsgs.push_back(std::move(relay));
}

// A packet from a link this host has ended is not read; a refused one ends
// the link, since the stream is reliable and a gap would never heal.
int NetHandlePacket(THost &h, uint32_t from, const uint8_t *data, size_t size)
{
    TNetLink *l = FindLink(h, from);
    if (l && l->cut)
        return 0;
    TNetPacket &p = h.packet;
    int why = DecodeNetPacket(data, size, p) ? CheckPacket(h, from, p) : DROP_BADDATA;
    if (why == DROP_NONE && l && !NetCountRecords(h, *l, p.records.size()))
        return 0;
    if (why != DROP_NONE) {
        h.stats.dropped++;
        if (l)
            NetCut(h, *l, why);
        return 0;
    }
    h.stats.packetsreceived++;
    h.stats.bytesreceived += size;
    NetReplayApplied(from, data, size);
    for (auto &r : p.records) {
        switch (r.op) {
        case REC_CREATE:
            ApplyCreate(h, from, p, r);
            break;
        case REC_UPDATE:
            ApplyUpdate(h, from, p, r);
            break;
        case REC_HELLO:
            if (l)
                l->hello = true;
            break;
        case REC_CLOSE:
            NetCloseCopy(h, h.index[NetKey(r.origin, r.id)]);
            break;
        case REC_MESSAGE:
        case REC_RELAYED:
            ApplyMessage(h, from, data, p, r);
            break;
        }
    }
    if (l && l->strings > h.limits.peerstrings * size_t(NetShare(h)))
        NetCut(h, *l, DROP_QUOTA);
    return 1;
}

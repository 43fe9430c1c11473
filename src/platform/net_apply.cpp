// Incoming packets: every record is checked against what the sender may do
// before anything is applied, so a bad packet changes nothing.
#include "platform/net_internal.h"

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

static bool CheckObjectRecord(THost &h, uint32_t from, const TNetRecord &r, int &created)
{
    if (r.origin == 0 || r.id == 0 || r.origin == h.myid)
        return false;
    if (h.mode == HOST_LISTEN && r.origin != from)
        return false; // a peer writes only the objects it created
    if (h.mode == HOST_PEER && from != NET_HOSTID)
        return false;
    uint64_t key = NetKey(r.origin, r.id);
    bool gone = h.pendinggone.count(key) != 0;
    bool known = h.index.count(key) != 0 || h.pendingnew.count(key) != 0;
    if (r.op == REC_CREATE) {
        if (known || gone || h.ncopies + ++created > NET_MAXCOPIES)
            return false;
        TNetLink *l = h.mode == HOST_LISTEN ? FindLink(h, from) : nullptr;
        if (l && l->objects + created > NET_MAXPEEROBJECTS)
            return false;
        h.pendingnew.insert(key);
        return true;
    }
    if (!known || gone)
        return false;
    if (r.op == REC_CLOSE)
        h.pendinggone.insert(key);
    return true;
}

static bool CheckPacket(THost &h, uint32_t from, const TNetPacket &p)
{
    h.pendingnew.clear();
    h.pendinggone.clear();
    int created = 0;
    for (auto &r : p.records) {
        if (r.op == REC_MESSAGE)
            continue; // a stale target is a race, not an offence: checked when applied
        // Only the listening host vouches for who sent a message.
        if (r.op == REC_RELAYED) {
            if (h.mode != HOST_PEER || from != NET_HOSTID || r.sender == 0)
                return false;
            continue;
        }
        if (r.op == REC_WELCOME || !CheckObjectRecord(h, from, r, created))
            return false;
    }
    return true;
}

static void ApplySlots(THost &h, TNetObject &o, const TNetPacket &p, const TNetRecord &r)
{
    for (uint32_t k = 0; k < r.count; k++) {
        const TNetValue &v = p.values[r.first + k];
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
    ApplySlots(h, *o, p, r);
    h.index[NetKey(r.origin, r.id)] = o;
    h.objects.push_back(o);
    h.created.push_back(o);
    h.ncopies++;
    if (h.mode == HOST_LISTEN) {
        o->fresh = true;
        if (TNetLink *l = FindLink(h, from))
            l->objects++;
    }
}

static void ApplyUpdate(THost &h, const TNetPacket &p, const TNetRecord &r)
{
    TNetObject &o = *h.index[NetKey(r.origin, r.id)];
    ApplySlots(h, o, p, r);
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
    if (h.mode != HOST_LISTEN)
        return;
    if (TNetLink *l = FindLink(h, obj->origin))
        l->objects--;
    if (!obj->fresh)
        h.relayclosed.push_back(key); // others never heard of a fresh one
}

void NetDropCopies(THost &h, uint32_t origin)
{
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
    TRelayMessage relay{r.origin, {}};
    PutRelayed(relay.record, from, data + r.start, r.end - r.start);
    h.relaymsgs.push_back(std::move(relay));
}

int NetHandlePacket(THost &h, uint32_t from, const uint8_t *data, size_t size)
{
    TNetPacket &p = h.packet;
    if (!DecodeNetPacket(data, size, p) || !CheckPacket(h, from, p)) {
        h.stats.dropped++;
        return 0;
    }
    h.stats.packetsreceived++;
    h.stats.bytesreceived += size;
    for (auto &r : p.records) {
        switch (r.op) {
        case REC_CREATE:
            ApplyCreate(h, from, p, r);
            break;
        case REC_UPDATE:
            ApplyUpdate(h, p, r);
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
    return 1;
}

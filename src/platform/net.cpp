// Replicated objects as game code sees them: slots, states, closing and
// messages. Nothing here touches the network; SyncHost does.
#include "platform/net_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

static bool ValidSlot(int slot) { return slot >= 0 && slot < NET_SLOTS; }

// Only the owner writes, and only while the object is open.
static TSlot *WritableSlot(const TNetObjectRef &obj, int slot)
{
    // A null result makes every setter a silent no-op: no object, a copy owned by another machine,
    // or a slot outside 0..31.
    if (!obj || !obj->local || !ValidSlot(slot))
        return nullptr;
    // Writes are allowed in the created, modified and sent states.
    if (obj->state == OBJ_CLOSED || obj->state == OBJ_DISCARDED)
        return nullptr;
    return &obj->slots[slot];
}

static void MarkWritten(TNetObject &o, int slot)
{
    // Each slot has one bit. `written` records that the slot has ever been set, and `dirty` that
    // it still has to go out. Since slot is below 32, the shift stays within 32 bits.
    o.written |= 1u << slot;
    o.dirty |= 1u << slot;
    // A created object stays created: it has not been sent yet, so its first send carries every
    // written slot anyway.
    if (o.state == OBJ_SENT)
        o.state = OBJ_MODIFIED;
}

// Game objects rewrite their slots every frame; an unchanged value must not
// cost a byte on the wire, so equal writes leave the object as it is.
void SetInt(const TNetObjectRef &obj, int slot, int value)
{
    TSlot *s = WritableSlot(obj, slot);
    // The check compares the type as well as the value, so writing int 5 over a float 5.0 counts
    // as a change and retypes the slot.
    if (!s || (s->type == SLOT_INT && s->i == value))
        return;
    s->type = SLOT_INT;
    s->i = value;
    s->s.clear();
    MarkWritten(*obj, slot);
}

void SetFloat(const TNetObjectRef &obj, int slot, float value)
{
    TSlot *s = WritableSlot(obj, slot);
    if (!s)
        return;
    // Non-finite values are replaced before the comparison, so writing NaN every frame marks the
    // slot only once.
    if (!std::isfinite(value))
        value = 0; // what every other machine would read
    // The bits are compared rather than using ==, so 0.0 and -0.0 count as different values.
    if (s->type == SLOT_FLOAT && std::memcmp(&s->f, &value, sizeof value) == 0)
        return;
    s->type = SLOT_FLOAT;
    s->f = value;
    s->s.clear();
    MarkWritten(*obj, slot);
}

void SetString(const TNetObjectRef &obj, int slot, const std::string &value)
{
    TSlot *s = WritableSlot(obj, slot);
    if (!s)
        return;
    // The value is compared against its truncated prefix. A string longer than NET_MAXSTRING that
    // is rewritten with the same first NET_MAXSTRING bytes is therefore not marked again.
    size_t len = std::min<size_t>(value.size(), NET_MAXSTRING);
    if (s->type == SLOT_STRING && s->s.compare(0, std::string::npos, value, 0, len) == 0)
        return;
    s->type = SLOT_STRING;
    s->s.assign(value, 0, len);
    MarkWritten(*obj, slot);
}

static const TSlot *ReadableSlot(const TNetObjectRef &obj, int slot)
{
    // Unlike writes, reads work on copies and on closed objects.
    if (!obj || !ValidSlot(slot))
        return nullptr;
    return &obj->slots[slot];
}

// The number a string starts with (after spaces and a plus sign), else 0.
template <class T> static T LeadingNumber(const std::string &text)
{
    const char *p = text.c_str();
    // Only spaces are skipped. The plus sign is skipped because from_chars rejects it. On a parse
    // failure, v keeps its 0: " +12ab" gives 12 and "ab" gives 0.
    while (*p == ' ')
        p++;
    if (*p == '+')
        p++;
    T v = 0;
    std::from_chars(p, text.c_str() + text.size(), v);
    return v;
}

int GetInt(const TNetObjectRef &obj, int slot)
{
    const TSlot *s = ReadableSlot(obj, slot);
    if (!s)
        return 0;
    switch (s->type) {
    case SLOT_INT:
        return s->i;
    case SLOT_FLOAT: // truncate, clamped so no float is out of an int's range
        // 2147483520 is the largest float below 2^31, so every float at or above it returns
        // INT_MAX instead of overflowing int().
        if (s->f >= 2147483520.0f)
            return 2147483647;
        // -2^31 is exact as a float. INT_MIN is spelled this way because 2147483648 alone is not
        // an int literal.
        if (s->f <= -2147483648.0f)
            return -2147483647 - 1;
        return int(s->f);
    case SLOT_STRING:
        return LeadingNumber<int>(s->s);
    }
    return 0;
}

float GetFloat(const TNetObjectRef &obj, int slot)
{
    const TSlot *s = ReadableSlot(obj, slot);
    if (!s)
        return 0;
    switch (s->type) {
    case SLOT_INT:
        return float(s->i);
    case SLOT_FLOAT:
        return s->f;
    case SLOT_STRING: {
        float v = LeadingNumber<float>(s->s);
        // from_chars accepts "inf" and "nan", so those readings are mapped to 0.
        return std::isfinite(v) ? v : 0;
    }
    }
    return 0;
}

std::string GetString(const TNetObjectRef &obj, int slot)
{
    const TSlot *s = ReadableSlot(obj, slot);
    if (!s)
        return "";
    switch (s->type) {
    case SLOT_INT:
        return std::to_string(s->i);
    case SLOT_FLOAT: {
        char buf[32];
        // to_chars without a precision writes the shortest text that reads back as the same float,
        // e.g. "0.1" for 0.1f. 32 bytes is ample.
        auto r = std::to_chars(buf, buf + sizeof buf, s->f);
        return std::string(buf, r.ptr);
    }
    case SLOT_STRING:
        return s->s;
    }
    return "";
}

int ObjectState(const TNetObjectRef &obj)
{
    // A null reference reads as closed.
    return obj ? obj->state : OBJ_CLOSED;
}

int ObjectIsLocal(const TNetObjectRef &obj)
{
    return obj && obj->local && !obj->ismessage ? 1 : 0;
}

void CloseObject(const TNetObjectRef &obj)
{
    if (!obj || !obj->local)
        return;
    // Closing again, or closing a discarded object, leaves its state unchanged.
    if (obj->state == OBJ_CREATED)
        obj->state = OBJ_DISCARDED; // never sent: nobody else will ever hear of it
    else if (obj->state != OBJ_DISCARDED)
        obj->state = OBJ_CLOSED;
    // The host may already be gone, which is why it is held weakly. Otherwise the flag asks its
    // sync to act on the closed object.
    if (auto h = obj->host.lock())
        h->sweep = true;
}

static TNetObjectRef NewLocal(const THostRef &host, bool message)
{
    auto o = std::make_shared<TNetObject>();
    o->ismessage = message;
    if (host) {
        o->host = host;
        if (!message) {
            // Messages take no id or sequence number, so they never use up object numbers.
            o->id = host->nextobject++;
            o->seq = host->nextseq++;
        }
    }
    return o;
}

TNetObjectRef CreateObject(const THostRef &host)
{
    auto o = NewLocal(host, false);
    if (host) {
        host->objects.push_back(o);
        // Own objects are indexed under origin 0, while copies are indexed under their owner's
        // machine number.
        host->index[NetKey(0, o->id)] = o;
    }
    return o;
}

TNetObjectRef CreateMessage(const THostRef &host)
{
    return NewLocal(host, true);
}

void SendMessage(const TNetObjectRef &message, const TNetObjectRef &target)
{
    if (!message || !message->ismessage || !message->local || !target || target->ismessage)
        return;
    if (target->state == OBJ_CLOSED || target->state == OBJ_DISCARDED)
        return;
    auto h = message->host.lock();
    if (!h || target->host.lock() != h)
        return;
    // Nothing goes out here; the pair waits in the outbox for the next sync.
    h->outbox.push_back({message, target});
}

int ObjectOwner(const TNetObjectRef &obj)
{
    if (!obj)
        return 0;
    if (obj->ismessage)
        return MessageSender(obj);
    if (!obj->local)
        return int(obj->origin);
    auto h = obj->host.lock();
    return h ? int(h->myid) : 0;
}

int MessageSender(const TNetObjectRef &message)
{
    if (!message || !message->ismessage)
        return 0;
    if (!message->local)
        return int(message->sender);
    auto h = message->host.lock(); // one of ours, not sent yet
    return h ? int(h->myid) : 0;
}

int HostMachine(const THostRef &host)
{
    return host ? int(host->myid) : 0;
}

void NetStampSender(const TNetObjectRef &message, uint32_t sender)
{
    if (message && message->ismessage) {
        // Once stamped, the message counts as received, and MessageSender returns this number
        // instead of this machine's.
        message->local = false;
        message->sender = sender;
    }
}

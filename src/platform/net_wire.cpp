/*
 * Encodes and decodes the replication wire format. DecodeNetPacket walks a byte buffer record by
 * record with a bounds-checked TReader, whose failed flag stays set once a read runs past the end
 * or a varint overflows. ReadSlots and ReadValue append each slot's value to the packet's reused
 * values vector. The Put functions append records to a byte vector in the layout the decoder
 * reads. TPacketList hands out chunks for outgoing records, and TGroups keeps one such list per
 * machine key for a sync, keeping storage across Clear calls but capping how much is kept.
 */
#include "platform/net_wire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reads from data[0, size). On a read past the end, U8 returns 0 and sets failed without advancing
// pos, so callers check failed once after a group of reads instead of testing each value.
struct TReader {
    const uint8_t *data;
    size_t size, pos = 0;
    bool failed = false;

    size_t Left() const { return size - pos; }
    uint8_t U8()
    {
        if (pos >= size) {
            failed = true;
            return 0;
        }
        return data[pos++];
    }
    // LEB128 with at most 5 bytes, low 7 bits first; bytes 0xAC 0x02 give 0x2C | 2 << 7 = 300. The
    // fifth byte can add only the top 4 bits (28 + 4 = 32), so a larger fifth byte, or one with
    // the continuation bit, fails.
    uint32_t Varint()
    {
        uint32_t v = 0;
        for (int i = 0; i < 5; i++) {
            uint8_t c = U8();
            if (failed)
                return 0;
            if (i == 4 && c > 0x0f) { // more than 32 bits
                failed = true;
                return 0;
            }
            v |= uint32_t(c & 0x7f) << (7 * i);
            if (!(c & 0x80))
                return v;
        }
        failed = true;
        return 0;
    }
};

bool ReadValue(TReader &r, int type, TSlot &v)
{
    switch (type) {
    case WIRE_INT: {
        uint32_t z = r.Varint();
        v.type = SLOT_INT;
        // Zigzag decoding: ~(z & 1) + 1 is all ones when the low bit is set, else zero, so z = 3
        // gives 1 ^ 0xFFFFFFFF = -2, and z = 4 gives 2.
        v.i = int32_t((z >> 1) ^ (~(z & 1) + 1));
        return !r.failed;
    }
    case WIRE_FLOAT: {
        // The four bytes are assembled little-endian by hand, so the result does not depend on the
        // host's byte order.
        if (r.Left() < 4)
            return false;
        uint32_t u = uint32_t(r.data[r.pos]) | uint32_t(r.data[r.pos + 1]) << 8 |
                     uint32_t(r.data[r.pos + 2]) << 16 | uint32_t(r.data[r.pos + 3]) << 24;
        r.pos += 4;
        float f;
        std::memcpy(&f, &u, 4);
        v.type = SLOT_FLOAT;
        v.f = std::isfinite(f) ? f : 0.0f; // game code converts floats to ints and indexes with them
        return true;
    }
    case WIRE_STRING: {
        uint32_t len = r.Varint();
        // The length is checked against both NET_MAXSTRING and the bytes left before anything is
        // copied, so a long or truncated string fails the value instead of reading past the
        // buffer.
        if (r.failed || len > NET_MAXSTRING || len > r.Left())
            return false;
        v.type = SLOT_STRING;
        v.s.assign(reinterpret_cast<const char *>(r.data + r.pos), len);
        r.pos += len;
        return true;
    }
    }
    // Type bits 3 name no wire type and are rejected.
    return false;
}

// A record's values go into p.values starting at p.nvalues, and rec.first and rec.count index
// them. Entries past nvalues are left over from earlier packets and are overwritten in place, so
// the vector grows only when steady traffic needs more room. A count above 32 fails the record.
bool ReadSlots(TReader &r, TNetPacket &p, TNetRecord &rec)
{
    uint8_t n = r.U8();
    if (r.failed || n > 32)
        return false;
    rec.first = uint32_t(p.nvalues);
    rec.count = n;
    for (int k = 0; k < n; k++) {
        uint8_t b = r.U8();
        // Six bits could name 64 slots, but only 0..31 are accepted, matching the 32 slots that
        // PutObjectRecord can write.
        int slot = b & 63, type = b >> 6;
        if (r.failed || slot >= 32)
            return false;
        if (p.nvalues == p.values.size())
            p.values.emplace_back();
        TNetValue &val = p.values[p.nvalues++];
        val.slot = uint8_t(slot);
        if (!ReadValue(r, type, val.v))
            return false;
    }
    return true;
}

} // namespace

// Records and nvalues are reset first, so p never mixes packets. A 0 return leaves the records
// decoded before the bad one in p. Null or empty input returns 0.
int DecodeNetPacket(const uint8_t *data, size_t size, TNetPacket &p)
{
    p.records.clear();
    p.nvalues = 0;
    if (!data || size == 0)
        return 0;
    TReader r{data, size};
    while (r.pos < size) {
        TNetRecord rec;
        // start and end bound the record's bytes so that it can be forwarded whole, as PutRelayed
        // does with a message.
        rec.start = r.pos;
        rec.op = r.U8();
        switch (rec.op) {
        case REC_CREATE:
        case REC_UPDATE:
        case REC_MESSAGE:
            rec.origin = r.Varint();
            rec.id = r.Varint();
            if (r.failed || !ReadSlots(r, p, rec))
                return 0;
            break;
        case REC_RELAYED:
            rec.sender = r.Varint();
            rec.origin = r.Varint();
            rec.id = r.Varint();
            if (r.failed || !ReadSlots(r, p, rec))
                return 0;
            break;
        // A close record has no slots, so first and count stay 0.
        case REC_CLOSE:
            rec.origin = r.Varint();
            rec.id = r.Varint();
            break;
        case REC_HELLO:
            break;
        case REC_WELCOME:
            // A truncated welcome also fails here, because U8 then returns 0, which differs from
            // NET_VERSION.
            if (r.U8() != NET_VERSION)
                return 0;
            rec.id = r.Varint();
            break;
        default:
            return 0;
        }
        // Catches truncation in the cases above that read varints without testing failed right
        // away.
        if (r.failed)
            return 0;
        rec.end = r.pos;
        p.records.push_back(rec);
    }
    return 1;
}

// Each byte carries 7 bits, lowest first, with the high bit set while more follow; 300 is written
// as 0xAC 0x02.
void PutVarint(std::vector<uint8_t> &b, uint32_t v)
{
    while (v >= 0x80) {
        b.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    b.push_back(uint8_t(v));
}

void PutSlot(std::vector<uint8_t> &b, int slot, const TSlot &s)
{
    switch (s.type) {
    case SLOT_INT:
        b.push_back(uint8_t(slot | WIRE_INT << 6));
        // Zigzag encoding: s.i >> 31 is all ones for negatives, so -2 becomes 0xFFFFFFFC ^
        // 0xFFFFFFFF = 3 and 2 becomes 4, the inverse of ReadValue.
        PutVarint(b, (uint32_t(s.i) << 1) ^ uint32_t(s.i >> 31));
        break;
    case SLOT_FLOAT: {
        b.push_back(uint8_t(slot | WIRE_FLOAT << 6));
        uint32_t u;
        std::memcpy(&u, &s.f, 4);
        for (int k = 0; k < 4; k++)
            b.push_back(uint8_t(u >> (8 * k)));
        break;
    }
    case SLOT_STRING: {
        b.push_back(uint8_t(slot | WIRE_STRING << 6));
        // Longer strings are cut to NET_MAXSTRING, so the decoder's length check accepts them.
        size_t len = std::min<size_t>(s.s.size(), NET_MAXSTRING);
        PutVarint(b, uint32_t(len));
        b.insert(b.end(), s.s.begin(), s.s.begin() + len);
        break;
    }
    }
}

// The count byte is reserved and patched at the end, because slots outside the mask and SLOT_NONE
// slots are skipped. slots must hold 32 entries. For example, mask 0b101 with slot 2 empty writes
// a count of 1.
void PutObjectRecord(std::vector<uint8_t> &b, int op, uint32_t origin, uint32_t id, const TSlot *slots,
                     uint32_t mask)
{
    b.push_back(uint8_t(op));
    PutVarint(b, origin);
    PutVarint(b, id);
    size_t countat = b.size();
    b.push_back(0);
    int n = 0;
    for (int k = 0; k < 32; k++)
        if ((mask >> k & 1) && slots[k].type != SLOT_NONE) {
            PutSlot(b, k, slots[k]);
            n++;
        }
    b[countat] = uint8_t(n);
}

void PutCloseRecord(std::vector<uint8_t> &b, uint32_t origin, uint32_t id)
{
    b.push_back(REC_CLOSE);
    PutVarint(b, origin);
    PutVarint(b, id);
}

void PutWelcome(std::vector<uint8_t> &b, uint32_t peerid)
{
    b.push_back(REC_WELCOME);
    b.push_back(NET_VERSION);
    PutVarint(b, peerid);
}

// Swaps the message's op byte for REC_RELAYED followed by the sender, then copies origin, id and
// slots unchanged, giving the relayed layout. Input not starting with REC_MESSAGE adds nothing.
void PutRelayed(std::vector<uint8_t> &b, uint32_t sender, const uint8_t *record, size_t size)
{
    if (size < 1 || record[0] != REC_MESSAGE)
        return;
    b.push_back(REC_RELAYED);
    PutVarint(b, sender);
    b.insert(b.end(), record + 1, record + size);
}

// A new chunk starts when there is none yet or the last one has reached NET_CHUNK. A record is
// appended whole to the returned chunk, so a chunk can exceed NET_CHUNK by up to one record. Chunk
// vectors beyond used are reused after clearing.
std::vector<uint8_t> &TPacketList::Next()
{
    if (used == 0 || chunks[used - 1].size() >= NET_CHUNK) {
        if (used == chunks.size())
            chunks.emplace_back();
        chunks[used].clear();
        used++;
    }
    return chunks[used - 1];
}

// Upper bounds on how many chunk vectors a TPacketList, and how many lists a TGroups, keep across
// Clear.
enum { NET_KEEPCHUNKS = 4, NET_KEEPLISTS = 40 };

void TPacketList::Clear()
{
    used = 0;
    if (chunks.size() > NET_KEEPCHUNKS) {
        chunks.resize(NET_KEEPCHUNKS);
        chunks.shrink_to_fit();
    }
    for (auto &c : chunks) // one huge record does not pin its room for good
        if (c.capacity() > 2 * NET_CHUNK)
            std::vector<uint8_t>().swap(c);
}

size_t TPacketList::Room() const
{
    // Counts the slots of the outer vector plus each chunk's capacity.
    size_t n = chunks.capacity() * sizeof(chunks[0]);
    for (auto &c : chunks)
        n += c.capacity();
    return n;
}

// try_emplace stores the index only for a new key. A lent list past the previous used keeps chunk
// storage that an earlier Clear emptied.
TPacketList &TGroups::Get(uint32_t key)
{
    auto [it, fresh] = where.try_emplace(key, uint32_t(used));
    if (!fresh)
        return lists[it->second].second;
    if (used == lists.size())
        lists.emplace_back();
    lists[used].first = key;
    return lists[used++].second;
}

const TPacketList *TGroups::Find(uint32_t key) const
{
    auto it = where.find(key);
    // Only keys taken by Get since the last Clear are found, because Clear empties where.
    return it == where.end() ? nullptr : &lists[it->second].second;
}

void TGroups::Clear()
{
    for (size_t k = 0; k < used; k++)
        lists[k].second.Clear();
    used = 0;
    where.clear();
    if (lists.size() > NET_KEEPLISTS) {
        lists.resize(NET_KEEPLISTS);
        lists.shrink_to_fit();
    }
}

size_t TGroups::Room() const
{
    // The bucket array is counted as one pointer per bucket, and the map's nodes are not counted.
    size_t n = lists.capacity() * sizeof(lists[0]) + where.bucket_count() * sizeof(void *);
    for (auto &l : lists)
        n += l.second.Room();
    return n;
}

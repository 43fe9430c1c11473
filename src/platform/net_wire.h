// The bytes of the replication layer. A packet is a run of records; every
// integer is little-endian, counts and ids are LEB128 varints:
//   1 create  origin id n (slot)*n     an object with every written slot
//   2 update  origin id n (slot)*n     the slots changed since the last sync
//   3 close   origin id
//   4 message origin id n (slot)*n     to the owner of object (origin, id)
//   5 welcome version peerid           listening host -> new peer, first thing
//   6 relayed sender origin id n (slot)*n  a message passed on by the listening
//                                      host, stamped with the machine it came from
//   7 hello                            a new peer's first sync, even with nothing to send
// slot = byte (slot number in bits 0-5, type in bits 6-7) then the value:
// type 0 int (zigzag varint), 1 float (4 bytes IEEE), 2 string (varint
// length, bytes). Decoding never trusts a length it has not checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

enum { NET_MAXSTRING = 4096, NET_VERSION = 2, NET_CHUNK = 16384, NET_PACKET = 65536 };
enum { REC_CREATE = 1, REC_UPDATE = 2, REC_CLOSE = 3, REC_MESSAGE = 4, REC_WELCOME = 5, REC_RELAYED = 6, REC_HELLO = 7 };
enum { SLOT_NONE = 0, SLOT_INT = 1, SLOT_FLOAT = 2, SLOT_STRING = 3 };
enum { WIRE_INT = 0, WIRE_FLOAT = 1, WIRE_STRING = 2 };

struct TSlot {
    uint8_t type = SLOT_NONE;
    int32_t i = 0;
    float f = 0;
    std::string s;
};

struct TNetValue {
    uint8_t slot = 0;
    TSlot v;
};

struct TNetRecord {
    uint8_t op = 0;
    uint32_t origin = 0, id = 0; // for welcome: id = the new peer's machine id
    uint32_t sender = 0;         // relayed messages: the machine that sent it
    uint32_t first = 0, count = 0; // values[first .. first + count)
    size_t start = 0, end = 0;     // byte range of the record in the packet
};

// Decoded form of one packet; reused so steady traffic does not allocate.
struct TNetPacket {
    std::vector<TNetRecord> records;
    std::vector<TNetValue> values;
    size_t nvalues = 0;
};

// 1 and `p` filled when every record of the packet is well formed, else 0.
int DecodeNetPacket(const uint8_t *data, size_t size, TNetPacket &p);

void PutVarint(std::vector<uint8_t> &b, uint32_t v);
void PutSlot(std::vector<uint8_t> &b, int slot, const TSlot &s);
void PutObjectRecord(std::vector<uint8_t> &b, int op, uint32_t origin, uint32_t id, const TSlot *slots,
                     uint32_t mask);
void PutCloseRecord(std::vector<uint8_t> &b, uint32_t origin, uint32_t id);
void PutWelcome(std::vector<uint8_t> &b, uint32_t peerid);
// A message record (op 4, whole, as received) passed on with its sender.
void PutRelayed(std::vector<uint8_t> &b, uint32_t sender, const uint8_t *record, size_t size);

// Records of one sync cut into chunks of about NET_CHUNK bytes, never
// splitting a record, so they can be packed into packets of bounded size.
struct TPacketList {
    std::vector<std::vector<uint8_t>> chunks;
    size_t used = 0;
    std::vector<uint8_t> &Next(); // the chunk the next record goes into
    void Clear();                 // keeps the room of a few chunks, frees the rest
    bool Empty() const { return used == 0; }
    size_t Room() const;          // bytes of capacity held
};

// This sync's outgoing records, one list per machine (the origin of object
// records, the destination of messages). Lists are lent afresh every sync,
// so nothing is kept for a machine that left and a lookup costs the same
// however many came and went.
struct TGroups {
    std::vector<std::pair<uint32_t, TPacketList>> lists; // [0, used): this sync's, in order of first use
    size_t used = 0;
    std::unordered_map<uint32_t, uint32_t> where;         // machine -> index in lists
    TPacketList &Get(uint32_t key);
    const TPacketList *Find(uint32_t key) const;
    void Clear();
    size_t Room() const;
};

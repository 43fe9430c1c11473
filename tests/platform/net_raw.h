// A hand-driven ENet client for the hostile tests: it speaks the replication
// layer's bytes directly, so it can send what no honest machine would.
#pragma once
#include "net_helpers.h"
#include "platform/net_internal.h"

#include <enet/enet.h>

#include <string>
#include <vector>

struct RawClient {
    ENetHost *enet = nullptr;
    ENetPeer *peer = nullptr;
    uint32_t id = 0;

    int reason = 0; // why the host ended the link (DROP_...), once it did
    bool pumponly = false; // Join services the host's socket only, not a whole sync

    // Connects from `from` (a loopback address) while servicing `server`
    // from this thread, bounded; then says hello as a peer's first sync does.
    bool Join(const THostRef &server, int port, uint32_t version = NET_VERSION, const char *from = "127.0.0.1",
              bool hello = true)
    {
        ENetAddress self;
        enet_address_set_host_ip(&self, from);
        self.port = 0;
        enet = enet_host_create(&self, 1, 2, 0, 0);
        ENetAddress a;
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = uint16_t(port);
        peer = enet ? enet_host_connect(enet, &a, 2, version) : nullptr;
        for (int i = 0; peer && i < 300 && !id && !reason; i++) {
            if (pumponly)
                NetPump(*server);
            else
                SyncHost(server);
            ENetEvent ev;
            while (!id && enet_host_service(enet, &ev, 1) > 0)
                if (ev.type == ENET_EVENT_TYPE_DISCONNECT)
                    reason = ev.data ? int(ev.data) : DROP_LOST;
                else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    TNetPacket p;
                    if (DecodeNetPacket(ev.packet->data, ev.packet->dataLength, p) && p.records.size() == 1 &&
                        p.records[0].op == REC_WELCOME)
                        id = p.records[0].id;
                    enet_packet_destroy(ev.packet);
                }
        }
        if (id && hello)
            Send({REC_HELLO});
        return id != 0;
    }
    void Send(const std::vector<uint8_t> &bytes, int channel = 0, uint32_t flags = ENET_PACKET_FLAG_RELIABLE)
    {
        enet_peer_send(peer, uint8_t(channel), enet_packet_create(bytes.data(), bytes.size(), flags));
        enet_host_flush(enet);
    }
    // Takes in what arrived; false once the host ended the link.
    bool Pump()
    {
        ENetEvent ev;
        for (int i = 0; i < 1000 && enet && enet_host_service(enet, &ev, 0) > 0; i++)
            if (ev.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(ev.packet);
            else if (ev.type == ENET_EVENT_TYPE_DISCONNECT)
                reason = ev.data ? int(ev.data) : DROP_LOST;
        return reason == 0;
    }
    void Leave()
    {
        if (peer)
            enet_peer_disconnect_now(peer, 0);
        if (enet)
            enet_host_destroy(enet);
        enet = nullptr;
        peer = nullptr;
    }
    ~RawClient() { Leave(); }
};

// A loopback address of its own for the k-th attacker of a test, so limits
// per address do not mix them up with the honest machines on 127.0.0.1.
inline std::string Loopback(int k)
{
    return "127.0." + std::to_string(1 + k / 250) + "." + std::to_string(2 + k % 250);
}

inline std::vector<uint8_t> CreateRecord(uint32_t origin, uint32_t id, int slot, const std::string &s)
{
    TSlot slots[NET_SLOTS];
    slots[slot].type = SLOT_STRING;
    slots[slot].s = s;
    std::vector<uint8_t> b;
    PutObjectRecord(b, REC_CREATE, origin, id, slots, 1u << slot);
    return b;
}

inline std::vector<uint8_t> UpdateRecord(uint32_t origin, uint32_t id, int slot, int value)
{
    TSlot slots[NET_SLOTS];
    slots[slot].type = SLOT_INT;
    slots[slot].i = value;
    std::vector<uint8_t> b;
    PutObjectRecord(b, REC_UPDATE, origin, id, slots, 1u << slot);
    return b;
}

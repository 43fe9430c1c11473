// Fan-out on the listening host: what one machine sends is packed once and
// shared by every link it goes to, handed to ENet no faster than each link
// takes it in, small changes ahead of bulk. When a link's backlog grows
// past its bound the heaviest sender behind it is cut, not the receiver,
// unless the receiver is simply too slow for everyone's fair share.
#include "platform/net_internal.h"

#include <enet/enet.h>

#include <algorithm>
#include <map>

enum { CHANNEL_MESSAGES = 1 };

static TSharedRef NewShared(THost &h, uint32_t origin, int channel)
{
    return std::make_shared<TShared>(origin, channel, h.sharedbytes);
}

// This sync's object records of every origin, in packets of about NET_PACKET.
void NetShareGroups(THost &h)
{
    h.shared.clear();
    for (size_t k = 0; k < h.groups.used; k++) {
        auto &[origin, list] = h.groups.lists[k];
        TSharedRef s;
        for (size_t c = 0; c < list.used; c++) {
            const auto &chunk = list.chunks[c];
            if (!s || s->data.size() + chunk.size() > NET_PACKET) {
                s = NewShared(h, origin, 0);
                h.shared.push_back(s);
            }
            s->data.insert(s->data.end(), chunk.begin(), chunk.end());
        }
    }
    for (auto &s : h.shared)
        s->Seal();
}

void NetQueue(TNetLink &l, const TSharedRef &s)
{
    if (l.cut || s->data.empty())
        return;
    auto it = std::find_if(l.pending.begin(), l.pending.end(), [&](auto &p) { return p.first == s->origin; });
    if (it == l.pending.end()) {
        l.pending.emplace_back(s->origin, std::deque<TSharedRef>());
        it = l.pending.end() - 1;
    }
    it->second.push_back(s);
    l.pendingbytes += s->data.size();
}

// Messages passed on for other peers, one packet per destination and sender.
void NetQueueRelayed(THost &h)
{
    std::map<std::pair<uint32_t, uint32_t>, TSharedRef> open;
    for (auto &r : h.relaymsgs) {
        TSharedRef &s = open[{r.dest, r.sender}];
        TNetLink *l = FindLink(h, r.dest);
        if (!l)
            continue;
        if (s && s->data.size() + r.record.size() > NET_PACKET) {
            s->Seal();
            NetQueue(*l, s);
            s = nullptr;
        }
        if (!s)
            s = NewShared(h, r.sender, CHANNEL_MESSAGES);
        s->data.insert(s->data.end(), r.record.begin(), r.record.end());
    }
    for (auto &[key, s] : open)
        if (s) {
            s->Seal();
            if (TNetLink *l = FindLink(h, key.first))
                NetQueue(*l, s);
        }
    h.relaymsgs.clear();
}

static void SendShared(THost &h, TNetLink &l, const TSharedRef &s)
{
    if (!l.peer)
        return;
    ENetPacket *pk = enet_packet_create(s->data.data(), s->data.size(),
                                        ENET_PACKET_FLAG_RELIABLE | ENET_PACKET_FLAG_NO_ALLOCATE);
    if (!pk)
        return;
    NetTrackPacket(l, pk, s);
    if (enet_peer_send(l.peer, uint8_t(s->channel), pk) != 0) {
        enet_packet_destroy(pk);
        return;
    }
    h.stats.packetssent++;
    h.stats.bytessent += s->data.size();
}

// Hands over what waits while ENet holds little for the link, the smallest
// next packet of any origin first: a machine sending a frame's few changes
// goes ahead of one sending its bulk, so a sender's backlog delays the
// others' changes by a frame or so (what ENet holds goes out in order).
void NetDrain(THost &h, TNetLink &l)
{
    while (!l.pending.empty() && !l.cut && NetQueuedBytes(l) < h.limits.fanoutwindow) {
        size_t pick = 0;
        for (size_t k = 1; k < l.pending.size(); k++)
            if (l.pending[k].second.front()->data.size() < l.pending[pick].second.front()->data.size())
                pick = k;
        auto &q = l.pending[pick].second;
        SendShared(h, l, q.front());
        l.pendingbytes -= q.front()->data.size();
        q.pop_front();
        if (q.empty())
            l.pending.erase(l.pending.begin() + long(pick));
    }
}

// The live peer with the most bytes waiting for `l`, when that is more than
// a fair share (one machine's part of what `l` may have waiting).
static TNetLink *HeaviestSender(THost &h, const TNetLink &l)
{
    TNetLink *top = nullptr;
    size_t most = 0;
    for (auto &[origin, q] : l.pending) {
        TNetLink *s = origin == l.id ? nullptr : FindLink(h, origin);
        if (!s || s->cut)
            continue;
        size_t bytes = 0;
        for (auto &p : q)
            bytes += p->data.size();
        if (bytes > most) {
            most = bytes;
            top = s;
        }
    }
    return most > h.limits.maxqueued / NET_MAXPEERS ? top : nullptr;
}

// Bytes waiting for `l` from machines still joined (or this one).
static size_t LiveBacklog(THost &h, const TNetLink &l)
{
    size_t bytes = NetQueuedBytes(l);
    for (auto &[origin, q] : l.pending)
        if (origin == h.myid || FindLink(h, origin))
            for (auto &p : q)
                bytes += p->data.size();
    return bytes;
}

void NetCutSlow(THost &h)
{
    for (auto &l : h.links) {
        if (l.cut || NetQueuedBytes(l) + l.pendingbytes <= h.limits.maxqueued)
            continue;
        if (TNetLink *s = HeaviestSender(h, l))
            NetCut(h, *s, DROP_FLOOD);
        else if (LiveBacklog(h, l) > h.limits.maxqueued)
            NetCut(h, l, DROP_SLOW);
    }
    // The host's own bound: the link with the longest backlog goes first.
    if (*h.sharedbytes > h.limits.maxrelay) {
        TNetLink *worst = nullptr;
        for (auto &l : h.links)
            if (!l.cut && (!worst || l.pendingbytes > worst->pendingbytes))
                worst = &l;
        if (worst && worst->pendingbytes)
            NetCut(h, *worst, DROP_SLOW);
    }
    NetEndCut(h);
}

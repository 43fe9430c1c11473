// A listening host under each attack of hostile outsiders (raw ENet clients
// on loopback, from several 127.x addresses standing for other machines),
// with an honest peer writing a counter every frame and a watcher reading it:
//   capfill   5 joins creating 16,484 objects each
//   neverread 10 joins that never read while the host holds 5.3 MB of strings
//   flood     unsequenced do-nothing records as fast as one thread sends
//   idle      32 joins from 32 addresses that never sync
//   messages  4 joins from one address sending 4 KB messages to the honest peer
//   rewrite   one join rewriting 50 of its 500 objects' 4 KB strings every frame
//   crowd     30 joins from 8 addresses, each creating 2,048 objects of 1 KB
//   garbage   150,000 16-byte datagrams a second, no handshake
//   silent    32 joins from 8 addresses that say hello and publish nothing
//   churn     200 joins, one after another, each sending 256 KB and leaving
// Per attack, in a process of its own, frames paced at 60 per second: the
// share of frames in which the watcher saw the counter at most 2 frames old,
// the longest SyncHost of the host, the process's resident memory at its peak
// and 3 s after the attackers left (over its start), who was cut, and how long
// an honest machine joining after the attack waited to get in. Uses only
// what every version of the layer offers, so the same program measures
// before and after.
#include "platform/net_internal.h"
#include "loopback.h"
#include "rss.h"

#include <enet/enet.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

enum { FRAMES = 180, FRAMEUS = 16667 };

static std::string Address(int k)
{
    return "127.0." + std::to_string(1 + k / 250) + "." + std::to_string(2 + k % 250);
}

// A hand-driven client from a loopback address of its own.
struct Raw {
    ENetHost *enet = nullptr;
    ENetPeer *peer = nullptr;
    uint32_t id = 0;
    int reason = -1; // why the host ended the link; -1 while joined
    bool Join(const THostRef &server, int port, int k, bool hello = false, const std::function<void()> &meanwhile = {})
    {
        ENetAddress self, a;
        enet_address_set_host_ip(&self, Address(k).c_str());
        self.port = 0;
        enet = enet_host_create(&self, 1, 2, 0, 0);
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = uint16_t(port);
        peer = enet ? enet_host_connect(enet, &a, 2, NET_VERSION) : nullptr;
        for (int i = 0; peer && i < 200 && !id && reason < 0; i++) {
            SyncHost(server);
            if (meanwhile)
                meanwhile();
            ENetEvent ev;
            while (!id && enet_host_service(enet, &ev, 1) > 0)
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    TNetPacket p;
                    if (DecodeNetPacket(ev.packet->data, ev.packet->dataLength, p) && !p.records.empty() &&
                        p.records[0].op == REC_WELCOME)
                        id = p.records[0].id;
                    enet_packet_destroy(ev.packet);
                } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT)
                    reason = int(ev.data);
        }
        if (id && hello)
            Send({REC_HELLO});
        return id != 0;
    }
    void Send(const std::vector<uint8_t> &b, uint32_t flags = ENET_PACKET_FLAG_RELIABLE, int channel = 0)
    {
        if (peer && peer->state == ENET_PEER_STATE_CONNECTED && !b.empty())
            enet_peer_send(peer, uint8_t(channel), enet_packet_create(b.data(), b.size(), flags));
    }
    // Sends records in packets of about 30 KB.
    void SendAll(const std::vector<std::vector<uint8_t>> &records, int channel = 0)
    {
        std::vector<uint8_t> b;
        for (auto &r : records) {
            b.insert(b.end(), r.begin(), r.end());
            if (b.size() > 30000) {
                Send(b, ENET_PACKET_FLAG_RELIABLE, channel);
                b.clear();
            }
        }
        Send(b, ENET_PACKET_FLAG_RELIABLE, channel);
        if (enet)
            enet_host_flush(enet);
    }
    void Pump()
    {
        ENetEvent ev;
        for (int i = 0; enet && i < 1000 && enet_host_service(enet, &ev, 0) > 0; i++)
            if (ev.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(ev.packet);
            else if (ev.type == ENET_EVENT_TYPE_DISCONNECT && reason < 0)
                reason = int(ev.data);
    }
    void Leave()
    {
        if (peer && peer->state == ENET_PEER_STATE_CONNECTED)
            enet_peer_disconnect_now(peer, 0);
        if (enet)
            enet_host_destroy(enet);
        enet = nullptr;
        peer = nullptr;
    }
    ~Raw() { Leave(); }
};

static std::vector<uint8_t> Record(int op, uint32_t origin, uint32_t id, int value)
{
    TSlot slots[NET_SLOTS];
    slots[1].type = SLOT_INT;
    slots[1].i = value;
    std::vector<uint8_t> b;
    PutObjectRecord(b, op, origin, id, slots, 2);
    return b;
}

static std::vector<uint8_t> StringRecord(int op, uint32_t origin, uint32_t id, size_t bytes, char c)
{
    TSlot slots[NET_SLOTS];
    slots[3].type = SLOT_STRING;
    slots[3].s.assign(bytes, c);
    std::vector<uint8_t> b;
    PutObjectRecord(b, op, origin, id, slots, 1u << 3);
    return b;
}

struct Scene {
    int port = FreeUdpPort();
    THostRef a = CreateHost(), honest = CreateHost(), watcher = CreateHost();
    TNetObjectRef counter, seen;
    std::vector<std::unique_ptr<Raw>> raw;
    Raw &Attacker(int k, bool hello = false)
    {
        raw.push_back(std::make_unique<Raw>());
        raw.back()->Join(a, port, k, hello);
        return *raw.back();
    }
    int Seen()
    {
        for (auto &o : HostObjects(watcher, HOSTOBJ_ALL))
            if (!ObjectIsLocal(o) && GetInt(o, 0) == 1000)
                return GetInt(o, 1);
        return -1;
    }
    void PumpAll()
    {
        for (auto &r : raw)
            r->Pump();
    }
};

struct Result {
    double insync = 0;            // % of frames the watcher was at most 2 frames behind
    double syncms = 0, endms = 0; // longest host sync: over the run, over its last second
    long peakkb = 0, afterkb = 0;
    double joinsec = -2; // an honest join after the attack got in after this long; -1 never, -2 not tried
    std::string cut;
};

static void Flood(Raw *r, std::atomic<bool> *stop)
{
    auto b = Record(REC_CREATE, r->id, 1, 0);
    r->Send(b);
    for (int i = 0; !*stop && i < 5000000; i++) {
        r->Send(Record(REC_UPDATE, r->id, 1, i), ENET_PACKET_FLAG_UNSEQUENCED);
        if (i % 64 == 0)
            r->Pump();
    }
}

// 150,000 16-byte datagrams a second with no handshake, in bursts per frame.
static void Garbage(int port, std::atomic<bool> *stop)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, Address(0).c_str(), &from.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(uint16_t(port));
    bind(fd, (sockaddr *)&from, sizeof from);
    uint8_t junk[16];
    auto next = Clock::now();
    for (long k = 0; !*stop && k < 100000000;) {
        for (int n = 0; n < 2500; n++, k++) {
            for (int i = 0; i < 16; i++)
                junk[i] = uint8_t(k * 31 + i * 7);
            junk[0] &= 0x0f;
            sendto(fd, junk, sizeof junk, 0, (sockaddr *)&to, sizeof to);
        }
        next += std::chrono::microseconds(FRAMEUS);
        std::this_thread::sleep_until(next);
    }
    close(fd);
}

static void Trimmed()
{
    malloc_trim(0); // what is really held, not what the allocator keeps at hand
}

// What each attack does before the frames and in each frame.
struct Attack {
    std::string name;
    int frames = FRAMES;
    std::atomic<bool> stop{false};
    std::thread thread;
    int churned = 0;

    void Start(Scene &s)
    {
        if (name == "capfill")
            for (int k = 0; k < 5; k++) {
                Raw &x = s.Attacker(k);
                std::vector<std::vector<uint8_t>> recs;
                for (uint32_t id = 1; id <= 16484; id++)
                    recs.push_back(Record(REC_CREATE, x.id, id, 0));
                x.SendAll(recs);
            }
        if (name == "neverread")
            for (int k = 0; k < 10; k++)
                s.Attacker(k);
        if (name == "idle")
            for (int k = 0; k < 32; k++)
                s.Attacker(k);
        if (name == "flood")
            thread = std::thread(Flood, &s.Attacker(0), &stop);
        if (name == "garbage")
            thread = std::thread(Garbage, s.port, &stop);
        if (name == "messages")
            for (int k = 0; k < 4; k++)
                s.Attacker(0, true).SendAll({Record(REC_CREATE, s.raw.back()->id, 1, 0)});
        if (name == "rewrite") {
            Raw &x = s.Attacker(1, true);
            std::vector<std::vector<uint8_t>> recs;
            for (uint32_t id = 1; id <= 500; id++)
                recs.push_back(StringRecord(REC_CREATE, x.id, id, NET_MAXSTRING, 'a'));
            x.SendAll(recs);
        }
        if (name == "crowd")
            for (int k = 0; k < 30; k++) {
                Raw &x = s.Attacker(k % 8, true);
                std::vector<std::vector<uint8_t>> recs;
                for (uint32_t id = 1; id <= 2048 && x.id; id++)
                    recs.push_back(StringRecord(REC_CREATE, x.id, id, 1000, char('a' + k % 26)));
                x.SendAll(recs);
            }
        if (name == "silent")
            for (int k = 0; k < 32; k++)
                s.Attacker(k / 4, true);
    }
    void Frame(Scene &s, int f)
    {
        if (name == "messages")
            for (auto &r : s.raw) {
                std::vector<std::vector<uint8_t>> recs;
                TSlot slots[NET_SLOTS];
                slots[0].type = SLOT_STRING;
                slots[0].s.assign(NET_MAXSTRING, char('a' + f % 26));
                for (int i = 0; i < 40; i++) {
                    recs.emplace_back();
                    PutObjectRecord(recs.back(), REC_MESSAGE, uint32_t(HostMachine(s.honest)), s.counter->id, slots, 1);
                }
                r->SendAll(recs, 1);
            }
        if (name == "rewrite" && !s.raw.empty()) { // 50 of them a frame, 12 MB/s
            Raw &x = *s.raw[0];
            std::vector<std::vector<uint8_t>> recs;
            for (uint32_t k = 0; k < 50; k++)
                recs.push_back(StringRecord(REC_UPDATE, x.id, 1 + (uint32_t(f) * 50 + k) % 500, NET_MAXSTRING,
                                            char('a' + f % 26)));
            x.SendAll(recs);
        }
        if (name == "churn") {
            if (!s.raw.empty())
                s.raw.clear(); // the previous one leaves
            if (churned < 200) {
                Raw &x = s.Attacker(churned++ % 16, true);
                std::vector<std::vector<uint8_t>> recs;
                for (uint32_t id = 1; id <= 64 && x.id; id++)
                    recs.push_back(StringRecord(REC_CREATE, x.id, id, NET_MAXSTRING, 'c'));
                x.SendAll(recs);
            }
        }
        if (name != "neverread" && name != "idle")
            s.PumpAll(); // they read, as stock clients do
    }
    void Stop()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }
};

static std::string Who(Scene &s)
{
    static const char *const names[] = {"", "full", "address", "version", "baddata", "quota",
                                        "flood", "slow", "idle", "closed", "lost"};
    std::map<std::string, int> n;
    for (auto &r : s.raw)
        if (r->reason > 0)
            n[r->reason < 11 ? names[r->reason] : std::to_string(r->reason)]++;
    std::string out;
    for (auto &[why, count] : n)
        out += std::to_string(count) + "x" + why + " ";
    if (HostDropReason(s.honest) != "")
        out += "HONEST:" + HostDropReason(s.honest) + " ";
    if (HostDropReason(s.watcher) != "")
        out += "WATCHER:" + HostDropReason(s.watcher) + " ";
    return out.empty() ? "-" : out;
}

static Result Run(const std::string &name)
{
    Result res;
    Scene s;
    Attack attack;
    attack.name = name;
    if (name == "crowd" || name == "messages" || name == "rewrite" || name == "garbage")
        attack.frames = 300;
    if (name == "churn")
        attack.frames = 260;
    ListenHostAt(s.a, "127.0.0.1", s.port);
    int strings = name == "neverread" ? 1300 : 0; // the host holds 5.3 MB of strings
    for (int k = 0; k < strings; k++)
        SetString(CreateObject(s.a), 2, std::string(NET_MAXSTRING, char('a' + k % 26)));
    SyncHost(s.a);
    ConnectHost(s.honest, "127.0.0.1", s.port, 3000);
    ConnectHost(s.watcher, "127.0.0.1", s.port, 3000);
    s.counter = CreateObject(s.honest);
    SetInt(s.counter, 0, 1000);
    s.seen = CreateObject(s.watcher); // a watcher takes part too
    // The honest machines take in the whole state before the attack.
    for (int i = 0; i < 30 || (i < 20000 && HostObjects(s.watcher, HOSTOBJ_ALL).size() < size_t(strings) + 2); i++) {
        for (auto &h : {s.honest, s.a, s.watcher})
            SyncHost(h);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Trimmed();
    long rss0 = RssKb();
    attack.Start(s);
    auto next = Clock::now();
    int counted = 0, insync = 0;
    for (int f = 1; f <= attack.frames; f++) {
        attack.Frame(s, f);
        SetInt(s.counter, 1, f);
        SyncHost(s.honest);
        auto t0 = Clock::now();
        SyncHost(s.a);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        SyncHost(s.watcher);
        res.syncms = std::max(res.syncms, ms);
        int seen = s.Seen();
        if (f > 10) {
            counted++;
            insync += seen >= 0 && f - seen <= 2;
            if (getenv("NETABUSE_DEBUG") && f % 20 == 0)
                fprintf(stderr, "frame %d seen %d\n", f, seen);
        }
        res.peakkb = std::max(res.peakkb, RssKb() - rss0);
        next += std::chrono::microseconds(FRAMEUS);
        std::this_thread::sleep_until(next);
    }
    attack.Stop();
    res.insync = counted ? 100.0 * insync / counted : 0;
    res.cut = Who(s);
    if (getenv("NETABUSE_DEBUG"))
        fprintf(stderr, "watcher peers %d objects %zu, host peers %d dropped %d\n", HostPeers(s.watcher),
                HostObjects(s.watcher, HOSTOBJ_ALL).size(), HostPeers(s.a), HostStats(s.a).dropped);
    s.raw.clear(); // the attackers leave; the game goes on for 3 seconds
    for (int f = 0; f < 180; f++) {
        SetInt(s.counter, 1, attack.frames + f);
        SyncHost(s.honest);
        auto t0 = Clock::now();
        SyncHost(s.a);
        res.endms = std::max(res.endms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        SyncHost(s.watcher);
        std::this_thread::sleep_for(std::chrono::microseconds(FRAMEUS));
    }
    Trimmed();
    res.afterkb = RssKb() - rss0;
    if (name == "churn" || name == "rewrite")
        return res;
    // An honest machine of an address of its own tries to join, every 150 ms
    // for 12 s, while the game goes on.
    if (name == "silent")
        for (int k = 0; k < 32; k++)
            s.Attacker(k / 4, true);
    auto start = Clock::now();
    res.joinsec = -1;
    for (int i = 0; i < 80; i++) {
        Raw late;
        if (late.Join(s.a, s.port, 200 + i, true, [&] { s.PumpAll(); })) {
            res.joinsec = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        for (int k = 0; k < 3; k++) { // the game goes on meanwhile
            SyncHost(s.a);
            s.PumpAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    return res;
}

int main(int argc, char **argv)
{
    const char *attacks[] = {"none",    "capfill", "neverread", "flood",   "idle",  "messages",
                             "rewrite", "crowd",   "garbage",   "silent", "churn"};
    printf("%-10s %8s %10s %10s %10s %10s %8s  %s\n", "attack", "in sync", "max sync", "end sync", "RSS peak",
           "RSS after", "join s", "attackers cut (count x reason), honest ones cut");
    for (const char *name : attacks) {
        if (argc > 1 && name != std::string(argv[1]))
            continue;
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            Result r = Run(name);
            printf("%-10s %7.0f%% %7.1f ms %7.1f ms %7.1f MB %7.1f MB %8s  %s\n", name, r.insync, r.syncms, r.endms,
                   r.peakkb / 1024.0, r.afterkb / 1024.0,
                   r.joinsec == -2 ? "-" : r.joinsec < 0 ? "never" : std::to_string(r.joinsec).substr(0, 4).c_str(),
                   r.cut.c_str());
            fflush(stdout);
            _exit(0);
        }
        int st = 0;
        waitpid(pid, &st, 0);
    }
    return 0;
}

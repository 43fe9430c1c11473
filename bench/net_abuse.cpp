// A listening host under each attack of a hostile outsider (raw ENet clients
// on loopback), with an honest peer writing a counter every frame and a
// watcher reading it: "capfill" 5 joins creating 16,484 objects each,
// "neverread" 10 joins that never read while the host holds 5.3 MB of
// strings, "flood" unsequenced do-nothing records as fast as one thread
// sends, "idle" 32 joins from 32 addresses that never sync. Per attack, in a process of its own, 180 frames paced
// at 60 per second: the growth of resident memory, the longest SyncHost of
// the host, the honest counter's staleness on the watcher (frames, the worst
// over the run and at the end) and whether an honest machine joining after
// the attack got in. Uses only what every version of the layer offers, so
// the same program measures before and after.
#include "platform/net_internal.h"
#include "loopback.h"

#include <enet/enet.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

enum { FRAMES = 180, FRAMEUS = 16667 };

static long RssKb()
{
    FILE *f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kb = atol(line + 6);
    if (f)
        fclose(f);
    return kb;
}

// A hand-driven client from a loopback address of its own.
struct Raw {
    ENetHost *enet = nullptr;
    ENetPeer *peer = nullptr;
    uint32_t id = 0;
    bool Join(const THostRef &server, int port, int k)
    {
        ENetAddress self, a;
        std::string from = "127.0." + std::to_string(1 + k / 250) + "." + std::to_string(2 + k % 250);
        enet_address_set_host_ip(&self, from.c_str());
        self.port = 0;
        enet = enet_host_create(&self, 1, 2, 0, 0);
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = uint16_t(port);
        peer = enet ? enet_host_connect(enet, &a, 2, NET_VERSION) : nullptr;
        for (int i = 0; peer && i < 200 && !id; i++) {
            SyncHost(server);
            ENetEvent ev;
            while (!id && enet_host_service(enet, &ev, 1) > 0)
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    TNetPacket p;
                    if (DecodeNetPacket(ev.packet->data, ev.packet->dataLength, p) && !p.records.empty() &&
                        p.records[0].op == REC_WELCOME)
                        id = p.records[0].id;
                    enet_packet_destroy(ev.packet);
                }
        }
        return id != 0;
    }
    void Send(const std::vector<uint8_t> &b, uint32_t flags = ENET_PACKET_FLAG_RELIABLE)
    {
        if (peer && peer->state == ENET_PEER_STATE_CONNECTED)
            enet_peer_send(peer, 0, enet_packet_create(b.data(), b.size(), flags));
    }
    void Pump()
    {
        ENetEvent ev;
        for (int i = 0; enet && i < 1000 && enet_host_service(enet, &ev, 0) > 0; i++)
            if (ev.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(ev.packet);
    }
    ~Raw()
    {
        if (enet)
            enet_host_destroy(enet);
    }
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

struct Scene {
    int port = FreeUdpPort();
    THostRef a = CreateHost(), honest = CreateHost(), watcher = CreateHost();
    TNetObjectRef counter;
    std::vector<std::unique_ptr<Raw>> raw;
    Raw &Attacker(int k)
    {
        raw.push_back(std::make_unique<Raw>());
        raw.back()->Join(a, port, k);
        return *raw.back();
    }
    int Seen()
    {
        for (auto &o : HostObjects(watcher, HOSTOBJ_ALL))
            if (!ObjectIsLocal(o) && GetInt(o, 0) == 1000)
                return GetInt(o, 1);
        return -1;
    }
};

struct Result {
    long rsskb = 0;
    double syncms = 0;
    int stale = 0, stalend = 0;
    double joinsec = -1; // an honest join after the attack got in after this long; -1 never (10 s)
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

static Result Run(const std::string &attack)
{
    Result res;
    Scene s;
    ListenHostAt(s.a, "127.0.0.1", s.port);
    int strings = attack == "neverread" ? 1300 : 0; // the host holds 5.3 MB of strings
    for (int k = 0; k < strings; k++)
        SetString(CreateObject(s.a), 2, std::string(NET_MAXSTRING, char('a' + k % 26)));
    SyncHost(s.a);
    ConnectHost(s.honest, "127.0.0.1", s.port, 3000);
    ConnectHost(s.watcher, "127.0.0.1", s.port, 3000);
    s.counter = CreateObject(s.honest);
    SetInt(s.counter, 0, 1000);
    // The honest machines take in the whole state before the attack.
    for (int i = 0; i < 30 || (i < 20000 && HostObjects(s.watcher, HOSTOBJ_ALL).size() < size_t(strings) + 1); i++) {
        for (auto &h : {s.honest, s.a, s.watcher})
            SyncHost(h);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    long rss0 = RssKb();
    std::atomic<bool> stop{false};
    std::thread flooder;
    if (attack == "capfill")
        for (int k = 0; k < 5; k++) {
            Raw &x = s.Attacker(k);
            std::vector<uint8_t> b;
            for (uint32_t id = 1; id <= 16484; id++) {
                auto r = Record(REC_CREATE, x.id, id, 0);
                b.insert(b.end(), r.begin(), r.end());
                if (b.size() > 30000 || id == 16484) {
                    x.Send(b);
                    b.clear();
                }
            }
        }
    if (attack == "neverread")
        for (int k = 0; k < 10; k++)
            s.Attacker(k);
    if (attack == "idle")
        for (int k = 0; k < 32; k++)
            s.Attacker(k);
    if (attack == "flood")
        flooder = std::thread(Flood, &s.Attacker(0), &stop);
    auto next = Clock::now();
    for (int f = 1; f <= FRAMES; f++) {
        SetInt(s.counter, 1, f);
        SyncHost(s.honest);
        auto t0 = Clock::now();
        SyncHost(s.a);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        SyncHost(s.watcher);
        if (attack == "capfill" || attack == "idle")
            for (auto &r : s.raw)
                r->Pump(); // they answer, so only the quota or the idling is at stake
        res.syncms = std::max(res.syncms, ms);
        int seen = s.Seen();
        int stale = seen < 0 ? f : f - seen;
        if (f > 10)
            res.stale = std::max(res.stale, stale);
        res.stalend = stale;
        res.rsskb = std::max(res.rsskb, RssKb() - rss0);
        next += std::chrono::microseconds(FRAMEUS);
        std::this_thread::sleep_until(next);
    }
    stop = true;
    if (flooder.joinable())
        flooder.join();
    if (getenv("NETABUSE_DEBUG"))
        fprintf(stderr, "watcher peers %d objects %zu, host peers %d dropped %d\n", HostPeers(s.watcher),
                HostObjects(s.watcher, HOSTOBJ_ALL).size(), HostPeers(s.a), HostStats(s.a).dropped);
    auto start = Clock::now();
    for (int i = 0; i < 40; i++) {
        if (ConnectHost(CreateHost(), "127.0.0.1", s.port, 100) == 1) {
            res.joinsec = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        for (int k = 0; k < 9; k++) { // the game goes on meanwhile
            SyncHost(s.a);
            for (auto &r : s.raw)
                r->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    return res;
}

int main(int argc, char **argv)
{
    const char *attacks[] = {"none", "capfill", "neverread", "flood", "idle"};
    printf("%-10s %12s %14s %12s %12s %12s\n", "attack", "host RSS +MB", "max SyncHost", "stale max", "stale end",
           "late join s");
    for (const char *attack : attacks) {
        if (argc > 1 && attack != std::string(argv[1]))
            continue;
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            Result r = Run(attack);
            printf("%-10s %12.1f %11.1f ms %6d frames %6d frames %12s\n", attack, r.rsskb / 1024.0, r.syncms, r.stale,
                   r.stalend, r.joinsec < 0 ? "never" : std::to_string(r.joinsec).substr(0, 4).c_str());
            fflush(stdout);
            _exit(0);
        }
        int st = 0;
        waitpid(pid, &st, 0);
    }
    return 0;
}

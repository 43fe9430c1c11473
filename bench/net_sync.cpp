// Replication figures on loopback: two hosts, 500 objects of 12 slots, a
// third of which change two slots every frame, synced back to back (600
// frames stand for 10 s at 60 syncs/s). Prints wire bytes (ENet's own
// counters), CPU time per SyncHost and frames from a write to its visibility,
// next to a naive reference that resends every slot of every object, and an
// idle scene, also paced at 60 syncs/s for 2 s to show ENet's own keep-alive.
#include "platform/net_internal.h"
#include "loopback.h"

#include <sys/socket.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

enum { OBJECTS = 500, SLOTS = 12 };

static double CpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
    double bytespersync = 0, cpusender = 0, cpureceiver = 0, latency = 0;
    int maxlatency = 0;
};

// moving: objects that change two slots per frame (0 for an idle scene).
static Figures Run(bool naive, int moving, int frames, int pacingus = 0)
{
    Figures f;
    int port = FreeUdpPort();
    auto a = CreateHost(), b = CreateHost();
    if (!ListenHostAt(a, "127.0.0.1", port) || !ConnectHost(b, "127.0.0.1", port, 3000)) {
        std::printf("could not connect on loopback\n");
        std::exit(1);
    }
    SetHostNaive(a, naive);
    std::vector<TNetObjectRef> objs;
    for (int i = 0; i < OBJECTS; i++) {
        auto o = CreateObject(a);
        SetString(o, 9, "tank");
        for (int s = 0; s < SLOTS - 1; s++)
            SetInt(o, s, i * 7 + s * 100);
        objs.push_back(o);
    }
    for (int i = 0; i < 20; i++) { // deliver the creation and settle
        SyncHost(a);
        SyncHost(b);
        usleep(1000);
    }
    TNetObjectRef probe; // B's copy of objs[0]
    for (auto &o : HostObjects(b, HOSTOBJ_ALL))
        if (o->id == objs[0]->id)
            probe = o;
    auto sent0 = HostStats(a).wiresent + HostStats(b).wiresent;
    double cpua = 0, cpub = 0;
    long latencysum = 0, seen = 0;
    for (int n = 1; n <= frames; n++) {
        double t0 = CpuMs();
        SyncHost(a);
        double t1 = CpuMs();
        SyncHost(b);
        double t2 = CpuMs();
        cpua += t1 - t0;
        cpub += t2 - t1;
        if (moving && probe) { // values are written with the frame number
            int latency = n - GetInt(probe, 1);
            if (latency > 0 && latency < n) {
                latencysum += latency;
                seen++;
                f.maxlatency = std::max(f.maxlatency, latency);
            }
        }
        for (int i = 0; i < moving; i++) {
            SetInt(objs[i], 1, n);
            SetInt(objs[i], 2, n + i);
        }
        if (pacingus)
            usleep(pacingus);
    }
    auto sent = HostStats(a).wiresent + HostStats(b).wiresent - sent0;
    f.bytespersync = double(sent) / frames;
    f.cpusender = cpua / frames;
    f.cpureceiver = cpub / frames;
    f.latency = seen ? double(latencysum) / seen : 0;
    CloseHost(b);
    CloseHost(a);
    return f;
}

int main(int argc, char **argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    if (frames < 10)
        frames = 10;
    Figures delta = Run(false, OBJECTS / 3, frames);
    Figures naive = Run(true, OBJECTS / 3, frames);
    Figures idle = Run(false, 0, frames);
    Figures paced = Run(false, 0, 120, 16667); // 2 s in real time: ENet's pings and acks
    std::printf("%d objects x %d slots, %d moving (2 slots each), %d syncs back to back\n", OBJECTS, SLOTS,
                OBJECTS / 3, frames);
    std::printf("%-8s %14s %12s %16s %18s %10s\n", "scene", "bytes/sync", "KB/s @60", "SyncHost send ms",
                "SyncHost recv ms", "frames");
    auto row = [](const char *name, const Figures &f) {
        std::printf("%-8s %14.0f %12.1f %16.3f %18.3f %6.2f/%d\n", name, f.bytespersync, f.bytespersync * 60 / 1024,
                    f.cpusender, f.cpureceiver, f.latency, f.maxlatency);
    };
    row("delta", delta);
    row("naive", naive);
    row("idle", idle);
    row("idle 2s", paced);
    std::printf("delta / naive bytes: %.1f%%\n", 100 * delta.bytespersync / naive.bytespersync);
    return 0;
}

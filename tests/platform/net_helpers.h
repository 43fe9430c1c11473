// Helpers for the network tests: free loopback ports, joining while the
// listening host is serviced, and bounded sync rounds.
#pragma once
#include "platform/net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>

// A port the kernel just had free on 127.0.0.1 (type: SOCK_DGRAM or SOCK_STREAM).
inline int FreePort(int type = SOCK_DGRAM)
{
    int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && bind(fd, (sockaddr *)&a, sizeof a) == 0 && getsockname(fd, (sockaddr *)&a, &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// Joins a listening host of this process; ConnectHost services it meanwhile.
inline int JoinHost(const THostRef &, const THostRef &client, int port, int timeoutms = 3000)
{
    return ConnectHost(client, "127.0.0.1", port, timeoutms);
}

// One sync of each host, in order.
inline void SyncEach(std::initializer_list<THostRef> hosts)
{
    for (auto &h : hosts)
        SyncHost(h);
}

// Sync rounds until `done` holds, at most `rounds` rounds of ~1 ms.
inline bool SyncUntil(std::initializer_list<THostRef> hosts, const std::function<bool()> &done, int rounds = 2000)
{
    for (int i = 0; i < rounds; i++) {
        if (done())
            return true;
        for (auto &h : hosts)
            SyncHost(h);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// vexidor-listd's HTTP front on libmicrohttpd: one event-driven thread, one
// query form, every answer plain text. What a stranger can hold is bounded:
// bytes per connection, seconds of silence, connections per address and in
// all; nothing (byte ranges, compression) turns a small request into a large
// answer. Connections are also capped per network (/24, /48).
#pragma once
#include <cstddef>
#include <string>

#include "store.h"

enum {
    LISTD_TIMEOUT = 5,           // seconds a connection may stay silent
    LISTD_MEMORY = 16 * 1024,    // bytes of request a connection may hold
    LISTD_PERIP = 16,            // connections at once from one address
    LISTD_PERNET = 64,           // ... from one network (/24, /48): IPv6 hands out addresses by the million
    LISTD_CONNECTIONS = 16384    // connections at once in all (fewer when descriptors are short)
};

struct TListdLimits {
    int timeout = LISTD_TIMEOUT;
    unsigned perip = LISTD_PERIP;
    int pernet = LISTD_PERNET;
};

struct TListdServer;

// The clock entries are stamped with, in seconds; tests replace it.
extern long long (*listdnow)();
// Listens on bind:port (port 0: any free one) and serves from `st` on a
// thread of its own; null and a message when it cannot.
TListdServer *listdstart(TListdStore *st, const std::string &bind, int port, const TListdLimits &limits,
                         std::string &err);
int listdport(const TListdServer *srv);
// Stops serving, closing every connection.
void listdstop(TListdServer *srv);

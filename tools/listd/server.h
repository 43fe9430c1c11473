// vexidor-listd's command line and HTTP front: one GET route, request size
// and read time bounded, every answer plain text.
#pragma once
#include <string>

#include "store.h"

namespace httplib { class Server; }

struct TListdConfig {
    std::string bind = "0.0.0.0";
    int port = 80;
    std::string db = "listd.db";
    int expiry = LISTD_EXPIRY;
};

// 0 with the configuration filled, 1 when only help was asked for, 2 with a
// message on a bad command line.
int listdoptions(int argc, char **argv, TListdConfig &cfg, std::string &err);
// The clock entries are stamped with, in seconds; tests replace it.
extern long long (*listdnow)();
// Routes, limits and timeouts of the service on `srv`, answering from `st`.
void listdsetup(httplib::Server &srv, TListdStore *st);
// The connection's address as stored: IPv4 mapped into IPv6 is unwrapped.
std::string listdaddress(const std::string &remote);

// The list of announced games, kept in SQLite so a restart loses nothing.
// One entry per (connection address, game); an address may hold 4, its
// network (/24, /48) 64, the list 10 000. An entry not refreshed within the
// expiry is dropped. Every call is safe from any server thread.
#pragma once
#include <string>

#include "request.h"

enum { LISTD_PERADDRESS = 4, LISTD_PERNETWORK = 64, LISTD_TOTAL = 10000, LISTD_EXPIRY = 130 };

struct TListdStore;

struct TListdAnswer {
    int status = 200;
    std::string body;
};

// Null and a message when the file cannot be opened or set up.
TListdStore *listdopen(const std::string &path, int expiry, std::string &err);
void listdclose(TListdStore *st);
// Answers one parsed query from `address` at time `now` (seconds).
TListdAnswer listdrun(TListdStore *st, const TListdQuery &q, const std::string &address, long long now);
// Parses and answers a request target: what the server does per request.
TListdAnswer listdanswer(TListdStore *st, const std::string &target, const std::string &address, long long now);

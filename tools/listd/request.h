// What vexidor-listd accepts: one query form on one path. Parsing is kept
// apart from the server so the tests and the fuzz target can drive it alone.
#pragma once
#include <string>

enum { LISTD_ADD = 1, LISTD_REF, LISTD_REM, LISTD_LIST };
enum { LISTD_FIELDMAX = 64, LISTD_REQUESTMAX = 2048 };

struct TListdQuery {
    int opt = 0;
    std::string game, server; // "" when absent
};

// 1 for a value we store and hand out again: 1-64 printable ASCII characters
// without space, quotes, <, >, & or % (so a value never needs escaping in the
// list, in HTML or in a query; "+" is taken literally).
int listdfield(const std::string &v);
// Parses a request target "/voda/voda.php?opt=...&game=...&server=...".
// Values are taken as they stand: nothing is percent-decoded. Returns 0 with
// the query filled, or the HTTP status to refuse the request with.
int listdparse(const std::string &target, TListdQuery &q);

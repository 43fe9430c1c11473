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

// 1 for a value we store and hand out again, in UTF-8: 1-64 characters of
// printable Latin-1 (the names the game's text boxes take) without space,
// quotes, & or % (so a value never needs escaping in a query; "+" is taken
// literally), and not starting with "<" (a list line starting so is skipped
// by the game as an HTML error line).
int listdfield(const std::string &v);
// A value of a query as it came to its stored form: characters above ASCII
// may come as UTF-8, raw or percent-escaped ("J%C3%B6rg"); nothing else is
// percent-decoded. 0 when the result is no field.
int listdvalue(const std::string &raw, std::string &v);
// Parses a request target "/voda/voda.php?opt=...&game=...&server=...".
// Returns 0 with the query filled, or the HTTP status to refuse it with.
int listdparse(const std::string &target, TListdQuery &q);

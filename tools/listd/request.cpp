/*
 * Turns a request target into a TListdQuery, or into the HTTP status that refuses it. listdparse
 * checks the length and the path, then splits the query at '&'. takepair handles each pair: it
 * maps opt to a code and passes game and server through listdvalue, which decodes them and vets
 * the result with listdfield. Fields are counted in characters, so a two-byte UTF-8 character
 * counts once toward the limit of 64.
 */
#include "request.h"

#include <cstring>

static const char LISTD_PATH[] = "/voda/voda.php";

// The length of the character at v[i] when it is one a field may hold: a
// printable ASCII one, or U+00A0-U+00FF in UTF-8 (C2 A0-BF, C3 80-BF); 0 if not.
static int fieldchar(const std::string &v, size_t i)
{
    unsigned char c = v[i], next = i + 1 < v.size() ? v[i + 1] : 0;
    if (c > ' ' && c < 127)
        return strchr("&%\"'", c) ? 0 : 1;
    if (c == 0xc2 && next >= 0xa0 && next <= 0xbf)
        return 2;
    if (c == 0xc3 && next >= 0x80 && next <= 0xbf)
        return 2;
    return 0;
}

int listdfield(const std::string &v)
{
    if (v.empty() || v[0] == '<')
        return 0;
    int count = 0;
    // count is the number of characters, not bytes: "Jörg" is 5 bytes but 4 characters.
    for (size_t i = 0; i < v.size(); count++) {
        int n = fieldchar(v, i);
        // Fails on the 65th character as it begins, or on any character fieldchar refuses.
        if (!n || count >= LISTD_FIELDMAX)
            return 0;
        i += n;
    }
    return 1;
}

static int hexdigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 folds A-F to lower case; every other character lands outside a-f and yields
    // -1.
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

int listdvalue(const std::string &raw, std::string &v)
{
    v.clear();
    for (size_t i = 0; i < raw.size(); i++) {
        if (raw[i] != '%') {
            v += raw[i];
            continue;
        }
        // lo is looked at only when hi is valid; a '%' followed by fewer than two characters gives
        // -1. A first digit below 8 means a byte below 0x80, which is refused. "%C3%B6" gives
        // bytes C3 B6.
        int hi = i + 2 < raw.size() ? hexdigit(raw[i + 1]) : -1, lo = hi >= 0 ? hexdigit(raw[i + 2]) : -1;
        if (lo < 0 || hi < 8) // only bytes of UTF-8 sequences are escaped
            return 0;
        v += char(hi * 16 + lo);
        i += 2;
    }
    return listdfield(v);
}

static int optcode(const std::string &v)
{
    // Slot 0 keeps each name at the index of its LISTD_ code; the loop starts at LISTD_ADD, so ""
    // never matches.
    static const char *names[] = {"", "add", "ref", "rem", "list"};
    for (int i = LISTD_ADD; i <= LISTD_LIST; i++)
        if (v == names[i])
            return i;
    return 0;
}

// One "key=value" pair; unknown keys are ignored (an address in the query
// never counts), known ones may appear once.
static int takepair(const std::string &pair, TListdQuery &q, int &seen)
{
    size_t eq = pair.find('=');
    if (eq == std::string::npos)
        return 400;
    std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
    // Each known key has its own bit in seen, which is how a duplicate is caught.
    int bit = key == "opt" ? 1 : key == "game" ? 2 : key == "server" ? 4 : 0;
    if (!bit)
        return 0;
    if (seen & bit)
        return 400;
    seen |= bit;
    if (bit == 1) {
        q.opt = optcode(value);
        return q.opt ? 0 : 400;
    }
    return listdvalue(value, bit == 2 ? q.game : q.server) ? 0 : 400;
}

int listdparse(const std::string &target, TListdQuery &q)
{
    q = TListdQuery();
    if (target.size() > LISTD_REQUESTMAX)
        return 414;
    size_t mark = target.find('?');
    // The compare covers everything before '?', or the whole target when there is none. A wrong
    // path gives 404; "/voda/voda.php" with no query gives 400.
    if (target.compare(0, mark, LISTD_PATH) != 0 || mark == std::string::npos)
        return target.compare(0, mark, LISTD_PATH) != 0 ? 404 : 400;
    int seen = 0;
    size_t at = mark + 1;
    // The <= bound lets an empty piece after a trailing '&', or after a bare '?', reach takepair,
    // which refuses it for lacking '='.
    while (at <= target.size()) {
        size_t end = target.find('&', at);
        if (end == std::string::npos)
            end = target.size();
        int status = takepair(target.substr(at, end - at), q, seen);
        if (status)
            return status;
        at = end + 1;
    }
    if (!q.opt)
        return 400;
    // Only list may omit game; rem needs a game but no server.
    if (q.opt != LISTD_LIST && q.game.empty())
        return 400;
    if ((q.opt == LISTD_ADD || q.opt == LISTD_REF) && q.server.empty())
        return 400;
    return 0;
}

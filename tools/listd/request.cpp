#include "request.h"

#include <cstring>

static const char LISTD_PATH[] = "/voda/voda.php";

int listdfield(const std::string &v)
{
    if (v.empty() || v.size() > LISTD_FIELDMAX)
        return 0;
    for (unsigned char c : v) {
        if (c <= ' ' || c >= 127)
            return 0;
        if (strchr("<>&%\"'", c))
            return 0;
    }
    return 1;
}

static int optcode(const std::string &v)
{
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
    if (!listdfield(value))
        return 400;
    (bit == 2 ? q.game : q.server) = value;
    return 0;
}

int listdparse(const std::string &target, TListdQuery &q)
{
    q = TListdQuery();
    if (target.size() > LISTD_REQUESTMAX)
        return 414;
    size_t mark = target.find('?');
    if (target.compare(0, mark, LISTD_PATH) != 0 || mark == std::string::npos)
        return target.compare(0, mark, LISTD_PATH) != 0 ? 404 : 400;
    int seen = 0;
    size_t at = mark + 1;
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
    if (q.opt != LISTD_LIST && q.game.empty())
        return 400;
    if ((q.opt == LISTD_ADD || q.opt == LISTD_REF) && q.server.empty())
        return 400;
    return 0;
}

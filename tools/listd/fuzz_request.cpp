// Fuzz target: any request target through the parser and, when it parses,
// through the store (in memory), checking what a client could be handed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "request.h"
#include "store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TListdStore *st = nullptr;
    if (!st) {
        std::string err;
        st = listdopen(":memory:", LISTD_EXPIRY, err);
        if (!st)
            abort();
    }
    std::string target((const char *)data, size);
    TListdQuery q;
    if (listdparse(target, q) == 0) {
        if (!q.game.empty() && !listdfield(q.game))
            abort();
        if (!q.server.empty() && !listdfield(q.server))
            abort();
    }
    TListdAnswer a = listdanswer(st, target, "127.0.0.1", 1000);
    // no list line may pass for the HTML error lines a game skips
    if (a.status == 200 && (a.body[0] == '<' || a.body.find("\n<") != std::string::npos))
        abort();
    return 0;
}

// Fuzz target: any bytes as a server-list answer, through the line reader
// and the record reader, checking what the browser would be handed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/serverlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string raw((const char *)data, size);
    TSlReader rd;
    size_t at = 0;
    while (at < raw.size()) {
        size_t lf = raw.find('\n', at);
        std::string line = raw.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        at = lf == std::string::npos ? raw.size() : lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!slfeed(rd, line))
            break;
    }
    std::vector<TServerEntry> out;
    slrecords(rd.body, "", out);
    if (out.size() > SL_MAXRECORDS || rd.bytes > SL_MAXBYTES + SL_MAXLINE + 1)
        abort();
    for (auto &e : out) {
        if (e.server.empty() || !slipv4(e.ip) || e.server.size() > SL_MAXLINE)
            abort();
        // names reach the screen in Latin-1, printable only
        for (unsigned char c : e.game + e.server)
            if (c < ' ' || (c >= 127 && c < 0xa0))
                abort();
    }
    return 0;
}

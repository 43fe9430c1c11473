// The server-list client: hosts announce their game on a web service and
// browsers download the list. Requests run on a worker thread, one at a time,
// so no screen ever waits on the network; screens queue a request and pick
// its result up in a later frame.
#pragma once
#include <string>
#include <vector>

#define SLGAME "Zuvez Arode 312" // the name our games carry on the list

enum { SL_ADD = 1, SL_REF, SL_REM, SL_LIST };
enum {
    SLR_OK = 0,
    SLR_UNREACHABLE, // no connection, or no answer in time
    SLR_UNREADABLE,  // an answer, but damaged, cut or too large (whole records are kept)
    SLR_REFUSED,     // an answer other than 200 or "OK"
    SLR_BADADDRESS   // VEXIDOR_SERVERLIST is not host[:port]
};
enum {
    SL_CONNECTMS = 3000,
    SL_ANSWERMS = 5000,
    SL_MAXBYTES = 256 * 1024,
    SL_MAXRECORDS = 1000,
    SL_MAXLINE = 256,
    SL_QUEUE = 8
};

struct TServerEntry {
    std::string game;
    int li = 0; // marked in the browser
    std::string server;
    std::string ip;
};

struct TSlResult {
    int opt = 0;
    int result = SLR_OK;
    std::string where; // host:port asked
    std::vector<TServerEntry> entries;
};

// Where the list lives: VEXIDOR_SERVERLIST (host[:port]) or the build's
// default. 0 when the variable is set but not a host name and port.
int slendpoint(std::string &hostname, int &port);
std::string slescape(const std::string &text);
// A name (Latin-1, as the game keeps it) as the list stores it: escaped,
// without what is not printable, a leading "<" (which the list refuses: a
// list line starting so reads as an HTML error line) turned into a "«".
std::string slclean(const std::string &text);
// The query of one operation: "add&game=G&server=S", "rem&game=G", "list";
// names cleaned, characters above ASCII sent as percent-escaped UTF-8.
std::string slquery(int opt, const std::string &game, const std::string &server);
// A list line in UTF-8 to Latin-1; 0 unless every character is printable
// Latin-1.
int sllatin1(const std::string &utf8, std::string &out);

// One request, blocking, as the worker runs it; tests call it directly.
TSlResult slrequest(int opt, const std::string &game, const std::string &server);

// Queued requests. Each returns 0 when the queue is full.
int sladd(const std::string &game, const std::string &server);
int slref(const std::string &game, const std::string &server);
int slrem(const std::string &game);
void slrem(); // our game, as the match loop withdraws it
int sllist(const std::string &game);
// 1 and the oldest finished result not yet taken.
int sltake(TSlResult &out);
int slbusy(); // requests queued or running
// The line a screen shows for a result; "" when there is nothing to say.
std::string slmessage(const TSlResult &r);
// Waits (really) up to ms for the queue to drain; for tests and leaving.
int slwait(int ms);
// Drops queued requests and untaken results; the running one finishes.
void slreset();
// Tests shorten the time limits.
void sltimeouts(int connectms, int answerms);

// The answer reader, fed line by line (CR dropped, without the LF); kept
// apart from the socket so it can be fuzzed. slfeed returns 0 once the
// reader has seen enough (an error, a limit, or the records it takes).
struct TSlReader {
    int stage = 0; // 0 status line, 1 headers, 2 body
    int status = 0;
    size_t bytes = 0;
    int bad = 0; // something unreadable was seen
    std::vector<std::string> body;
    int records = 0;
};
int slfeed(TSlReader &rd, const std::string &line);
// Whole, sound records of a body, those of `game` (all for ""); 1 when every
// record was whole and sound.
int slrecords(const std::vector<std::string> &body, const std::string &game, std::vector<TServerEntry> &out);
// A dotted-quad IPv4 address, nothing else.
int slipv4(const std::string &s);

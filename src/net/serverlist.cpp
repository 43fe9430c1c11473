/*
 * Talks to the server-list web service over HTTP/1.0: slrequest builds a GET from slendpoint and
 * slquery, reads the answer line by line through slfeed under a connect and an answer deadline,
 * and turns the body into entries with slrecords. Names go out cleaned and as percent-escaped
 * UTF-8 and come back as Latin-1. One detached worker thread, started by the first submit, runs
 * queued requests one at a time from a heap-held queue guarded by one mutex. Screens poll sltake
 * for results, slbusy for activity and slwait to block until the queue drains.
 */
#include "net/serverlist.h"

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/tcp.h"

#ifndef VEXIDOR_SERVERLIST_DEFAULT
#define VEXIDOR_SERVERLIST_DEFAULT "127.0.0.1"
#endif

static const char SLPATH[] = "/voda/voda.php";

static int hostnamechar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "host" or "host:port": a name or numeric IPv4, a port 1-65535.
static int parseendpoint(const std::string &text, std::string &hostname, int &port)
{
    // Without a colon, npos makes substr take the whole text as the host.
    size_t colon = text.find(':');
    std::string h = text.substr(0, colon);
    if (h.empty() || h.size() > 253 || h[0] == '-' || h[0] == '.')
        return 0;
    for (char c : h)
        if (!hostnamechar(c))
            return 0;
    // No port means 80; at most five digits keeps the sum inside int, and the range check then
    // rejects 0 and 65536 to 99999.
    int p = 80;
    if (colon != std::string::npos) {
        std::string ps = text.substr(colon + 1);
        if (ps.empty() || ps.size() > 5)
            return 0;
        p = 0;
        for (char c : ps) {
            if (c < '0' || c > '9')
                return 0;
            p = p * 10 + (c - '0');
        }
        if (p < 1 || p > 65535)
            return 0;
    }
    hostname = h;
    port = p;
    return 1;
}

int slendpoint(std::string &hostname, int &port)
{
    const char *env = getenv("VEXIDOR_SERVERLIST");
    // A variable that is set but malformed fails outright instead of falling back to the default.
    if (env && *env)
        return parseendpoint(env, hostname, port);
    return parseendpoint(VEXIDOR_SERVERLIST_DEFAULT, hostname, port);
}

std::string slescape(const std::string &text)
{
    std::string out;
    for (char c : text) {
        // These four characters are dropped and spaces become underscores, so "a b&c" is sent as
        // "a_bc".
        if (c == '&' || c == '%' || c == '\'' || c == '"')
            continue;
        out += c == ' ' ? '_' : c;
    }
    return out;
}

// Printable ASCII, or Latin-1 at 0xA0 and above; control bytes and 0x80 to 0x9F fail.
static int printable(unsigned char c) { return (c >= ' ' && c < 127) || c >= 0xa0; }

std::string slclean(const std::string &text)
{
    std::string out;
    for (char c : slescape(text))
        if (printable((unsigned char)c))
            out += c;
    if (!out.empty() && out[0] == '<')
        out[0] = char(0xab);
    return out;
}

// Latin-1 above ASCII as UTF-8 (two bytes, C2 or C3 and a continuation),
// each byte percent-escaped.
static std::string queryvalue(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : slclean(text)) {
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // Latin-1 0xE9 becomes C3 A9 and is sent as "%C3%A9"; ASCII passes through unescaped.
        unsigned char utf8[2] = {(unsigned char)(0xc0 | c >> 6), (unsigned char)(0x80 | (c & 0x3f))};
        for (unsigned char b : utf8)
            out += std::string("%") + hex[b >> 4] + hex[b & 15];
    }
    return out;
}

std::string slquery(int opt, const std::string &game, const std::string &server)
{
    static const char *names[] = {"", "add", "ref", "rem", "list"};
    if (opt < SL_ADD || opt > SL_LIST)
        return "";
    std::string q = names[opt];
    if (opt == SL_LIST)
        return q;
    q += "&game=" + queryvalue(game);
    // "rem" never carries a server, and an empty server is left out of "add" and "ref" too.
    if (opt != SL_REM && !server.empty())
        q += "&server=" + queryvalue(server);
    return q;
}

int sllatin1(const std::string &utf8, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < utf8.size(); i++) {
        // next is 0 past the end, which fails the continuation test, so a trailing lead byte is
        // rejected.
        unsigned char c = utf8[i], next = i + 1 < utf8.size() ? utf8[i + 1] : 0;
        if (c < 0x80) {
            if (!printable(c))
                return 0;
            out += char(c);
            continue;
        }
        // C2 A0-BF and C3 80-BF: U+00A0-U+00FF
        if ((c != 0xc2 && c != 0xc3) || (next & 0xc0) != 0x80 || (c == 0xc2 && next < 0xa0))
            return 0;
        // The low two bits of the lead byte and six of the next rebuild the code point: C3 A9
        // gives 0xC0 | 0x29 = 0xE9.
        out += char((c & 3) << 6 | (next & 0x3f));
        i++;
    }
    return 1;
}

int slipv4(const std::string &s)
{
    in_addr a;
    if (s.empty() || s.size() > 15)
        return 0;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.'))
            return 0;
    return inet_pton(AF_INET, s.c_str(), &a) == 1;
}

int slfeed(TSlReader &rd, const std::string &line)
{
    // Each line counts one extra byte for its LF; a line over SL_MAXLINE or a total over
    // SL_MAXBYTES marks the answer bad and stops reading.
    rd.bytes += line.size() + 1;
    if (line.size() > SL_MAXLINE || rd.bytes > SL_MAXBYTES) {
        rd.bad = 1;
        return 0;
    }
    if (rd.stage == 0) {
        // "HTTP/1.x 200 reason"
        if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ') {
            rd.bad = 1;
            return 0;
        }
        // "HTTP/1.1 404 Not Found" gives 404, and returning 0 stops reading; slrequest then
        // reports SLR_REFUSED.
        rd.status = atoi(line.c_str() + 9);
        rd.stage = 1;
        return rd.status == 200;
    }
    if (rd.stage == 1) {
        if (line.empty())
            rd.stage = 2;
        return 1;
    }
    // Every body line is kept, skipped ones included, so slrecords sees the same layout.
    rd.body.push_back(line);
    // Records begin at lines that are neither empty nor "<b"; stop reading
    // once the last record we take is complete.
    if (!line.empty() && line.compare(0, 2, "<b") != 0)
        rd.records++;
    // With three counted lines per record, 1000 records make 3000, and the next counted line stops
    // reading, though it is still kept in body.
    return rd.records <= 3 * SL_MAXRECORDS;
}

int slrecords(const std::vector<std::string> &body, const std::string &game, std::vector<TServerEntry> &out)
{
    int clean = 1;
    std::string want = slclean(game);
    size_t i = 0;
    // A record is three lines, game, server and ip; empty and "<b" lines are skipped only where a
    // record would start.
    while (i < body.size() && out.size() < SL_MAXRECORDS) {
        const std::string &first = body[i];
        if (first.empty() || first.compare(0, 2, "<b") == 0) {
            i++;
            continue;
        }
        // Fewer than three lines left means a cut record: the rest is dropped and the body
        // reported unclean.
        if (i + 2 >= body.size()) {
            clean = 0; // a cut record
            break;
        }
        TServerEntry e;
        int sound = sllatin1(first, e.game) && sllatin1(body[i + 1], e.server);
        e.ip = body[i + 2];
        // A bad record still uses up its three lines and marks the body unclean, but reading goes
        // on with the next.
        i += 3;
        if (!sound || e.server.empty() || !slipv4(e.ip)) {
            clean = 0;
            continue;
        }
        // An empty wanted name keeps every game; otherwise the game must equal the cleaned form of
        // the name asked for.
        if (want.empty() || e.game == want)
            out.push_back(e);
    }
    return clean;
}

static int limits[2] = {SL_CONNECTMS, SL_ANSWERMS};

void sltimeouts(int connectms, int answerms)
{
    limits[0] = connectms;
    limits[1] = answerms;
}

TSlResult slrequest(int opt, const std::string &game, const std::string &server)
{
    TSlResult r;
    r.opt = opt;
    std::string hostname;
    int port = 0;
    if (!slendpoint(hostname, port)) {
        r.result = SLR_BADADDRESS;
        return r;
    }
    r.where = hostname + ":" + std::to_string(port);
    TTcpStreamRef s = OpenTcpStream(hostname, port, limits[0]);
    std::string request = "GET " + std::string(SLPATH) + "?opt=" + slquery(opt, game, server) + " HTTP/1.0\r\n" +
                          "HOST: " + hostname + "\r\n\r\n";
    if (!s || !TcpWrite(s, request)) {
        r.result = SLR_UNREACHABLE;
        return r;
    }
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(limits[1]);
    TSlReader rd;
    std::string line;
    for (;;) {
        // The remaining time is recomputed before each line, so the whole answer, not each line,
        // must arrive within limits[1] ms.
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !TcpReadLine(s, line, left)) {
            // the end of the answer, or no more of it in time
            if (left <= 0 || Clock::now() >= deadline)
                rd.bad = rd.stage == 2 ? 1 : rd.bad;
            break;
        }
        if (!slfeed(rd, line))
            break;
    }
    CloseTcpStream(s);
    // No status line at all: unreachable if nothing was wrong, unreadable if the first line was
    // malformed or too long.
    if (rd.stage == 0 && !rd.bad)
        r.result = SLR_UNREACHABLE; // connected, but nothing came back
    else if (rd.stage == 0)
        r.result = SLR_UNREADABLE;
    else if (rd.status != 200)
        r.result = SLR_REFUSED;
    else {
        // Any request other than a list must get a first body line of exactly "OK".
        int clean = 1;
        if (opt == SL_LIST)
            clean = slrecords(rd.body, game, r.entries);
        else if (rd.body.empty() || rd.body[0] != "OK")
            r.result = SLR_REFUSED;
        // A 200 answer whose headers never ended, or that was cut, too large or held unsound
        // records, is reported unreadable.
        if (r.result == SLR_OK && (rd.bad || !clean || rd.stage != 2))
            r.result = SLR_UNREADABLE;
    }
    return r;
}

std::string slmessage(const TSlResult &r)
{
    switch (r.result) {
    case SLR_UNREACHABLE:
        return "the server list cannot be reached (" + r.where + ")";
    case SLR_UNREADABLE:
        return "the server list cannot be reached (" + r.where + ") or gave an unreadable answer";
    case SLR_REFUSED:
        return r.opt == SL_LIST ? "the server list (" + r.where + ") gave an unreadable answer"
                                : "the server list (" + r.where + ") refused the game";
    case SLR_BADADDRESS:
        return "VEXIDOR_SERVERLIST is not a host[:port]";
    }
    return "";
}

// The worker's state lives on the heap and is never freed, so a request
// still running when the program ends touches nothing already destroyed.
struct TSlQueue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<TSlResult> todo; // opt, entries[0].game/server carry the arguments
    std::deque<TSlResult> done;
    int running = 0; // the opt of the request running, 0 for none
    int started = 0;
};

static TSlQueue &queue()
{
    static TSlQueue *q = new TSlQueue;
    return *q;
}

static void worker()
{
    TSlQueue &q = queue();
    std::unique_lock<std::mutex> hold(q.lock);
    for (;;) {
        // Sleeps with the lock released until a job is queued.
        q.wake.wait(hold, [&q] { return !q.todo.empty(); });
        TSlResult job = q.todo.front();
        q.todo.pop_front();
        q.running = job.opt;
        // The lock is dropped for the network request so screens calling submit, sltake or slbusy
        // never wait on it.
        hold.unlock();
        TSlResult r = slrequest(job.opt, job.entries[0].game, job.entries[0].server);
        hold.lock();
        q.running = 0;
        q.done.push_back(r);
        // Results not taken in time are dropped oldest first once more than SL_QUEUE are waiting.
        while (q.done.size() > SL_QUEUE)
            q.done.pop_front();
        // Wakes slwait callers so they can check whether the queue has drained.
        q.wake.notify_all();
    }
}

static int submit(int opt, const std::string &game, const std::string &server)
{
    TSlQueue &q = queue();
    std::lock_guard<std::mutex> hold(q.lock);
    // A full queue refuses every request, even a list that would otherwise be merged.
    if (q.todo.size() >= SL_QUEUE)
        return 0;
    // A list already waiting or running answers a second ask as well.
    if (opt == SL_LIST && q.running == SL_LIST)
        return 1;
    for (auto &t : q.todo)
        if (opt == SL_LIST && t.opt == SL_LIST)
            return 1;
    TSlResult job;
    job.opt = opt;
    job.entries.resize(1);
    job.entries[0].game = game;
    job.entries[0].server = server;
    q.todo.push_back(job);
    if (!q.started) {
        q.started = 1;
        // One worker for the program's life; detached, it is never joined.
        std::thread(worker).detach();
    }
    q.wake.notify_all();
    return 1;
}

int sladd(const std::string &game, const std::string &server) { return submit(SL_ADD, game, server); }
int slref(const std::string &game, const std::string &server) { return submit(SL_REF, game, server); }
int slrem(const std::string &game) { return submit(SL_REM, game, ""); }
void slrem() { slrem(SLGAME); }
int sllist(const std::string &game) { return submit(SL_LIST, game, ""); }

int sltake(TSlResult &out)
{
    TSlQueue &q = queue();
    std::lock_guard<std::mutex> hold(q.lock);
    if (q.done.empty())
        return 0;
    out = q.done.front();
    q.done.pop_front();
    return 1;
}

int slbusy()
{
    TSlQueue &q = queue();
    std::lock_guard<std::mutex> hold(q.lock);
    return !q.todo.empty() || q.running;
}

int slwait(int ms)
{
    TSlQueue &q = queue();
    std::unique_lock<std::mutex> hold(q.lock);
    // 1 when the queue drained in time, 0 when ms ran out first.
    return q.wake.wait_for(hold, std::chrono::milliseconds(ms), [&q] { return q.todo.empty() && !q.running; });
}

void slreset()
{
    TSlQueue &q = queue();
    std::lock_guard<std::mutex> hold(q.lock);
    // The running request is not stopped; its result still lands in done afterwards.
    q.todo.clear();
    q.done.clear();
}

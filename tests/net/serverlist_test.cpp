// The server-list client against a raw TCP peer on loopback that answers as
// scripted: damaged, cut, huge, slow or silent answers keep whole records
// and give a message; the queue never blocks the caller.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "net/listpeer.h"
#include "net/serverlist.h"

namespace {

using Peer = ListPeer;

// Builds a 200 reply whose headers end in a blank line and carry no length, so the client's body
// is exactly `body`. The many failing cases below differ from it only in status line, headers or
// body.
std::string Ok(const std::string &body) { return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body; }

// Each test starts and ends with the request queue drained and the client reset. A request still
// running from one test therefore cannot hand its result to the next.
struct ServerList : ::testing::Test {
    void SetUp() override
    {
        // Waiting comes before resetting, so a request still in flight finishes before the state
        // it belongs to is cleared.
        slwait(10000);
        slreset();
        // These are the connect and answer limits (compare the defaults restored in TearDown). A
        // 600 ms answer limit lets the slow and silent peers below run out within a test.
        sltimeouts(1000, 600);
    }
    void TearDown() override
    {
        slwait(10000);
        slreset();
        // Restores the default limits and drops the endpoint variable, so later suites reach the
        // default list rather than a closed test port.
        sltimeouts(SL_CONNECTMS, SL_ANSWERMS);
        unsetenv("VEXIDOR_SERVERLIST");
    }
    // Starts the peer first so its port is known, then points the endpoint variable at it on
    // loopback. It then asks for the list and returns the result directly. The empty last argument
    // is the server name, which a list request does not use.
    TSlResult List(Peer &p, const std::string &game = SLGAME)
    {
        p.Start();
        setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(p.port)).c_str(), 1);
        return slrequest(SL_LIST, game, "");
    }
};

std::string Records(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "Zuvez_Arode_312\nhost" + std::to_string(i) + "\n127.0.0." + std::to_string(1 + i % 250) + "\n";
    return s;
}

// Damaged records are dropped while the good record in the same answer is still counted, yet any
// fault makes the result non-OK. Reaching SL_MAXRECORDS is not a fault (100 000 records still give
// SLR_OK). A body of more than SL_MAXBYTES, built from one record followed by SL_MAXBYTES plus
// extra newlines, is a fault.
TEST_F(ServerList, AnswersBecomeWholeRecordsAndAMessage)
{
    // This well-formed record sits before or after the damage in most cases, so an expected count
    // of 1 shows it survived.
    std::string rec = "Zuvez_Arode_312\nAnna\n127.0.0.2\n";
    struct Case {
        const char *name;
        std::string answer;
        int result;
        size_t entries;
    } cases[] = {
        {"plain", Ok(rec + "Zuvez_Arode_312\nBob\n10.1.2.3\n"), SLR_OK, 2},
        {"other games left out", Ok("Other_Game\nX\n10.0.0.1\n" + rec), SLR_OK, 1},
        {"html lines skipped", Ok("<br />\n<b>Warning</b>: something\n\n" + rec), SLR_OK, 1},
        {"crlf", "HTTP/1.0 200 OK\r\n\r\nZuvez_Arode_312\r\nAnna\r\n127.0.0.2\r\n", SLR_OK, 1},
        {"no final newline", Ok(rec + "Zuvez_Arode_312\nBob\n10.1.2.3"), SLR_OK, 2},
        {"empty list", Ok(""), SLR_OK, 0},
        {"two lines at the end", Ok(rec + "Zuvez_Arode_312\n\n"), SLR_UNREADABLE, 1},
        {"a cut record", Ok(rec + "Zuvez_Arode_312\nBob\n"), SLR_UNREADABLE, 1},
        {"a bad address", Ok("Zuvez_Arode_312\nEve\nevil.example.com\n" + rec + "Zuvez_Arode_312\nX\n1.2.3.4.5\n"),
         SLR_UNREADABLE, 1},
        {"control characters", Ok("Zuvez_Arode_312\nE\x1bve\n10.0.0.1\n" + rec), SLR_UNREADABLE, 1},
        {"latin-1 names in utf-8", Ok("Zuvez_Arode_312\nJ\xc3\xb6rg \xc2\xa0<\xc3\xbf>\n10.0.0.1\n" + rec), SLR_OK, 2},
        {"raw latin-1", Ok("Zuvez_Arode_312\nJ\xf6rg\n10.0.0.1\n" + rec), SLR_UNREADABLE, 1},
        {"beyond latin-1", Ok("Zuvez_Arode_312\n\xe2\x82\xac\n10.0.0.1\n" + rec), SLR_UNREADABLE, 1},
        {"a c1 control", Ok("Zuvez_Arode_312\nE\xc2\x85ve\n10.0.0.1\n" + rec), SLR_UNREADABLE, 1},
        {"a cut sequence", Ok("Zuvez_Arode_312\nJ\xc3\n10.0.0.1\n" + rec), SLR_UNREADABLE, 1},
        {"a 1 MiB line", Ok(rec + std::string(1 << 20, 'x') + "\n" + rec), SLR_UNREADABLE, 1},
        {"a long name", Ok(rec + "Zuvez_Arode_312\n" + std::string(SL_MAXLINE + 1, 'x') + "\n10.0.0.1\n" + rec),
         SLR_UNREADABLE, 1},
        {"an empty name", Ok("Zuvez_Arode_312\n\n10.0.0.1\n" + rec), SLR_UNREADABLE, 1},
        {"100 000 records", Ok(Records(100000)), SLR_OK, SL_MAXRECORDS},
        {"over 256 KiB", Ok(std::string(SL_MAXBYTES / 200 + 1, '\n').replace(0, 0, rec) + std::string(SL_MAXBYTES, '\n')),
         SLR_UNREADABLE, 1},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\n" + rec, SLR_REFUSED, 0},
        {"server error", "HTTP/1.0 500 Oops\r\n\r\n", SLR_REFUSED, 0},
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n" + rec, SLR_UNREADABLE, 0},
        {"headers never end", "HTTP/1.0 200 OK\r\nA: b\r\n", SLR_UNREADABLE, 0},
        {"nothing", "", SLR_UNREACHABLE, 0},
    };
    // Each case gets a fresh peer, so its recorded request and scripted answer belong to that case
    // alone.
    for (auto &c : cases) {
        Peer p;
        p.answer = c.answer;
        TSlResult r = List(p);
        EXPECT_EQ(r.result, c.result) << c.name;
        EXPECT_EQ(r.entries.size(), c.entries) << c.name;
        // The guard keeps back() off an empty list for the cases that expect no records.
        if (!r.entries.empty()) {
            // Even after a fault, the last kept record must carry a valid IPv4 address, so a cut
            // or damaged record is never half-kept.
            EXPECT_TRUE(slipv4(r.entries.back().ip)) << c.name;
        }
        // slmessage gives text for every non-OK result and an empty string exactly when the result
        // is OK.
        EXPECT_EQ(slmessage(r).empty(), c.result == SLR_OK) << c.name;
        // Matching with rfind at position 0 checks that the request begins with this line. The
        // client asks in HTTP/1.0 even though replies may say 1.1.
        EXPECT_EQ(p.request.rfind("GET /voda/voda.php?opt=list HTTP/1.0\r\n", 0), 0u) << c.name;
    }
}

TEST_F(ServerList, SlowSilentAndRefusingPeersEndInTime)
{
    {
        Peer slow; // one byte every 100 ms against a 600 ms limit
        slow.answer = Ok("Zuvez_Arode_312\nAnna\n127.0.0.2\n");
        slow.chunk = 1;
        slow.pausems = 100;
        // With one byte per 100 ms, the 76-byte answer (45 bytes of headers plus 31 of body) would
        // take about 7.6 s. Only a limit on the whole answer can end it; a limit on each read
        // would never trip at 100 ms gaps.
        TSlResult r = List(slow);
        EXPECT_NE(r.result, SLR_OK);
        EXPECT_TRUE(r.entries.empty());
    }
    {
        Peer silent;
        // A peer silent for 900 ms outlasts the 600 ms answer limit, and this case counts as
        // unreachable rather than unreadable. The message names the endpoint with its port.
        silent.silentms = 900;
        silent.answer = Ok("Zuvez_Arode_312\nAnna\n127.0.0.2\n");
        TSlResult r = List(silent);
        EXPECT_EQ(r.result, SLR_UNREACHABLE);
        EXPECT_EQ(slmessage(r), "the server list cannot be reached (127.0.0.1:" + std::to_string(silent.port) + ")");
    }
    {
        // a port nobody listens on: bound, then closed
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // A zeroed address has port 0, so bind picks a free port. getsockname reads that port
        // back, and closing the socket leaves nobody listening there.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ASSERT_EQ(bind(fd, (sockaddr *)&a, sizeof a), 0);
        getsockname(fd, (sockaddr *)&a, &len);
        close(fd);
        setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str(), 1);
        // A refused connection gives the same result as a silent peer.
        EXPECT_EQ(slrequest(SL_LIST, SLGAME, "").result, SLR_UNREACHABLE);
    }
}

// In these cases, apostrophes, "&", "%", quotes and control bytes vanish, and spaces become
// underscores. SL_REM sends no server parameter. A 200 reply counts only when its body is "OK",
// with or without a newline. An error status or any other body gives SLR_REFUSED.
TEST_F(ServerList, AnnouncementsAreEscapedAndNeedOk)
{
    struct Case {
        int opt;
        const char *server;
        std::string answer, line;
        int result;
    } cases[] = {
        {SL_ADD, "Gamer's PC", Ok("OK\n"), "GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=Gamers_PC HTTP/1.0",
         SLR_OK},
        {SL_REF, "a&b%c\"d", Ok("OK"), "GET /voda/voda.php?opt=ref&game=Zuvez_Arode_312&server=abcd HTTP/1.0", SLR_OK},
        {SL_REM, "ignored", Ok("OK\n"), "GET /voda/voda.php?opt=rem&game=Zuvez_Arode_312 HTTP/1.0", SLR_OK},
        // Latin-1 goes as escaped UTF-8; a leading "<", which the list refuses, as "«"
        {SL_ADD, "J\xf6rg \xa0\xff", Ok("OK\n"),
         "GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=J%C3%B6rg_%C2%A0%C3%BF HTTP/1.0", SLR_OK},
        {SL_ADD, "<b>oss<", Ok("OK\n"), "GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=%C2%ABb>oss< HTTP/1.0",
         SLR_OK},
        {SL_ADD, "a\x85\x7f\tb", Ok("OK\n"), "GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=ab HTTP/1.0",
         SLR_OK},
        {SL_ADD, "X", "HTTP/1.1 429 Too Many Requests\r\n\r\ntoo many games\n",
         "GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=X HTTP/1.0", SLR_REFUSED},
        {SL_ADD, "X", Ok("<b>Fatal error</b>\n"), "GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=X HTTP/1.0",
         SLR_REFUSED},
    };
    for (auto &c : cases) {
        Peer p;
        p.answer = c.answer;
        p.Start();
        setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(p.port)).c_str(), 1);
        TSlResult r = slrequest(c.opt, SLGAME, c.server);
        EXPECT_EQ(r.result, c.result) << c.line;
        // Only the request line is compared here; the headers are checked on the next line.
        EXPECT_EQ(p.request.substr(0, p.request.find("\r\n")), c.line);
        // The Host header carries the address without the port, and the blank line right after it
        // shows it is the last header.
        EXPECT_NE(p.request.find("\r\nHOST: 127.0.0.1\r\n\r\n"), std::string::npos) << c.line;
    }
    // Letters and digits pass unchanged; only the spaces become underscores.
    EXPECT_EQ(slescape("Hello World 312"), "Hello_World_312");
}

TEST_F(ServerList, ListedNamesComeBackInLatin1)
{
    std::vector<TServerEntry> got;
    // The lines are read in threes. An empty game argument keeps records of every game, so the
    // second record is returned although its game differs. Names and games stored in UTF-8 come
    // back in the single-byte form.
    EXPECT_TRUE(slrecords({"Zuvez_Arode_312", "J\xc3\xb6rg \xc2\xa0<\xc3\xbf>", "10.0.0.1", "\xc2\xabx", "y", "10.0.0.2"},
                          "", got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].server, "J\xf6rg \xa0<\xff>");
    EXPECT_EQ(got[1].game, "\xabx");
    // the game asked for is compared as the list stores it
    got.clear();
    // The game asked for gets the same leading "<" replacement as an announcement, so only the
    // first record matches. The bare "b>x" record does not.
    EXPECT_TRUE(slrecords({"\xc2\xab" "b>x", "S", "10.0.0.1", "b>x", "T", "10.0.0.2"}, "<b>x", got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].server, "S");
}

TEST_F(ServerList, TheEndpointVariableIsChecked)
{
    struct Case {
        const char *value;
        int ok;
        const char *host;
        int port;
    } cases[] = {
        {"list.example.net", 1, "list.example.net", 80},
        {"10.0.0.5:8080", 1, "10.0.0.5", 8080},
        {"host:0", 0, "", 0},
        {"host:65536", 0, "", 0},
        {"host:", 0, "", 0},
        {":80", 0, "", 0},
        {"a b:80", 0, "", 0},
        {"host:80/path", 0, "", 0},
        {"-host", 0, "", 0},
        {"[::1]:80", 0, "", 0},
    };
    // A bare host takes port 80. Rejected values are: port 0 or above 65535, an empty port or
    // host, spaces, a path, a leading dash, and bracketed addresses. On rejection, h and port are
    // not checked.
    for (auto &c : cases) {
        setenv("VEXIDOR_SERVERLIST", c.value, 1);
        std::string h;
        int port = 0;
        EXPECT_EQ(slendpoint(h, port), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(h, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
    setenv("VEXIDOR_SERVERLIST", "bad value", 1);
    TSlResult r = slrequest(SL_LIST, SLGAME, "");
    // An endpoint that fails the check gives its own result code, distinct from unreachable, with
    // a non-empty message.
    EXPECT_EQ(r.result, SLR_BADADDRESS);
    EXPECT_FALSE(slmessage(r).empty());
}

TEST_F(ServerList, QueuedRequestsRunOneAtATimeOffTheCaller)
{
    Peer p;
    // A 300 ms silence stays inside the 600 ms answer limit. The request succeeds, but it is still
    // pending when the second ask arrives.
    p.silentms = 300;
    p.answer = Ok("Zuvez_Arode_312\nAnna\n127.0.0.2\n");
    p.Start();
    setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(p.port)).c_str(), 1);
    // sllist only queues the request and returns at once; the answer is collected later with
    // sltake.
    ASSERT_TRUE(sllist(SLGAME));
    EXPECT_TRUE(sllist(SLGAME)) << "a second ask joins the waiting one";
    TSlResult r;
    int taken = 0;
    // The loop allows at most 500 polls of 10 ms, about 5 s, before giving up.
    for (int i = 0; i < 500 && !taken; i++) { // bounded: the caller's frames go on meanwhile
        taken = sltake(r);
        if (!taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(taken);
    EXPECT_EQ(r.opt, SL_LIST);
    EXPECT_EQ(r.result, SLR_OK);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].server, "Anna");
    // Waiting for the queue to go idle means a second answer, had the joined ask made one, would
    // already be waiting for the check below.
    EXPECT_TRUE(slwait(5000));
    EXPECT_FALSE(sltake(r)) << "the joined ask gave no second answer";
}

} // namespace

// vexidor-listd as a client meets it: raw requests over loopback (from
// chosen 127.x addresses) to a server running in this process on a clock the
// test sets, request -> status and body, plus restart and the command line.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "address.h"
#include "request.h"
#include "server.h"
#include "store.h"

namespace {

// Time the server reads through listdnow while a test runs; tests move it forward by hand to age
// entries, and SetUp puts it back to 1000000 so every test starts from the same moment.
long long fakenow = 1000000;
// Installed as listdnow in SetUp, so expiry depends only on the seconds a test adds to fakenow and
// never on wall time.
long long fakeclock() { return fakenow; }

// A status of 0 means no usable status line came back: the connect failed, the service dropped the
// connection unanswered, or the reply did not begin with "HTTP/1.". raw keeps the headers for
// checks such as charset and Content-Range.
struct Reply {
    int status = 0;
    std::string body;
    std::string raw;
};

// A client socket bound to `from`, connected to 127.0.0.1:port; -1 on failure.
int Connect(int port, const char *from)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, from, &a.sin_addr);
    if (bind(fd, (sockaddr *)&a, sizeof a) == 0) {
        // The same sockaddr is reused for the destination, and the port is set only after bind, so
        // the bind above used port 0.
        a.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (connect(fd, (sockaddr *)&a, sizeof a) == 0)
            return fd;
    }
    // Both failures, bind or connect, end here, so the caller only ever sees a connected fd or -1.
    close(fd);
    return -1;
}

// Reads until the server closes or `until` shows up, at most 3 s and 64 KiB.
std::string ReadSome(int fd, const std::string &until = "")
{
    std::string raw;
    char buf[4096];
    // 300 polls of 10 ms bound the wait to about 3 s when nothing arrives; the size check runs
    // before each read, so the result can pass 65536 by up to 4095 bytes (65535 plus a full
    // 4096-byte read gives 69631).
    for (int i = 0; i < 300 && raw.size() < 65536; i++) {
        // Checked before polling, so a marker that has already arrived ends the read at once; with
        // an empty `until` only a close, an error, the time or the size ends it.
        if (!until.empty() && raw.find(until) != std::string::npos)
            break;
        pollfd p{fd, POLLIN, 0};
        // A timeout or a poll error counts as one idle round rather than an end.
        if (poll(&p, 1, 10) <= 0)
            continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        // 0 is the peer's orderly close and a negative value an error; either way the bytes read
        // so far are the answer.
        if (n <= 0)
            break;
        raw.append(buf, n);
    }
    return raw;
}

// Sends bytes from `from` and reads the whole answer.
Reply Raw(int port, const std::string &bytes, const char *from = "127.0.0.1")
{
    Reply r;
    int fd = Connect(port, from);
    if (fd < 0)
        return r;
    // MSG_NOSIGNAL turns a write to a connection the service already closed into an error instead
    // of SIGPIPE, which would kill the test process; a failed send just shows up as a short or
    // empty reply.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    r.raw = ReadSome(fd);
    close(fd);
    // The code sits at offset 9 of "HTTP/1.x NNN": for "HTTP/1.0 200 OK", atoi reads "200 OK" and
    // gives 200. The length check makes sure the three digits are there.
    if (r.raw.rfind("HTTP/1.", 0) == 0 && r.raw.size() > 12)
        r.status = atoi(r.raw.c_str() + 9);
    // The body is everything after the first blank line, so a reply without one keeps an empty
    // body.
    size_t body = r.raw.find("\r\n\r\n");
    if (body != std::string::npos)
        r.body = r.raw.substr(body + 4);
    return r;
}

// Sends an HTTP/1.0 request without keep-alive, so the answer ends with the connection's close,
// which is what ReadSome without a marker waits for.
Reply Get(int port, const std::string &query, const char *from = "127.0.0.1")
{
    return Raw(port, "GET /voda/voda.php?" + query + " HTTP/1.0\r\nHOST: listd\r\n\r\n", from);
}

// Each test gets its own store file and a server on a port the kernel picks; st and srv belong to
// the fixture, and TearDown releases them through Stop.
struct ListdTest : ::testing::Test {
    std::string db;
    TListdStore *st = nullptr;
    TListdServer *srv = nullptr;
    int port = 0;

    // Port 0 asks for any free port, and listdport reads back the one in use; tests call Start
    // again with other expiry or limits after a Stop.
    void Start(int expiry = LISTD_EXPIRY, TListdLimits limits = TListdLimits())
    {
        std::string err;
        st = listdopen(db, expiry, err);
        ASSERT_TRUE(st) << err;
        srv = listdstart(st, "127.0.0.1", 0, limits, err);
        ASSERT_TRUE(srv) << err;
        port = listdport(srv);
        ASSERT_GT(port, 0);
    }
    // The server is stopped before the store it was started with is closed; the pointers are reset
    // so a later Start sets them again before TearDown calls Stop.
    void Stop()
    {
        listdstop(srv);
        srv = nullptr;
        listdclose(st);
        st = nullptr;
    }
    void SetUp() override
    {
        fakenow = 1000000;
        listdnow = fakeclock;
        // The file name carries the process id and the test's name, so concurrent runs and
        // separate tests never share a store.
        db = (std::filesystem::temp_directory_path() /
              ("listd_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                 .string();
        // The store file and its -wal and -shm companions are removed first, so nothing left by an
        // earlier run that ended early can show up in a list.
        for (const char *ext : {"", "-wal", "-shm"})
            std::filesystem::remove(db + ext);
        Start();
    }
    void TearDown() override
    {
        Stop();
        for (const char *ext : {"", "-wal", "-shm"})
            std::filesystem::remove(db + ext);
    }
};

// Each listed entry is three lines (game, server, address) in the order the entries were made. An
// entry is keyed by game and address: a repeated add from one address replaces the server name,
// and the same game from another address is a separate entry.
TEST_F(ListdTest, EachOperationAnswersAsAGameExpects)
{
    struct Case {
        const char *query, *from;
        int status;
        const char *body;
    } cases[] = {
        {"opt=list", "127.0.0.1", 200, ""},
        {"opt=add&game=Zuvez_Arode_312&server=Player_One", "127.0.0.2", 200, "OK\n"},
        {"opt=add&game=Other&server=X+Y", "127.0.0.3", 200, "OK\n"},
        {"opt=list", "127.0.0.1", 200, "Zuvez_Arode_312\nPlayer_One\n127.0.0.2\nOther\nX+Y\n127.0.0.3\n"},
        {"opt=list&game=Other", "127.0.0.1", 200, "Other\nX+Y\n127.0.0.3\n"},
        // a second add from the same address replaces the server name
        {"opt=add&game=Zuvez_Arode_312&server=Renamed", "127.0.0.2", 200, "OK\n"},
        {"opt=ref&game=Zuvez_Arode_312&server=Renamed", "127.0.0.2", 200, "OK\n"},
        // the same game from another machine is another entry
        {"opt=ref&game=Zuvez_Arode_312&server=Late", "127.0.0.4", 200, "OK\n"},
        {"opt=rem&game=Zuvez_Arode_312", "127.0.0.2", 200, "OK\n"},
        // removing what is not there, or another machine's entry, changes nothing
        {"opt=rem&game=Other", "127.0.0.2", 200, "OK\n"},
        {"opt=list", "127.0.0.1", 200, "Other\nX+Y\n127.0.0.3\nZuvez_Arode_312\nLate\n127.0.0.4\n"},
    };
    // The cases run in order and each depends on the state the ones before it left.
    for (auto &c : cases) {
        Reply r = Get(port, c.query, c.from);
        EXPECT_EQ(r.status, c.status) << c.query;
        EXPECT_EQ(r.body, c.body) << c.query;
    }
}

// Each request must get a 4xx answer and exactly the expected code: 400 for bad, missing, repeated
// or stray parameters, 404 for another path, 405 for POST, 414 for a target that is too long and
// 431 for a header that is too long.
TEST_F(ListdTest, BadRequestsAreRefusedAndStoreNothing)
{
    // LISTD_REQUESTMAX bytes alone, so a target or a header line that contains it is over the
    // limit.
    std::string big(LISTD_REQUESTMAX, 'a');
    struct Case {
        std::string request;
        int status;
    } cases[] = {
        {"GET /voda/voda.php?opt=drop&game=G&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?game=G&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=a%20b HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=<b>bold</b> HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=it's HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=\"q\" HTTP/1.0\r\n\r\n", 400},
        // names above ASCII only as UTF-8 of printable Latin-1, raw or escaped
        {"GET /voda/voda.php?opt=add&game=G&server=J\xf6rg HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=J%F6rg HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=%41 HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=%C3 HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=\xe2\x82\xac HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=%C2%85 HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=" + std::string(65, 'g') + "&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&opt=add&game=G&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=S&junk HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/other.php?opt=add&game=G&server=S HTTP/1.0\r\n\r\n", 404},
        {"POST /voda/voda.php?opt=add&game=G&server=S HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 405},
        {"GET /voda/voda.php?opt=add&game=G&server=S&pad=" + big + " HTTP/1.0\r\n\r\n", 414},
        {"GET /voda/voda.php?opt=add&game=G&server=S HTTP/1.0\r\nX-Pad: " + big + "\r\n\r\n", 431},
        {"<b>GET /voda/voda.php?opt=add&game=G&server=S HTTP/1.0\r\n\r\n", 400},
    };
    // The first 80 bytes of a request are enough to name a case in a failure message without
    // printing the long padded ones whole.
    for (auto &c : cases) {
        Reply r = Raw(port, c.request);
        EXPECT_GE(r.status, 400) << c.request.substr(0, 80);
        EXPECT_LT(r.status, 500) << c.request.substr(0, 80);
        EXPECT_EQ(r.status, c.status) << c.request.substr(0, 80);
    }
    // The empty list shows that none of the refused requests stored anything.
    EXPECT_EQ(Get(port, "opt=list").body, "");
}

TEST_F(ListdTest, TheAddressIsTheConnectionsNeverTheQuerys)
{
    EXPECT_EQ(Get(port, "opt=add&game=G&server=S&ip=10.9.8.7&address=10.9.8.7", "127.0.0.5").status, 200);
    EXPECT_EQ(Get(port, "opt=list").body, "G\nS\n127.0.0.5\n");
}

TEST_F(ListdTest, HttpOneOneKeepAliveAnswersEachRequest)
{
    // Both requests travel on one connection. The first read waits for "OK\n" because the
    // connection stays open, and without the marker ReadSome would wait its full 3 s. The second
    // request asks for Connection: close, so its read ends with the close.
    int fd = Connect(port, "127.0.0.1");
    ASSERT_GE(fd, 0);
    std::string first = "GET /voda/voda.php?opt=add&game=G&server=S HTTP/1.1\r\nHost: x\r\n\r\n";
    std::string second = "GET /voda/voda.php?opt=list HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(fd, first.data(), first.size(), MSG_NOSIGNAL);
    EXPECT_NE(ReadSome(fd, "OK\n").find("OK\n"), std::string::npos);
    send(fd, second.data(), second.size(), MSG_NOSIGNAL);
    EXPECT_NE(ReadSome(fd).find("G\nS\n127.0.0.1\n"), std::string::npos);
    close(fd);
}

struct Step {
    std::string query;
    const char *from;
    int status;
};
// Requests in order, each with the status it must get.
void Steps(int port, std::initializer_list<Step> steps)
{
    for (auto &st : steps)
        EXPECT_EQ(Get(port, st.query, st.from).status, st.status) << st.query << " from " << st.from;
}

// Adds game "F<i>" from address(i) for first <= i < last straight through
// the store (thousands of connections would take long); each must pass.
void StoreAdds(TListdStore *st, int first, int last, std::string (*address)(int))
{
    TListdQuery q;
    q.opt = LISTD_ADD;
    q.server = "S";
    for (int i = first; i < last; i++) {
        q.game = "F" + std::to_string(i);
        ASSERT_EQ(listdrun(st, q, address(i), fakenow).status, 200) << i << " " << address(i);
    }
}

TEST_F(ListdTest, CapsPerAddressAndInAll)
{
    for (int i = 1; i <= LISTD_PERADDRESS; i++)
        EXPECT_EQ(Get(port, "opt=add&server=S&game=G" + std::to_string(i), "127.0.0.7").status, 200);
    Steps(port, {
                    {"opt=add&server=S&game=G9", "127.0.0.7", 429},
                    {"opt=ref&server=S&game=G9", "127.0.0.7", 429},
                    // refreshing one it has is still fine; another machine is not held back
                    {"opt=ref&server=T&game=G1", "127.0.0.7", 200},
                    {"opt=add&server=S&game=G9", "127.0.0.8", 200},
                    // after removing one, there is room again
                    {"opt=rem&game=G2", "127.0.0.7", 200},
                    {"opt=add&server=S&game=G9", "127.0.0.7", 200},
                });

    // fill to the total, then one more over HTTP from a network of its own
    StoreAdds(st, 5, LISTD_TOTAL, [](int i) {
        int address = i / 4, net = address / 16; // 4 games per address, 16 addresses per /24
        return "10." + std::to_string(net / 256) + "." + std::to_string(net % 256) + "." + std::to_string(address % 16 + 1);
    });
    EXPECT_EQ(Get(port, "opt=add&server=S&game=Last", "127.0.9.9").status, 429);
    // Filtering by the refused game finds nothing, so the refused add stored nothing.
    EXPECT_EQ(Get(port, "opt=list&game=Last").body, "");
}

TEST_F(ListdTest, NamesInLatin1AreStoredAndListedAsUtf8)
{
    // raw UTF-8 and its escaped form are the same name, so the same entry
    EXPECT_EQ(Get(port, "opt=add&game=Zuvez_Arode_312&server=J\xc3\xb6rg", "127.0.0.2").body, "OK\n");
    EXPECT_EQ(Get(port, "opt=ref&game=Zuvez_Arode_312&server=J%C3%B6rg", "127.0.0.2").body, "OK\n");
    // a<b>c is accepted, although "<b>bold</b>" is refused above, and the list returns it byte for
    // byte.
    EXPECT_EQ(Get(port, "opt=add&game=%C2%ABx%C2%BB&server=a<b>c", "127.0.0.3").body, "OK\n");
    Reply r = Get(port, "opt=list");
    EXPECT_EQ(r.body, "Zuvez_Arode_312\nJ\xc3\xb6rg\n127.0.0.2\n\xc2\xabx\xc2\xbb\na<b>c\n127.0.0.3\n");
    EXPECT_NE(r.raw.find("charset=utf-8"), std::string::npos);
    // A filter given in escaped form matches the name stored as raw UTF-8.
    EXPECT_EQ(Get(port, "opt=list&game=%C2%ABx%C2%BB").body, "\xc2\xabx\xc2\xbb\na<b>c\n127.0.0.3\n");
}

TEST_F(ListdTest, OneNetworkCannotFillTheList)
{
    // 16 addresses of one /24 take its 64 places; the next address of that
    // network is refused, another network is not, a known game still refreshes
    for (int a = 1; a <= 16; a++)
        for (int g = 0; g < LISTD_PERADDRESS; g++)
            ASSERT_EQ(Get(port, "opt=add&server=S&game=G" + std::to_string(g), ("127.0.3." + std::to_string(a)).c_str())
                          .status,
                      200)
                << a << " " << g;
    // All 16 addresses of 127.0.3.x hold their full share, so a 17th address of that /24 is
    // refused.
    EXPECT_EQ(Get(port, "opt=add&server=S&game=G0", "127.0.3.17").status, 429);
    // Start reopens the same db path, and fakenow has not moved, so the stored entries count again
    // at once.
    Stop(); // what was listed before a restart still counts
    Start();
    // A refresh of a game the address already has passes, even under another server name; so does
    // an add from the next /24. Removing one entry from .16 makes room for .17.
    Steps(port, {
                    {"opt=add&server=S&game=G0", "127.0.3.17", 429},
                    {"opt=ref&server=T&game=G0", "127.0.3.1", 200},
                    {"opt=add&server=S&game=G0", "127.0.4.1", 200},
                    {"opt=rem&game=G0", "127.0.3.16", 200},
                    {"opt=add&server=S&game=G0", "127.0.3.17", 200},
                });

    // IPv6: one /48 holds 64 whatever its addresses
    StoreAdds(st, 0, LISTD_PERNETWORK, [](int i) {
        char from[64];
        // i + 1 makes each address distinct, and the fourth group changes every LISTD_PERADDRESS
        // entries, so the addresses spread over several /64s while all share the /48 2001:db8:1.
        snprintf(from, sizeof from, "2001:db8:1:%x::%x", i / LISTD_PERADDRESS, i + 1);
        return std::string(from);
    });
    TListdQuery q;
    q.opt = LISTD_ADD;
    q.server = "S";
    q.game = "V";
    // Another /64, but the same full /48, so it is refused.
    EXPECT_EQ(listdrun(st, q, "2001:db8:1:ffff:1:2:3:4", fakenow).status, 429);
    // 2001:db8:2 is a different /48 and has room.
    EXPECT_EQ(listdrun(st, q, "2001:db8:2::1", fakenow).status, 200);

    // IPv4 is reduced to its /24 and IPv6 to its /48 in short form, with leading zeros dropped and
    // zero groups compressed. Text that does not parse as an address comes back unchanged.
    struct Net {
        const char *address, *network;
    } nets[] = {
        {"192.0.2.77", "192.0.2.0/24"},
        {"10.1.2.3", "10.1.2.0/24"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1::/48"},
        {"2001:0db8:0001::", "2001:db8:1::/48"},
        {"::1", "::/48"},
        {"not an address", "not an address"},
    };
    for (auto &n : nets)
        EXPECT_EQ(listdnetwork(n.address), n.network) << n.address;
}

TEST_F(ListdTest, RangesAreIgnored)
{
    // Eight entries make the list longer than 100 bytes, so a range of one byte or of the last 5
    // bytes would visibly cut it; the adds are not checked one by one because the size assert
    // covers them.
    for (int i = 0; i < 8; i++)
        Get(port, "opt=add&game=Zuvez_Arode_312&server=Host" + std::to_string(i), ("127.0.5." + std::to_string(i + 1)).c_str());
    std::string list = Get(port, "opt=list").body;
    ASSERT_GT(list.size(), 100u);
    // "bytes=0-" followed by 300 more ",0-" parts asks for 301 overlapping ranges.
    std::string many = "bytes=0-";
    for (int i = 0; i < 300; i++)
        many += ",0-";
    for (std::string range : {std::string("bytes=0-0"), std::string("bytes=-5"), many}) {
        Reply r = Raw(port, "GET /voda/voda.php?opt=list HTTP/1.1\r\nHost: x\r\nRange: " + range +
                                "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(r.status, 200) << range.substr(0, 20);
        EXPECT_EQ(r.body, list) << range.substr(0, 20);
        // No Content-Range header and the full body show that every kind of range was ignored.
        EXPECT_EQ(r.raw.find("Content-Range"), std::string::npos);
    }
}

// Header lines on a connection that never ends its request: what the
// service answers and whether it closed.
std::string Unended(int port, size_t bytes, const char *from = "127.0.0.1")
{
    int fd = Connect(port, from);
    if (fd < 0)
        return "";
    std::string req = "GET /voda/voda.php?opt=list HTTP/1.1\r\nHost: x\r\n";
    // Whole 1000-byte X-Pad lines are added until the size is reached, so the request ends up to
    // about 1009 bytes past `bytes`, and its closing blank line is never sent.
    while (req.size() < bytes)
        req += "X-Pad: " + std::string(1000, 'p') + "\r\n";
    send(fd, req.data(), req.size(), MSG_NOSIGNAL);
    // An empty result means nothing came back during ReadSome's roughly 3 s wait.
    std::string raw = ReadSome(fd);
    close(fd);
    return raw;
}

TEST_F(ListdTest, AConnectionHoldsAtMost16KBOfRequest)
{
    // under the limit the service waits for the rest (and answers nothing);
    // past it, it answers 431 without waiting for the end
    EXPECT_EQ(Unended(port, LISTD_MEMORY / 2), "");
    // One and a half times the limit has to be answered with 431 before the request is finished.
    std::string raw = Unended(port, LISTD_MEMORY + LISTD_MEMORY / 2);
    EXPECT_EQ(raw.substr(0, 12), "HTTP/1.1 431") << raw.substr(0, 80);
    // a target past the limit is refused too, and the service goes on
    Reply r = Raw(port, "GET /voda/voda.php?opt=list&pad=" + std::string(LISTD_MEMORY * 2, 'a') + " HTTP/1.0\r\n\r\n");
    EXPECT_GE(r.status, 400);
    EXPECT_LT(r.status, 500);
    // The service still answers normal requests after those refusals.
    EXPECT_EQ(Get(port, "opt=list").status, 200);
}

TEST_F(ListdTest, SilentConnectionsAreClosed)
{
    Stop();
    TListdLimits quick;
    // The loop below treats this value as seconds.
    quick.timeout = 1;
    Start(LISTD_EXPIRY, quick);
    int fd = Connect(port, "127.0.0.1");
    ASSERT_GE(fd, 0);
    // Only nine bytes of a request are sent, and nothing more follows.
    send(fd, "GET /voda", 9, MSG_NOSIGNAL);
    int closed = 0;
    char c;
    for (int i = 0; i < 500 && !closed; i++) { // up to 5 s for a 1 s limit
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) == 1)
            closed = recv(fd, &c, 1, 0) <= 0;
    }
    close(fd);
    EXPECT_TRUE(closed);
}

// A connection from `from` that has begun a request and stays open.
int Hold(int port, const char *from)
{
    int fd = Connect(port, from);
    if (fd >= 0)
        send(fd, "GET /", 5, MSG_NOSIGNAL);
    return fd;
}

TEST_F(ListdTest, ConnectionsPerAddressAndPerNetworkAreCapped)
{
    Stop();
    TListdLimits few;
    few.perip = 3;
    few.pernet = 5;
    Start(LISTD_EXPIRY, few);
    std::vector<int> held;
    for (const char *from : {"127.0.6.1", "127.0.6.1", "127.0.6.1", "127.0.6.2"})
        held.push_back(Hold(port, from));
    // a fourth from one address is dropped unanswered, others are served
    EXPECT_EQ(Get(port, "opt=list", "127.0.6.1").status, 0);
    EXPECT_EQ(Get(port, "opt=list", "127.0.6.2").status, 200);
    // This fifth held connection fills 127.0.6.x, so any new address on that network is dropped.
    held.push_back(Hold(port, "127.0.6.2"));
    // the network holds five: a third address of it is dropped too, another network is not
    EXPECT_EQ(Get(port, "opt=list", "127.0.6.3").status, 0);
    EXPECT_EQ(Get(port, "opt=list", "127.0.7.1").status, 200);
    for (int fd : held)
        EXPECT_GE(fd, 0);
    close(held[0]);
    int status = 0;
    // The service learns of the close on its own schedule, so the request is retried for up to
    // about 2 s.
    for (int i = 0; i < 100 && status != 200; i++) { // the close reaches the service soon
        status = Get(port, "opt=list", "127.0.6.3").status;
        if (status != 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Get(port, "opt=list", "127.0.6.1").status, 200);
    for (size_t i = 1; i < held.size(); i++)
        close(held[i]);
}

TEST_F(ListdTest, SlowConnectionsFromManyAddressesLeaveOthersServed)
{
    // each holds a request it never finishes, as the slow-header attack does;
    // the bench (bench/listd_attack.sh slow) measures 1,000 and the wait
    std::vector<int> slow;
    for (int i = 0; i < 200; i++) {
        // i / 200 is always 0 here, so i = 37, for example, connects from 127.1.0.38.
        int fd = Connect(port, ("127.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1)).c_str());
        ASSERT_GE(fd, 0);
        std::string part = "GET /voda/voda.php?opt=list HTTP/1.1\r\nX-Slow: 1\r\n";
        send(fd, part.data(), part.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    for (int i = 0; i < 10; i++) {
        // The same game from the same address each round replaces the entry, so the list always
        // holds just one.
        EXPECT_EQ(Get(port, "opt=add&game=G&server=S", "127.0.0.8").status, 200) << i;
        EXPECT_EQ(Get(port, "opt=list").body, "G\nS\n127.0.0.8\n") << i;
    }
    for (int fd : slow)
        close(fd);
}

TEST_F(ListdTest, EntriesExpireUnlessRefreshed)
{
    Stop();
    // Entries now expire 10 s after their last add or refresh.
    Start(10);
    Get(port, "opt=add&game=A&server=S", "127.0.0.2");
    Get(port, "opt=add&game=B&server=S", "127.0.0.3");
    fakenow += 8;
    Get(port, "opt=ref&game=A&server=S", "127.0.0.2");
    fakenow += 8; // B is 16 s old, A 8 s
    EXPECT_EQ(Get(port, "opt=list").body, "A\nS\n127.0.0.2\n");
    fakenow += 3;
    // A was refreshed at +8 and is now 11 s old at +19, past the 10 s, so the list is empty.
    EXPECT_EQ(Get(port, "opt=list").body, "");
    // an expired machine's slots are free again
    for (int i = 0; i < LISTD_PERADDRESS; i++)
        EXPECT_EQ(Get(port, "opt=add&server=S&game=N" + std::to_string(i), "127.0.0.2").status, 200);
}

TEST_F(ListdTest, ARestartKeepsTheEntries)
{
    Get(port, "opt=add&game=A&server=S", "127.0.0.2");
    Get(port, "opt=add&game=B&server=T", "127.0.0.3");
    Stop();
    Start();
    // The entries come back in the order they were made, with their addresses.
    EXPECT_EQ(Get(port, "opt=list").body, "A\nS\n127.0.0.2\nB\nT\n127.0.0.3\n");
}

TEST(ListdParse, FieldsAndQueries)
{
    std::string o = "\xc3\xb6"; // U+00F6 in UTF-8
    // A field may hold up to 64 characters, and the check counts characters, not bytes: '+' and a
    // '<' that is closed by '>' pass, as do UTF-8 forms of printable Latin-1 letters.
    for (std::string good : {std::string("a+b"), std::string("a<b>"), std::string(">"), std::string(64, 'x'),
                             "J" + o + "rg", std::string("\xc2\xa0\xc2\xbf\xc3\x80\xc3\xbf")}) {
        EXPECT_TRUE(listdfield(good)) << good;
    }
    std::string o64, o65;
    // o64 ends up with 64 copies of ö (128 bytes) and o65 with one, so o64 + o65 is 65 characters.
    for (int i = 0; i < 65; i++)
        (i < 64 ? o64 : o65) += o;
    EXPECT_TRUE(listdfield(o64)) << "64 characters, 128 bytes";
    EXPECT_FALSE(listdfield(o64 + o65));
    EXPECT_FALSE(listdfield(std::string(65, 'x')));
    EXPECT_FALSE(listdfield(""));
    // Refused: spaces, quotes, '&', '%', tabs, DEL, a bare Latin-1 byte, a cut-off UTF-8 sequence,
    // C1 controls (\xc2\x85, \xc2\x9f), characters above Latin-1, a stray continuation byte and an
    // overlong encoding.
    for (const char *bad : {"a b", "<b", "<", "a&b", "a%b", "a'b", "a\"b", "a\tb", "a\x7f", "\xf6", "J\xc3", "\xc2\x85",
                            "\xc2\x9f", "\xe2\x82\xac", "\xc3\xb6\xb6", "\xc0\x80"})
        EXPECT_FALSE(listdfield(bad)) << bad;
    // Escapes decode case-insensitively and '+' stays as it is. A malformed escape is refused, and
    // so is a decoded result that is not a valid field, such as a lone '<', a space or a bare
    // \xF6.
    struct Value {
        const char *raw, *value; // nullptr: refused
    } values[] = {
        {"J%C3%B6rg", "J\xc3\xb6rg"}, {"J%c3%b6rg", "J\xc3\xb6rg"}, {"J\xc3\xb6rg", "J\xc3\xb6rg"},
        {"%C2%AB", "\xc2\xab"},       {"%F6", nullptr},               {"%3C", nullptr},
        {"%20", nullptr},              {"%C3%", nullptr},              {"%C3%G6", nullptr},
        {"%%C3", nullptr},             {"%C3%B", nullptr},             {"a+b", "a+b"},
    };
    for (auto &v : values) {
        std::string out;
        EXPECT_EQ(listdvalue(v.raw, out), v.value != nullptr) << v.raw;
        if (v.value) {
            EXPECT_EQ(out, v.value) << v.raw;
        }
    }
    TListdQuery q;
    // 0 means the query parsed; any other result is the HTTP status to answer with.
    EXPECT_EQ(listdparse("/voda/voda.php?opt=rem&game=G", q), 0);
    EXPECT_EQ(q.opt, LISTD_REM);
    EXPECT_EQ(q.game, "G");
    EXPECT_EQ(listdparse("/voda/voda.php", q), 400);
    EXPECT_EQ(listdparse("/voda/voda.phpx?opt=list", q), 404);
    // A trailing '&' is an empty parameter and is refused like "&junk".
    EXPECT_EQ(listdparse("/voda/voda.php?opt=list&", q), 400);
    // An IPv4-mapped IPv6 address is reduced to plain IPv4, so it is listed, and presumably
    // capped, like the IPv4 address.
    EXPECT_EQ(listdaddress("::ffff:192.0.2.4"), "192.0.2.4");
}

int RunBinary(const std::string &args)
{
    // Output is thrown away; only the exit code matters.
    std::string cmd = std::string(LISTD_BINARY) + " " + args + " >/dev/null 2>&1";
    int rc = system(cmd.c_str());
    // system returns a wait status, so the exit code is taken from it, and a run ended by a signal
    // gives -1.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ListdCommandLine, BadOptionsExitTwo)
{
    for (const char *args : {"--port 0", "--port 65536", "--port x", "--port", "--expiry -5", "--expiry 0",
                             "--colour red", "--db", "--port 80x"})
        EXPECT_EQ(RunBinary(args), 2) << args;
    EXPECT_EQ(RunBinary("--help"), 0);
}

TEST(ListdCommandLine, WhatCannotBeOpenedExitsOne)
{
    // a port already taken, a store that cannot be created
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(fd, (sockaddr *)&a, sizeof a), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    // getsockname reads back the port the kernel picked, which this socket keeps busy while the
    // binary runs.
    getsockname(fd, (sockaddr *)&a, &len);
    std::string db = (std::filesystem::temp_directory_path() / ("listd_cl_" + std::to_string(getpid()) + ".db")).string();
    // The port is already taken by this test, so opening it must fail with exit 1.
    EXPECT_EQ(RunBinary("--bind 127.0.0.1 --port " + std::to_string(ntohs(a.sin_port)) + " --db " + db), 1);
    EXPECT_EQ(RunBinary("--bind 127.0.0.1 --port 1 --db /nonexistent/folder/listd.db"), 1);
    // The .invalid top-level name never resolves, so the bind address cannot be opened.
    EXPECT_EQ(RunBinary("--bind no.such.address.invalid --port 8080 --db " + db), 1);
    close(fd);
    // The binary may have created the store before failing, so the file and its companions are
    // removed.
    for (const char *ext : {"", "-wal", "-shm"})
        std::filesystem::remove(db + ext);
}

} // namespace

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
#include <httplib.h>
#include <string>
#include <thread>

#include "request.h"
#include "server.h"
#include "store.h"

namespace {

long long fakenow = 1000000;
long long fakeclock() { return fakenow; }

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
        a.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (connect(fd, (sockaddr *)&a, sizeof a) == 0)
            return fd;
    }
    close(fd);
    return -1;
}

// Reads until the server closes or `until` shows up, at most 3 s and 64 KiB.
std::string ReadSome(int fd, const std::string &until = "")
{
    std::string raw;
    char buf[4096];
    for (int i = 0; i < 300 && raw.size() < 65536; i++) {
        if (!until.empty() && raw.find(until) != std::string::npos)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0)
            continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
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
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    r.raw = ReadSome(fd);
    close(fd);
    if (r.raw.rfind("HTTP/1.", 0) == 0 && r.raw.size() > 12)
        r.status = atoi(r.raw.c_str() + 9);
    size_t body = r.raw.find("\r\n\r\n");
    if (body != std::string::npos)
        r.body = r.raw.substr(body + 4);
    return r;
}

Reply Get(int port, const std::string &query, const char *from = "127.0.0.1")
{
    return Raw(port, "GET /voda/voda.php?" + query + " HTTP/1.0\r\nHOST: listd\r\n\r\n", from);
}

struct ListdTest : ::testing::Test {
    std::string db;
    TListdStore *st = nullptr;
    httplib::Server *srv = nullptr;
    std::thread serve;
    int port = 0;

    void Start(int expiry = LISTD_EXPIRY)
    {
        std::string err;
        st = listdopen(db, expiry, err);
        ASSERT_TRUE(st) << err;
        srv = new httplib::Server;
        listdsetup(*srv, st);
        port = srv->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serve = std::thread([this] { srv->listen_after_bind(); });
        for (int i = 0; i < 500 && !srv->is_running(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Stop()
    {
        if (srv) {
            srv->stop();
            serve.join();
            delete srv;
            srv = nullptr;
        }
        listdclose(st);
        st = nullptr;
    }
    void SetUp() override
    {
        fakenow = 1000000;
        listdnow = fakeclock;
        db = (std::filesystem::temp_directory_path() /
              ("listd_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                 .string();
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
    for (auto &c : cases) {
        Reply r = Get(port, c.query, c.from);
        EXPECT_EQ(r.status, c.status) << c.query;
        EXPECT_EQ(r.body, c.body) << c.query;
    }
}

TEST_F(ListdTest, BadRequestsAreRefusedAndStoreNothing)
{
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
        {"GET /voda/voda.php?opt=add&game=G&server=\xc3\xa9 HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=" + std::string(65, 'g') + "&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&opt=add&game=G&server=S HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/voda.php?opt=add&game=G&server=S&junk HTTP/1.0\r\n\r\n", 400},
        {"GET /voda/other.php?opt=add&game=G&server=S HTTP/1.0\r\n\r\n", 404},
        {"POST /voda/voda.php?opt=add&game=G&server=S HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 405},
        {"GET /voda/voda.php?opt=add&game=G&server=S&pad=" + big + " HTTP/1.0\r\n\r\n", 414},
        {"GET /voda/voda.php?opt=add&game=G&server=S HTTP/1.0\r\nX-Pad: " + big + "\r\n\r\n", 431},
        {"<b>GET /voda/voda.php?opt=add&game=G&server=S HTTP/1.0\r\n\r\n", 400},
    };
    for (auto &c : cases) {
        Reply r = Raw(port, c.request);
        EXPECT_GE(r.status, 400) << c.request.substr(0, 80);
        EXPECT_LT(r.status, 500) << c.request.substr(0, 80);
        EXPECT_EQ(r.status, c.status) << c.request.substr(0, 80);
    }
    EXPECT_EQ(Get(port, "opt=list").body, "");
}

TEST_F(ListdTest, TheAddressIsTheConnectionsNeverTheQuerys)
{
    EXPECT_EQ(Get(port, "opt=add&game=G&server=S&ip=10.9.8.7&address=10.9.8.7", "127.0.0.5").status, 200);
    EXPECT_EQ(Get(port, "opt=list").body, "G\nS\n127.0.0.5\n");
}

TEST_F(ListdTest, HttpOneOneKeepAliveAnswersEachRequest)
{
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

TEST_F(ListdTest, CapsPerAddressAndInAll)
{
    for (int i = 1; i <= LISTD_PERADDRESS; i++)
        EXPECT_EQ(Get(port, "opt=add&server=S&game=G" + std::to_string(i), "127.0.0.7").status, 200);
    EXPECT_EQ(Get(port, "opt=add&server=S&game=G9", "127.0.0.7").status, 429);
    EXPECT_EQ(Get(port, "opt=ref&server=S&game=G9", "127.0.0.7").status, 429);
    // refreshing one it has is still fine; another machine is not held back
    EXPECT_EQ(Get(port, "opt=ref&server=T&game=G1", "127.0.0.7").status, 200);
    EXPECT_EQ(Get(port, "opt=add&server=S&game=G9", "127.0.0.8").status, 200);
    // after removing one, there is room again
    EXPECT_EQ(Get(port, "opt=rem&game=G2", "127.0.0.7").status, 200);
    EXPECT_EQ(Get(port, "opt=add&server=S&game=G9", "127.0.0.7").status, 200);

    // fill to the total straight through the store (10 000 connections
    // would take long), then one more over HTTP
    TListdQuery q;
    q.opt = LISTD_ADD;
    q.server = "S";
    for (int i = 5; i < LISTD_TOTAL; i++) {
        q.game = "F" + std::to_string(i);
        ASSERT_EQ(listdrun(st, q, "10.0." + std::to_string(i / 4 / 256) + "." + std::to_string(i / 4 % 256), fakenow)
                      .status,
                  200)
            << i;
    }
    EXPECT_EQ(Get(port, "opt=add&server=S&game=Last", "127.0.0.9").status, 429);
    EXPECT_EQ(Get(port, "opt=list&game=Last").body, "");
}

TEST_F(ListdTest, EntriesExpireUnlessRefreshed)
{
    Stop();
    Start(10);
    Get(port, "opt=add&game=A&server=S", "127.0.0.2");
    Get(port, "opt=add&game=B&server=S", "127.0.0.3");
    fakenow += 8;
    Get(port, "opt=ref&game=A&server=S", "127.0.0.2");
    fakenow += 8; // B is 16 s old, A 8 s
    EXPECT_EQ(Get(port, "opt=list").body, "A\nS\n127.0.0.2\n");
    fakenow += 3;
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
    EXPECT_EQ(Get(port, "opt=list").body, "A\nS\n127.0.0.2\nB\nT\n127.0.0.3\n");
}

TEST(ListdParse, FieldsAndQueries)
{
    EXPECT_TRUE(listdfield("a+b"));
    EXPECT_TRUE(listdfield(std::string(64, 'x')));
    EXPECT_FALSE(listdfield(std::string(65, 'x')));
    EXPECT_FALSE(listdfield(""));
    for (const char *bad : {"a b", "a<b", "a>b", "a&b", "a%b", "a'b", "a\"b", "a\tb", "a\x7f"})
        EXPECT_FALSE(listdfield(bad)) << bad;
    TListdQuery q;
    EXPECT_EQ(listdparse("/voda/voda.php?opt=rem&game=G", q), 0);
    EXPECT_EQ(q.opt, LISTD_REM);
    EXPECT_EQ(q.game, "G");
    EXPECT_EQ(listdparse("/voda/voda.php", q), 400);
    EXPECT_EQ(listdparse("/voda/voda.phpx?opt=list", q), 404);
    EXPECT_EQ(listdparse("/voda/voda.php?opt=list&", q), 400);
    EXPECT_EQ(listdaddress("::ffff:192.0.2.4"), "192.0.2.4");
}

int RunBinary(const std::string &args)
{
    std::string cmd = std::string(LISTD_BINARY) + " " + args + " >/dev/null 2>&1";
    int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ListdCommandLine, BadOptionsExitTwo)
{
    for (const char *args : {"--port 0", "--port 65536", "--port x", "--port", "--expiry -5", "--expiry 0",
                             "--colour red", "--db", "--port 80x"})
        EXPECT_EQ(RunBinary(args), 2) << args;
    EXPECT_EQ(RunBinary("--help"), 0);
}

} // namespace

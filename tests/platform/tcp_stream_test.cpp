// TCP text streams against a plain listening socket on 127.0.0.1.
#include "platform/tcp.h"

#include "net_helpers.h"

#include <gtest/gtest.h>

namespace {

// Server binds the loopback address with port 0, so the kernel picks a free port, which
// getsockname reads back. If any step fails, port stays 0, and opening a stream to port 0 fails.
struct Server {
    int lfd = -1, fd = -1, port = 0;
    Server()
    {
        lfd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(lfd, (sockaddr *)&a, sizeof a) == 0 && listen(lfd, 4) == 0 &&
            getsockname(lfd, (sockaddr *)&a, &len) == 0)
            port = ntohs(a.sin_port);
    }
    // The handshake completes in the kernel's backlog, so accept after opening.
    bool Accept() { return (fd = accept(lfd, nullptr, nullptr)) >= 0; }
    // Send asserts the whole string goes out in one call.
    void Send(const std::string &s) { ASSERT_EQ(send(fd, s.data(), s.size(), 0), ssize_t(s.size())); }
    // Closing the accepted socket lets the client reach end of stream. Resetting fd to -1 stops
    // the destructor from closing it a second time.
    void Hangup()
    {
        close(fd);
        fd = -1;
    }
    ~Server()
    {
        if (fd >= 0)
            close(fd);
        close(lfd);
    }
};

// A CR just before the LF is dropped, and the blank line ending the headers comes back empty. Text
// after the last LF becomes a final line once the server hangs up. After that, reads return 0 with
// the line cleared, and TcpEof reports 1.
TEST(TcpStream, ReadsLinesEndingAtLineFeedWithoutCarriageReturns)
{
    Server srv;
    auto s = OpenTcpStream("127.0.0.1", srv.port, 2000);
    ASSERT_TRUE(s);
    ASSERT_TRUE(srv.Accept());
    srv.Send("HTTP/1.0 200 OK\r\nServer: x\r\n\r\n<br>oops\nGame\r\nlast");
    srv.Hangup();
    std::string line;
    for (const char *want : {"HTTP/1.0 200 OK", "Server: x", "", "<br>oops", "Game", "last"}) {
        ASSERT_EQ(TcpReadLine(s, line, 2000), 1);
        EXPECT_EQ(line, want);
    }
    EXPECT_EQ(TcpReadLine(s, line, 2000), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(TcpEof(s), 1);
}

TEST(TcpStream, WriteLineEndsWithCarriageReturnAndLineFeed)
{
    Server srv;
    auto s = OpenTcpStream("127.0.0.1", srv.port, 2000);
    ASSERT_TRUE(s);
    ASSERT_TRUE(srv.Accept());
    // TcpWriteLine appends CR LF to each line, so an empty line sends just the pair.
    EXPECT_EQ(TcpWriteLine(s, "GET /voda/voda.php?opt=list HTTP/1.0"), 1);
    EXPECT_EQ(TcpWriteLine(s, ""), 1);
    CloseTcpStream(s);
    std::string got;
    char buf[256];
    // Closing the client stream makes recv return 0 once the data is drained, which ends the loop.
    for (int i = 0; i < 10; i++) { // bounded: the stream is closed, so recv ends
        ssize_t n = recv(srv.fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        got.append(buf, size_t(n));
    }
    EXPECT_EQ(got, "GET /voda/voda.php?opt=list HTTP/1.0\r\n\r\n");
    EXPECT_EQ(TcpWriteLine(s, "more"), 0); // closed
}

// A read that times out returns 0 and marks the stream ended. The unfinished "partial" is
// discarded, and later reads stay at 0, with an empty line, even after more data arrives.
TEST(TcpStream, SilentServerTimesOutAndEndsTheStream)
{
    Server srv;
    auto s = OpenTcpStream("127.0.0.1", srv.port, 2000);
    ASSERT_TRUE(s);
    ASSERT_TRUE(srv.Accept());
    srv.Send("whole\npartial");
    std::string line;
    ASSERT_EQ(TcpReadLine(s, line, 2000), 1);
    EXPECT_EQ(line, "whole");
    EXPECT_EQ(TcpReadLine(s, line, 100), 0);
    EXPECT_EQ(TcpEof(s), 1) << "a timeout ends the stream";
    // The unfinished line before the silence is no line, even if the rest arrives.
    srv.Send("-rest\n");
    EXPECT_EQ(TcpReadLine(s, line, 100), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(TcpEof(s), 1);
}

// Only a CR directly before the LF is removed; CRs elsewhere, leading, doubled, or at the very end
// of the stream, stay in the line.
TEST(TcpStream, OnlyTheCarriageReturnBeforeTheLineFeedIsDropped)
{
    const struct {
        const char *sent, *line;
    } cases[] = {
        {"a\r\n", "a"},
        {"a\rb\r\n", "a\rb"},
        {"x\r\r\n", "x\r"},
        {"\r\n", ""},
        {"\rlead\n", "\rlead"},
        {"plain\n", "plain"},
        {"tail\r", "tail\r"}, // the last line, ended by the end of the stream
    };
    for (auto &c : cases) {
        Server srv;
        auto s = OpenTcpStream("127.0.0.1", srv.port, 2000);
        ASSERT_TRUE(s);
        ASSERT_TRUE(srv.Accept());
        srv.Send(c.sent);
        srv.Hangup();
        std::string line;
        EXPECT_EQ(TcpReadLine(s, line, 2000), 1) << c.sent;
        EXPECT_EQ(line, c.line) << c.sent;
    }
}

// A line longer than TCP_MAXLINE comes back in pieces: first TCP_MAXLINE characters, then the
// remaining 10, then the next line as usual.
TEST(TcpStream, LongLinesComeInBoundedPieces)
{
    Server srv;
    auto s = OpenTcpStream("127.0.0.1", srv.port, 2000);
    ASSERT_TRUE(s);
    ASSERT_TRUE(srv.Accept());
    srv.Send(std::string(TCP_MAXLINE + 10, 'a') + "\nb\n");
    std::string line;
    ASSERT_EQ(TcpReadLine(s, line, 2000), 1);
    EXPECT_EQ(line.size(), size_t(TCP_MAXLINE));
    ASSERT_EQ(TcpReadLine(s, line, 2000), 1);
    EXPECT_EQ(line, std::string(10, 'a'));
    ASSERT_EQ(TcpReadLine(s, line, 2000), 1);
    EXPECT_EQ(line, "b");
}

// Opening fails on a port with no listener, an empty host, and ports 0 and 65536, which lie
// outside the valid range. Each gives an empty reference. An empty reference reads 0, writes 0,
// counts as at end of stream, and can be closed without effect.
TEST(TcpStream, OpeningFailsCleanly)
{
    EXPECT_FALSE(OpenTcpStream("127.0.0.1", FreePort(SOCK_STREAM), 1000)); // refused
    EXPECT_FALSE(OpenTcpStream("", 80, 1000));
    EXPECT_FALSE(OpenTcpStream("127.0.0.1", 0, 1000));
    EXPECT_FALSE(OpenTcpStream("127.0.0.1", 65536, 1000));
    TTcpStreamRef none;
    std::string line = "x";
    EXPECT_EQ(TcpReadLine(none, line, 10), 0);
    EXPECT_EQ(TcpWriteLine(none, "x"), 0);
    EXPECT_EQ(TcpEof(none), 1);
    CloseTcpStream(none);
}

} // namespace

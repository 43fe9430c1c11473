/*
 * Line-oriented text I/O over non-blocking sockets. OpenTcpStream resolves the host and tries each
 * address until one connects before a shared deadline. The stream keeps the socket, the open
 * timeout (reused for writes) and a buffer of received bytes. TcpReadLine fills that buffer with
 * recv, waits with poll only when the socket has nothing, and hands out lines through TakeLine.
 * TcpEof and CloseTcpStream read and set the same ended flag. Every wait turns a steady-clock
 * deadline into the milliseconds left, so a retry after EINTR never extends it.
 */
#include "platform/tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

struct TTcpStream {
    int fd = -1;
    int timeoutms = 0;   // for writes: the open timeout
    bool ended = false;  // the other end closed, or the socket failed
    std::string pending; // received, not yet returned
    // Closes the socket when the last reference goes, unless CloseTcpStream already closed it and
    // set fd to -1.
    ~TTcpStream()
    {
        if (fd >= 0)
            close(fd);
    }
};

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, as poll's timeout: 0 once it has passed, and capped at
// 2^30 so the cast to int cannot overflow. A deadline 1.5 s away gives 1500.
static int MsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<long long>(0, std::min<long long>(left, 1 << 30)));
}

static int ConnectOne(const addrinfo *ai, Clock::time_point deadline)
{
    // The socket is non-blocking from the start, so connect returns EINPROGRESS instead of waiting
    // past the deadline. Close-on-exec keeps the socket out of child processes.
    int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0)
        return -1;
    if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
        return fd;
    // The socket becomes writable when the handshake ends, whether it succeeded or failed, and
    // SO_ERROR tells which. A poll timeout or any other connect error closes the socket and
    // returns -1, so the caller tries the next address.
    if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        if (poll(&p, 1, MsLeft(deadline)) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
            return fd;
    }
    close(fd);
    return -1;
}

TTcpStreamRef OpenTcpStream(const std::string &host, int port, int timeoutms)
{
    // A zero timeout passes this check but connects nothing, because the address loop needs time
    // left.
    if (host.empty() || port < 1 || port > 65535 || timeoutms < 0)
        return nullptr;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutms);
    addrinfo hints{}, *list = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return nullptr;
    int fd = -1;
    // All addresses share one deadline. A slow first address leaves less time for the rest, and no
    // address is tried once the deadline has passed.
    for (addrinfo *ai = list; ai && fd < 0 && MsLeft(deadline) > 0; ai = ai->ai_next)
        fd = ConnectOne(ai, deadline);
    freeaddrinfo(list);
    if (fd < 0)
        return nullptr;
    auto s = std::make_shared<TTcpStream>();
    s->fd = fd;
    s->timeoutms = timeoutms;
    return s;
}

int TcpWrite(const TTcpStreamRef &s, const std::string &bytes)
{
    if (!s || s->fd < 0)
        return 0;
    // Each write gets the full open timeout afresh, measured from the start of the call and not
    // per send.
    auto deadline = Clock::now() + std::chrono::milliseconds(s->timeoutms);
    size_t done = 0;
    while (done < bytes.size()) {
        // With MSG_NOSIGNAL, writing to a closed peer gives an EPIPE error instead of a SIGPIPE
        // that would end the process.
        ssize_t n = send(s->fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full send buffer waits for room until the deadline. A timeout, send returning 0 or any
        // other error returns 0, possibly after some bytes already went out.
        pollfd p{s->fd, POLLOUT, 0};
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && poll(&p, 1, MsLeft(deadline)) == 1)
            continue;
        return 0;
    }
    return 1;
}

int TcpWriteLine(const TTcpStreamRef &s, const std::string &line)
{
    return TcpWrite(s, line + "\r\n");
}

// Takes one line out of `pending` when a whole one (or a full-size piece) is there.
static bool TakeLine(TTcpStream &s, std::string &line, bool atend)
{
    // Example: pending "ab\r\ncd" gives "ab" and keeps "cd". Without an LF, "cd" comes out only
    // once the stream has ended. 65536 bytes without an LF come out as one piece, and the rest
    // stays pending.
    size_t lf = s.pending.find('\n');
    size_t cut;
    if (lf != std::string::npos && lf <= TCP_MAXLINE)
        cut = lf;
    else if (s.pending.size() >= TCP_MAXLINE)
        cut = TCP_MAXLINE;
    else if (atend && !s.pending.empty())
        cut = s.pending.size();
    else
        return false;
    bool atlf = cut < s.pending.size() && s.pending[cut] == '\n';
    line.assign(s.pending, 0, cut);
    s.pending.erase(0, atlf ? cut + 1 : cut);
    if (atlf && !line.empty() && line.back() == '\r')
        line.pop_back(); // only the CR of a CR LF; any other is the line's own
    return true;
}

int TcpReadLine(const TTcpStreamRef &s, std::string &line, int timeoutms)
{
    line.clear();
    if (!s)
        return 0;
    // A negative timeout counts as 0, so whatever is already buffered or readable at once is still
    // returned.
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutms));
    for (;;) {
        // Buffered lines are handed out before the socket is read. Passing ended lets a last line
        // without an LF out once the stream has ended.
        if (TakeLine(*s, line, s->ended))
            return 1;
        if (s->ended || s->fd < 0)
            return 0;
        char buf[4096];
        ssize_t n = recv(s->fd, buf, sizeof buf, 0);
        if (n > 0) {
            s->pending.append(buf, size_t(n));
            continue;
        }
        // recv returning 0 means the other end closed in order. The loop goes round again so a
        // final unterminated line is still returned.
        if (n == 0) {
            s->ended = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            s->ended = true; // a broken connection reads as its end
            continue;
        }
        pollfd p{s->fd, POLLIN, 0};
        int left = MsLeft(deadline);
        // With time left, poll waits for data; with none, it counts as a timeout straight away.
        int r = left > 0 ? poll(&p, 1, left) : 0;
        if (r == 0 || (r < 0 && errno != EINTR)) {
            // A silent server is given up on, so loops reading to the end
            // finish; what it sent of an unfinished line is no line.
            s->ended = true;
            s->pending.clear();
            return 0;
        }
    }
}

int TcpEof(const TTcpStreamRef &s)
{
    if (!s || s->fd < 0)
        return 1;
    // Bytes still buffered mean there is more to read, whatever the socket says.
    if (!s->pending.empty())
        return 0;
    if (!s->ended) {
        char c;
        // MSG_PEEK checks for one byte without taking it, so the next read still gets that byte.
        // With nothing there yet, it fails with EAGAIN and the stream stays open.
        ssize_t n = recv(s->fd, &c, 1, MSG_PEEK);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            s->ended = true;
    }
    return s->ended ? 1 : 0;
}

void CloseTcpStream(const TTcpStreamRef &s)
{
    if (!s || s->fd < 0)
        return;
    // Setting fd to -1 keeps the destructor from closing the socket again. After this the stream
    // reads as ended and writes fail.
    close(s->fd);
    s->fd = -1;
    s->ended = true;
    s->pending.clear();
}

// A raw TCP peer on loopback that answers server-list requests as scripted:
// every connection gets `answer` (in pieces of `chunk`, `pausems` apart,
// after `silentms`); the requests received are kept.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ListPeer {
    int fd = -1, port = 0;
    std::thread th;
    std::string answer;
    size_t chunk = 1 << 20;
    int pausems = 0, silentms = 0;
    int connections = 1; // how many it serves
    // Set by the destructor; the serving loop, the accept wait and the sending loop all check it,
    // so the thread ends soon and the join does not hang.
    std::atomic<int> stop{0};
    std::mutex lock;
    std::vector<std::string> requests;
    std::string request; // the first

    void Start()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // On failure port stays 0 and no thread starts, so nothing is served.
        if (bind(fd, (sockaddr *)&a, sizeof a) != 0 || listen(fd, 8) != 0)
            return;
        getsockname(fd, (sockaddr *)&a, &len);
        port = ntohs(a.sin_port);
        th = std::thread([this] {
            for (int i = 0; i < connections && !stop; i++)
                ServeOne();
        });
    }
    void ServeOne()
    {
        int c = -1;
        // Polls in 10 ms steps, 300 times, so with no caller it gives up after about 3 s and this
        // connection records no request.
        for (int w = 0; w < 300 && c < 0 && !stop; w++) { // up to 3 s for a caller
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10) == 1)
                c = accept(fd, nullptr, nullptr);
        }
        if (c < 0)
            return;
        std::string got;
        char buf[1024];
        // Reads until the blank line that ends the request headers, until 300 polls of 10 ms pass,
        // or until the caller closes; it does not wait for a body.
        for (int i = 0; i < 300 && got.find("\r\n\r\n") == std::string::npos; i++) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 10) == 1) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                got.append(buf, n);
            }
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            // request keeps only the first request and requests keeps all of them; both are
            // written under the lock because tests read them while the thread runs.
            if (requests.empty())
                request = got;
            requests.push_back(got);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(silentms));
        // Sends answer in slices of chunk bytes: with chunk 4 and a 10-byte answer the pieces are
        // 4, 4 and 2. MSG_NOSIGNAL stops a closed caller from raising SIGPIPE, and a failed send
        // ends the rest.
        for (size_t at = 0; at < answer.size() && !stop; at += chunk) {
            if (send(c, answer.data() + at, std::min(chunk, answer.size() - at), MSG_NOSIGNAL) <= 0)
                break;
            if (pausems)
                std::this_thread::sleep_for(std::chrono::milliseconds(pausems));
        }
        close(c);
    }
    int Count()
    {
        std::lock_guard<std::mutex> hold(lock);
        return int(requests.size());
    }
    std::string Request(int i)
    {
        std::lock_guard<std::mutex> hold(lock);
        // Gives an empty string for an index past those received.
        return i < int(requests.size()) ? requests[i] : "";
    }
    ~ListPeer()
    {
        stop = 1;
        if (th.joinable())
            th.join();
        if (fd >= 0)
            close(fd);
    }
};

inline std::string ListOk(const std::string &body) { return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body; }

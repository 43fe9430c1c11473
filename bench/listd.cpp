// Seeds a running vexidor-listd with 100 games (25 loopback addresses, four
// games each, 16 addresses per /24 as the per-network cap allows) for
// bench/listd.sh, which then measures it with wrk.
// Usage: bench_listd PORT
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

static int request(int port, const std::string &from, const std::string &query)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &a.sin_addr);
    int ok = 0;
    if (bind(fd, (sockaddr *)&a, sizeof a) == 0) {
        a.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (connect(fd, (sockaddr *)&a, sizeof a) == 0) {
            std::string req = "GET /voda/voda.php?" + query + " HTTP/1.0\r\nHOST: bench\r\n\r\n";
            send(fd, req.data(), req.size(), MSG_NOSIGNAL);
            char buf[512];
            ssize_t n = recv(fd, buf, sizeof buf - 1, 0);
            ok = n > 12 && std::string(buf, n).find(" 200 ") != std::string::npos;
        }
    }
    close(fd);
    return ok;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_listd PORT\n");
        return 2;
    }
    int port = atoi(argv[1]), seeded = 0;
    for (int a = 0; a < 25; a++)
        for (int g = 0; g < 4; g++)
            seeded += request(port, "127.0." + std::to_string(a / 16 + 1) + "." + std::to_string(a % 16 + 1),
                              "opt=add&game=Zuvez_Arode_312_" + std::to_string(g) + "&server=bench" + std::to_string(a));
    printf("seeded %d games\n", seeded);
    return seeded == 100 ? 0 : 1;
}

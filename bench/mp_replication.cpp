// Replication traffic of a 4-process, 4-player match on loopback: the host
// and three joined machines (tests/net/process/mp_role, bench mode) play
// about 20 s; per player, bytes per second sent and received on the wire,
// average and peak over one-second windows.
// Usage: bench_mp_replication MP_ROLE_BINARY
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net.h"

static pid_t start(const char *bin, const std::string &role, int port, const std::string &dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string p = std::to_string(port);
        execl(bin, bin, role.c_str(), p.c_str(), dir.c_str(), "1200", "bench", (char *)nullptr);
        _exit(127);
    }
    return pid;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_mp_replication MP_ROLE_BINARY\n");
        return 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / ("mp_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    int port = 27000 + getpid() % 2000;
    std::vector<std::string> roles = {"host", "p2", "p3", "p4"};
    std::vector<pid_t> pids;
    for (size_t i = 0; i < roles.size(); i++) {
        pids.push_back(start(argv[1], roles[i], port, dir));
        if (i == 0)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    for (pid_t p : pids) {
        int status = 0;
        for (int i = 0; i < 1200 && waitpid(p, &status, WNOHANG) == 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(p, SIGKILL);
        waitpid(p, nullptr, WNOHANG);
    }
    for (const std::string &r : roles) {
        std::ifstream in(dir + "/" + r + ".txt");
        std::string line;
        unsigned long long lastsent = 0, lastrecv = 0, firstsent = 0, firstrecv = 0;
        double peaksent = 0, peakrecv = 0;
        int windows = 0;
        while (std::getline(in, line)) {
            unsigned long long f, s, rcv;
            if (sscanf(line.c_str(), "traffic %llu sent %llu received %llu", &f, &s, &rcv) != 3)
                continue;
            if (windows == 0) {
                firstsent = s;
                firstrecv = rcv;
            } else {
                peaksent = std::max(peaksent, double(s - lastsent));
                peakrecv = std::max(peakrecv, double(rcv - lastrecv));
            }
            lastsent = s;
            lastrecv = rcv;
            windows++;
        }
        if (windows < 2) {
            printf("%s: no match figures (see %s/%s.txt)\n", r.c_str(), dir.c_str(), r.c_str());
            continue;
        }
        double secs = windows - 1; // one window per 60 frames, about a second
        printf("%-4s sent %8.0f B/s avg %8.0f peak   received %8.0f B/s avg %8.0f peak\n", r.c_str(),
               (lastsent - firstsent) / secs, peaksent, (lastrecv - firstrecv) / secs, peakrecv);
    }
    std::filesystem::remove_all(dir);
    return 0;
}

// Replication traffic of a 4-process, 4-player match on loopback: the host
// and three joined machines (tests/net/process/mp_role, bench mode) play
// 2400 frames (about 40 s; each starts with a barracks and three collectors,
// units come from the barracks); per player, bytes per second sent and
// received on the wire, average and peak over 60-frame windows, by the real
// time the processes measured. The last 300 frames are left out: the
// machines start a few seconds apart, and one that has ended is gone from
// the others' traffic.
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

enum { FRAMES = 2400, COUNTED = FRAMES - 300 };

static pid_t start(const char *bin, const std::string &role, int port, const std::string &dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string p = std::to_string(port);
        execl(bin, bin, role.c_str(), p.c_str(), dir.c_str(), std::to_string(FRAMES).c_str(), "bench", (char *)nullptr);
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
        for (int i = 0; i < 1800 && waitpid(p, &status, WNOHANG) == 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(p, SIGKILL);
        waitpid(p, nullptr, WNOHANG);
    }
    for (const std::string &r : roles) {
        std::ifstream in(dir + "/" + r + ".txt");
        std::string line;
        unsigned long long lastsent = 0, lastrecv = 0, lastms = 0, firstsent = 0, firstrecv = 0, firstms = 0;
        double peaksent = 0, peakrecv = 0;
        int windows = 0;
        std::string bases;
        while (std::getline(in, line)) {
            unsigned long long f, s, rcv, ms;
            if (line.rfind("bases at frame " + std::to_string(COUNTED) + ":", 0) == 0)
                bases = line;
            if (sscanf(line.c_str(), "traffic %llu sent %llu received %llu at %llu", &f, &s, &rcv, &ms) != 4 ||
                f > COUNTED)
                continue;
            if (windows == 0) {
                firstsent = s;
                firstrecv = rcv;
                firstms = ms;
            } else if (ms > lastms) {
                double secs = (ms - lastms) / 1000.0;
                peaksent = std::max(peaksent, (s - lastsent) / secs);
                peakrecv = std::max(peakrecv, (rcv - lastrecv) / secs);
            }
            lastsent = s;
            lastrecv = rcv;
            lastms = ms;
            windows++;
        }
        if (windows < 2 || lastms <= firstms) {
            printf("%s: no match figures (see %s/%s.txt)\n", r.c_str(), dir.c_str(), r.c_str());
            continue;
        }
        double secs = (lastms - firstms) / 1000.0;
        printf("%-4s sent %8.0f B/s avg %8.0f peak   received %8.0f B/s avg %8.0f peak   over %.1f s\n", r.c_str(),
               (lastsent - firstsent) / secs, peaksent, (lastrecv - firstrecv) / secs, peakrecv, secs);
        if (!bases.empty())
            printf("     %s\n", bases.c_str());
    }
    std::filesystem::remove_all(dir);
    return 0;
}

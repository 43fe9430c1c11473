// vexidor-sim run from a test: a scratch working folder per test, the
// binary spawned there with its output captured, bounded waits.
#pragma once
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef SIM_BINARY
namespace simtest {

namespace fs = std::filesystem;

struct SimRun {
    int status = -1; // exit status, or -1 when killed or timed out
    std::string out, err;
};

inline std::string slurp(const fs::path &p)
{
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A scratch working folder per test: what the simulator writes shows there.
class SimTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/simtest.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    pid_t spawn(const std::vector<std::string> &args, const std::string &tag)
    {
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0)
                _exit(127);
            int o = open((dir / (tag + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open((dir / (tag + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<char *> argv{const_cast<char *>(SIM_BINARY)};
            for (auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(SIM_BINARY, argv.data());
            _exit(127);
        }
        return pid;
    }
    // Waits at most `seconds`, then kills.
    SimRun finish(pid_t pid, const std::string &tag, int seconds = 120)
    {
        SimRun r;
        int status = 0;
        for (int i = 0; i < seconds * 20; i++) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (r.status == -1 && !WIFEXITED(status)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        r.out = slurp(dir / (tag + ".out"));
        r.err = slurp(dir / (tag + ".err"));
        fs::remove(dir / (tag + ".out"));
        fs::remove(dir / (tag + ".err"));
        return r;
    }
    SimRun sim(const std::vector<std::string> &args) { return finish(spawn(args, "run"), "run"); }
    std::vector<std::string> leftover()
    {
        std::vector<std::string> names;
        for (auto &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename());
        return names;
    }
};

// The outcome without the wall-clock line.
inline std::string outcome(const std::string &out)
{
    std::stringstream in(out), kept;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("wall ", 0) != 0)
            kept << line << "\n";
    return kept.str();
}

// A UDP port nothing holds now, as the system hands them out: ports worked
// out from the pid met those of the test process ctest ran next to it.
inline int freeport()
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t n = sizeof a;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0)
        close(s);
    return port;
}

} // namespace simtest
#endif

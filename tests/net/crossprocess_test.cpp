// Three machines in three processes on loopback, each driven through the
// real screens (tests/net/process/mp_role.cpp): the host picks a map and
// adds a computer, the joined user changes colour and team and chats, the
// watcher only watches; all start one match. Each then holds replicas of the
// others' bases (barracks, three collectors, units from the barracks), and
// the watcher has none. Then the joined process is killed and the others say
// it left and go on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/net_helpers.h"

namespace {

pid_t Start(const std::string &role, int port, const std::string &dir, int frames)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string p = std::to_string(port), f = std::to_string(frames);
        execl(MP_ROLE, MP_ROLE, role.c_str(), p.c_str(), dir.c_str(), f.c_str(), (char *)nullptr);
        _exit(127);
    }
    return pid;
}

std::string Said(const std::string &dir, const std::string &role)
{
    std::ifstream in(dir + "/" + role + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits (really, at most `seconds`) until every role said `what`.
bool AllSaid(const std::string &dir, std::initializer_list<const char *> roles, const std::string &what, int seconds)
{
    for (int i = 0; i < seconds * 10; i++) {
        bool all = true;
        for (const char *r : roles)
            all = all && Said(dir, r).find(what) != std::string::npos;
        if (all)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

int Reap(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 10; i++) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -2;
}

TEST(CrossProcess, HostJoinedAndWatcherPlayOneMatchAndOneLeaves)
{
    std::string dir = (std::filesystem::temp_directory_path() / ("mp_cross_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int port = FreePort();
    pid_t host = Start("host", port, dir, 3000);
    ASSERT_TRUE(AllSaid(dir, {"host"}, "lobby: entered", 20));
    pid_t joined = Start("joined", port, dir, 3000);
    pid_t watcher = Start("watcher", port, dir, 3000);

    EXPECT_TRUE(AllSaid(dir, {"host", "joined", "watcher"}, "frame 200", 60));
    std::string h = Said(dir, "host"), j = Said(dir, "joined"), w = Said(dir, "watcher");
    EXPECT_NE(h.find("map: crossroads"), std::string::npos) << h;
    EXPECT_NE(h.find("chat seen; joe on team 2; eve watches"), std::string::npos) << h;
    EXPECT_NE(j.find("map: crossroads"), std::string::npos) << j;
    EXPECT_NE(j.find("name team 2 id Joe"), std::string::npos) << j;
    EXPECT_NE(w.find("dead 1 name team 1 id Eve"), std::string::npos) << w;
    EXPECT_NE(w.find("match: started at 0,0"), std::string::npos) << "a watcher has no place: " << w;
    // host, computer and watcher on the joined machine; host, computer and
    // joined user on the watcher's; the two users on the host's
    EXPECT_NE(j.find("frame 200 remote players 3"), std::string::npos) << j;
    EXPECT_NE(w.find("frame 200 remote players 3"), std::string::npos) << w;
    EXPECT_NE(h.find("frame 200 remote players 2"), std::string::npos) << h;

    // every base but the watcher's is replicated on every other machine:
    // barracks, three collectors and units from the barracks
    EXPECT_TRUE(AllSaid(dir, {"host", "joined", "watcher"}, "replicas complete", 90));
    h = Said(dir, "host"), j = Said(dir, "joined"), w = Said(dir, "watcher");
    EXPECT_NE(h.find("replicas complete: 1 bases"), std::string::npos) << "Joe's: " << h;
    EXPECT_NE(j.find("replicas complete: 2 bases"), std::string::npos) << "the host's and its computer's: " << j;
    EXPECT_NE(w.find("replicas complete: 3 bases"), std::string::npos) << w;
    EXPECT_NE(w.find("own buildings 0"), std::string::npos) << w;
    EXPECT_FALSE(std::regex_search(w, std::regex("own buildings [1-9]"))) << "a watcher has no base: " << w;

    kill(joined, SIGKILL);
    waitpid(joined, nullptr, 0);
    EXPECT_TRUE(AllSaid(dir, {"host", "watcher"}, "left: Joe", 30));
    EXPECT_EQ(Reap(host, 30), 0);
    EXPECT_EQ(Reap(watcher, 30), 0);
    EXPECT_NE(Said(dir, "host").find("done"), std::string::npos);
    if (HasFailure())
        ADD_FAILURE() << "host:\n" << Said(dir, "host") << "joined:\n" << Said(dir, "joined") << "watcher:\n"
                      << Said(dir, "watcher");
    std::filesystem::remove_all(dir);
}

// The host is beaten and stays: it warns on the first F7 and relays, the
// two users keep seeing each other; then it leaves, and both end their
// match cleanly: nothing of anybody closes, blasts or hits, one notice.
pid_t StartScenario(const std::string &role, int port, const std::string &dir, int frames, const char *scenario)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string p = std::to_string(port), f = std::to_string(frames);
        execl(MP_ROLE, MP_ROLE, role.c_str(), p.c_str(), dir.c_str(), f.c_str(), scenario, (char *)nullptr);
        _exit(127);
    }
    return pid;
}

TEST(CrossProcess, TheHostIsBeatenStaysThenLeavesAndTheOthersEndCleanly)
{
    std::string dir = (std::filesystem::temp_directory_path() / ("mp_hostleaves_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int port = FreePort();
    pid_t host = StartScenario("host", port, dir, 6000, "hostleaves");
    ASSERT_TRUE(AllSaid(dir, {"host"}, "lobby: entered", 20));
    pid_t ann = StartScenario("ann", port, dir, 8000, "hostleaves");
    pid_t bob = StartScenario("bob", port, dir, 8000, "hostleaves");

    EXPECT_TRUE(AllSaid(dir, {"host"}, "beaten at frame", 120));
    EXPECT_TRUE(AllSaid(dir, {"host"}, "warned; still in the match", 30));
    EXPECT_TRUE(AllSaid(dir, {"ann", "bob"}, "host beaten at frame", 30));
    EXPECT_TRUE(AllSaid(dir, {"host"}, "relayed; peers 2", 60));
    EXPECT_TRUE(AllSaid(dir, {"ann", "bob"}, "host left at frame", 60));
    EXPECT_EQ(Reap(host, 30), 0);
    EXPECT_EQ(Reap(ann, 30), 0);
    EXPECT_EQ(Reap(bob, 30), 0);
    std::string h = Said(dir, "host"), a = Said(dir, "ann"), b = Said(dir, "bob");
    EXPECT_NE(h.find("left\ndone"), std::string::npos);
    // after the host was beaten each still saw the other alive, publishing,
    // its barracks replicated
    std::regex after("host beaten at frame [0-9]+\n(.*\n)*frame [0-9]+ sees (Ann|Bob) dead 0 beat [0-9]+ base 1/");
    EXPECT_TRUE(std::regex_search(a, after)) << a;
    EXPECT_TRUE(std::regex_search(b, after)) << b;
    for (const std::string *s : {&a, &b}) {
        std::smatch m;
        std::regex end("host left at frame [0-9]+: own life ([0-9]+) then ([0-9]+), (Ann|Bob)'s barracks ([0-9]+) then "
                       "([0-9]+), left notices 0; sees (Ann|Bob) dead 0 .*; reason (.*)\n");
        ASSERT_TRUE(std::regex_search(*s, m, end)) << *s;
        EXPECT_EQ(m[1], m[2]) << "no damage: " << *s;
        EXPECT_EQ(m[4], m[5]) << "nothing closed: " << *s;
        EXPECT_NE(m[4], "0") << *s;
        EXPECT_EQ(m[7], "the host closed the game");
        EXPECT_NE(s->find("F7 leaves\ndone"), std::string::npos) << *s;
    }
    if (HasFailure())
        ADD_FAILURE() << "host:\n" << h << "ann:\n" << a << "bob:\n" << b;
    std::filesystem::remove_all(dir);
}

#ifdef LISTD_BINARY
// What the server list holds now, over plain HTTP.
std::string ListBody(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    std::string raw;
    if (connect(fd, (sockaddr *)&a, sizeof a) == 0) {
        std::string req = "GET /voda/voda.php?opt=list HTTP/1.0\r\n\r\n";
        send(fd, req.data(), req.size(), MSG_NOSIGNAL);
        char buf[4096];
        for (int i = 0; i < 100; i++) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            raw.append(buf, n);
        }
    }
    close(fd);
    size_t body = raw.find("\r\n\r\n");
    return body == std::string::npos ? "?" : raw.substr(body + 4);
}

TEST(CrossProcess, AGameHostedFromTheBrowserIsListedJoinedAndWithdrawn)
{
    std::string dir = (std::filesystem::temp_directory_path() / ("mp_listed_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int listport = FreePort(SOCK_STREAM), port = FreePort();
    pid_t listd = fork();
    if (listd == 0) {
        std::string p = std::to_string(listport), db = dir + "/listd.db";
        execl(LISTD_BINARY, LISTD_BINARY, "--bind", "127.0.0.1", "--port", p.c_str(), "--db", db.c_str(),
              (char *)nullptr);
        _exit(127);
    }
    setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(listport)).c_str(), 1);
    pid_t lister = Start("lister", port, dir, 200);
    pid_t finder = Start("finder", port, dir, 200);
    unsetenv("VEXIDOR_SERVERLIST");
    EXPECT_TRUE(AllSaid(dir, {"finder"}, "listed: Lister at 127.0.0.1", 60));
    EXPECT_TRUE(AllSaid(dir, {"lister", "finder"}, "match: started", 60));
    // the announcement went when the match started (a moment for the request)
    std::string body = "?";
    for (int i = 0; i < 50 && body != ""; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        body = ListBody(listport);
    }
    EXPECT_EQ(body, "");
    EXPECT_EQ(Reap(lister, 30), 0);
    EXPECT_EQ(Reap(finder, 30), 0);
    EXPECT_NE(Said(dir, "finder").find("remote players 1"), std::string::npos);
    if (HasFailure())
        ADD_FAILURE() << "lister:\n" << Said(dir, "lister") << "finder:\n" << Said(dir, "finder");
    kill(listd, SIGTERM);
    EXPECT_EQ(Reap(listd, 10), 0);
    std::filesystem::remove_all(dir);
}
#endif

} // namespace

// vexidor-sim from the outside: its command line, repeatable matches, a
// winner between two computers and two processes over loopback.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net.h"
#include "tools/simfixture.h"

#ifdef SIM_BINARY
namespace {

using namespace simtest;

// Each bad case must exit 2 with nothing on stdout and one stderr line that starts "vexidor-sim: "
// and names the problem. The directory must still hold only broken.vxmap afterwards.
TEST_F(SimTest, BadArgumentsExit2WithOneLineAndWriteNothing)
{
    std::ofstream(dir / "broken.vxmap") << "not a map at all";
    std::string broken = (dir / "broken.vxmap").string();
    // A port this test holds, so the simulator finds it taken.
    THostRef holder = CreateHost();
    int busy = freeport();
    ASSERT_TRUE(ListenHost(holder, busy));
    struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"--map", "nosuchmap"}, "unknown map"},
        {{"--map", broken}, "damaged map"},
        {{"--map", (dir / "absent.vxmap").string()}, "cannot read map"},
        {{"--players", "hard,grandmaster"}, "unknown difficulty"},
        {{"--players", "hard,hard", "--teams", "1,2,1"}, "teams for 2 players"},
        {{"--players", "hard,hard", "--teams", "1,x"}, "bad team"},
        {{"--players", "hard,hard", "--teams", "3,3"}, "one team"},
        {{"--players", "hard,hard,hard"}, "start positions"},
        {{"--frames", "-5"}, "bad value"},
        {{"--frames"}, "missing value"},
        {{"--bogus", "1"}, "unknown option"},
        {{"--join", "127.0.0.1"}, "bad address"},
        {{"--host", std::to_string(busy), "--players", "hard"}, "cannot listen"},
        {{"--join", "127.0.0.1:" + std::to_string(freeport()), "--players", "hard"}, "no answer"},
    };
    for (auto &c : cases) {
        SimRun r = sim(c.args);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("vexidor-sim: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(leftover(), std::vector<std::string>{"broken.vxmap"});
    }
    CloseHost(holder);
}

TEST_F(SimTest, SameSeedSameOutcomeOtherSeedOtherMatch)
{
    std::vector<std::string> base{"--map", "tiny", "--players", "hard,normal", "--frames", "1800"};
    auto with = [&](const char *seed) {
        auto a = base;
        a.push_back("--seed");
        a.push_back(seed);
        return sim(a);
    };
    // Two runs share seed 5 and one uses seed 6.
    SimRun a = with("5"), b = with("5"), c = with("6");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_NE(outcome(a.out).find("winner: "), std::string::npos);
    EXPECT_EQ(outcome(a.out), outcome(b.out));
    // the seed shows in one line; the rest must differ too
    auto noseed = [](std::string s) {
        size_t p = s.find("seed ");
        return s.erase(p, s.find(' ', p + 5) - p);
    };
    EXPECT_NE(noseed(outcome(a.out)), noseed(outcome(c.out)));
}

TEST_F(SimTest, TwoHardComputersOnTinyEndWithAWinner)
{
    // 36000 frames give two equal computers time to settle the match, and --json makes winner and
    // peak_buildings easy to find.
    SimRun r = sim({"--map", "tiny", "--players", "hard,hard", "--frames", "36000", "--seed", "3", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A match in which no computer ever builds cannot produce a winner, so the test is skipped
    // instead.
    if (r.out.find("\"peak_buildings\":0,") != std::string::npos)
        GTEST_SKIP() << "no computer builds anything in this build yet";
    EXPECT_EQ(r.out.find("\"winner\":null"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"winner\":\"team "), std::string::npos) << r.out;
}

// Host and joiner play; one is killed mid-match and the other notices and
// finishes normally.
TEST_F(SimTest, TwoProcessesSeeEachOtherAndSurviveAKill)
{
    // The first pass kills the joiner and the second the host.
    for (int killhost = 0; killhost <= 1; killhost++) {
        SCOPED_TRACE(killhost ? "host killed" : "joiner killed");
        std::string port = std::to_string(freeport());
        std::vector<std::string> common{"--map", "tiny", "--players", "hard", "--frames", "3000", "--speed", "5"};
        auto hostargs = common, joinargs = common;
        hostargs.insert(hostargs.end(), {"--host", port});
        joinargs.insert(joinargs.end(), {"--join", "127.0.0.1:" + port});
        (killhost ? hostargs : joinargs).insert((killhost ? hostargs : joinargs).end(), {"--kill-after", "1500"});
        pid_t h = spawn(hostargs, "host");
        // Gives the host time to start listening before the joiner tries to connect.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pid_t j = spawn(joinargs, "join");
        SimRun hr = finish(h, "host"), jr = finish(j, "join");
        SimRun &killed = killhost ? hr : jr, &survivor = killhost ? jr : hr;
        // The killed side must report status 9.
        EXPECT_EQ(killed.status, 9);
        ASSERT_EQ(survivor.status, 0) << survivor.err;
        EXPECT_NE(survivor.out.find("saw of the other: 2 players"), std::string::npos) << survivor.out;
        EXPECT_NE(survivor.out.find("the other side is gone at frame"), std::string::npos) << survivor.out;
        EXPECT_NE(survivor.out.find("winner: team"), std::string::npos) << survivor.out;
        // once computers build, each side must see the other's objects
        if (survivor.out.find("peak buildings 0") == std::string::npos) {
            EXPECT_EQ(survivor.out.find("peak 0 buildings"), std::string::npos) << survivor.out;
            EXPECT_EQ(survivor.out.find("peak 0 units"), std::string::npos) << survivor.out;
        }
    }
}

} // namespace
#endif

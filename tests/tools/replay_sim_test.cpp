// vexidor-sim with recordings: a match recorded and verified, both sides of
// a loopback match each verified, a bad file exits 2 and a recording the
// game no longer plays the same exits 1 naming the frame.
#include <gtest/gtest.h>

#include "platform/replay_file.h"
#include "tools/simfixture.h"

#ifdef SIM_BINARY
namespace {

using namespace simtest;

std::vector<uint8_t> bytesof(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The file's parts written again with the checksum of chunk `chunk` changed:
// a well-formed recording of a match this game does not play.
std::vector<uint8_t> tampered(const std::vector<uint8_t> &good, size_t chunk)
{
    TReplayFile f;
    std::string why;
    EXPECT_TRUE(ParseReplay(good, f, why)) << why;
    std::vector<uint8_t> out = EncodeReplayStart(f.header);
    for (size_t i = 0; i < f.chunks.size(); i++) {
        TReplayChunk c;
        EXPECT_TRUE(f.Inflate(i, c, why)) << why;
        c.checksum ^= i == chunk ? 1u : 0u;
        std::vector<uint8_t> b = EncodeReplayChunk(c);
        out.insert(out.end(), b.begin(), b.end());
    }
    std::vector<uint8_t> end = EncodeReplayEnd(f.frames);
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

TEST_F(SimTest, RecordedMatchVerifiesAndATamperedOneNamesItsFrame)
{
    SimRun rec = sim({"--map", "tiny", "--players", "hard,normal", "--frames", "900", "--record", "m.vxrep", "--quiet"});
    ASSERT_EQ(rec.status, 0) << rec.err;
    SimRun ok = sim({"--replay", "m.vxrep", "--verify", "--quiet"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.err.find("901 frames, every checksum matches"), std::string::npos) << ok.err;
    EXPECT_EQ(outcome(ok.out).substr(0, 20), outcome(rec.out).substr(0, 20)) << "the same winner line";

    std::vector<uint8_t> bad = tampered(bytesof(dir / "m.vxrep"), 3);
    std::ofstream(dir / "t.vxrep", std::ios::binary).write(reinterpret_cast<const char *>(bad.data()), long(bad.size()));
    SimRun t = sim({"--replay", "t.vxrep", "--verify", "--quiet"});
    EXPECT_EQ(t.status, 1) << t.err;
    EXPECT_NE(t.err.find("diverged at frame " + std::to_string(4 * REPLAY_CHECKEVERY - 1)), std::string::npos)
        << t.err;

    std::vector<uint8_t> cut = bytesof(dir / "m.vxrep");
    cut.resize(cut.size() / 2);
    std::ofstream(dir / "c.vxrep", std::ios::binary).write(reinterpret_cast<const char *>(cut.data()), long(cut.size()));
    SimRun c = sim({"--replay", "c.vxrep", "--verify"});
    EXPECT_EQ(c.status, 2);
    EXPECT_NE(c.err.find("cut short"), std::string::npos) << c.err;
    SimRun none = sim({"--replay", "absent.vxrep", "--verify"});
    EXPECT_EQ(none.status, 2);
}

// Host and joiner, each with a computer, each records; each side's
// recording plays back with every checksum matching.
TEST_F(SimTest, BothSidesOfALoopbackMatchVerify)
{
    std::string port = std::to_string(freeport());
    std::vector<std::string> common{"--map", "duel", "--players", "hard", "--frames", "900", "--speed", "4", "--quiet"};
    auto hostargs = common, joinargs = common;
    hostargs.insert(hostargs.end(), {"--host", port, "--record", "host.vxrep"});
    joinargs.insert(joinargs.end(), {"--join", "127.0.0.1:" + port, "--record", "join.vxrep"});
    pid_t h = spawn(hostargs, "host");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pid_t j = spawn(joinargs, "join");
    SimRun hr = finish(h, "host"), jr = finish(j, "join");
    ASSERT_EQ(hr.status, 0) << hr.err;
    ASSERT_EQ(jr.status, 0) << jr.err;
    for (const char *side : {"host.vxrep", "join.vxrep"}) {
        SimRun v = sim({"--replay", side, "--verify", "--quiet"});
        EXPECT_EQ(v.status, 0) << side << ": " << v.err;
        TReplayFile f;
        std::string why;
        ASSERT_TRUE(ParseReplay(bytesof(dir / side), f, why)) << why;
        int remote = 0;
        for (auto &p : f.header.players)
            remote += p.remote;
        EXPECT_GE(remote, 2) << side << ": the other side's user and computer";
    }
}

} // namespace
#endif

// Recording a match and playing it back: the same frames on the logged
// values make the same match; a changed world or a damaged file is caught.
#include "world/worldfixture.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "frontend/afis.h"
#include "maps/maps_fixture.h"
#include "net/lobby.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "players/player.h"
#include "players/hostlobby.h"
#include "world/match.h"
#include "world/replaymatch.h"

namespace {

namespace fs = std::filesystem;

// What a match ended with, to compare a playback with its recording.
struct TOutcome {
    uint32_t checksum = 0;
    std::vector<std::tuple<std::string, float, int64_t, int, int>> players; // id, money, points, dead, buildings
    int nobuildings = 0;
    bool operator==(const TOutcome &) const = default;
};

TOutcome outcome()
{
    TOutcome o;
    o.checksum = worldchecksum();
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        if (players[i])
            o.players.emplace_back(players[i]->id, players[i]->Money, players[i]->points, players[i]->IsDead,
                                   players[i]->nobuild + players[i]->notow);
    o.nobuildings = tablelast(buildings, nobuildings);
    return o;
}

std::vector<uint8_t> slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class ReplayTest : public WorldTest {
protected:
    ScratchFolder folder;

    void TearDown() override
    {
        resetreplay();
        recordmatches = 0;
        replayrecordpath.clear();
        resetlobby();
        WorldTest::TearDown();
    }
    // The lobby's own steps: the user hosts a match on duel against one
    // Hard computer.
    void lobby(unsigned seed)
    {
        SeedRandom(seed);
        myname = "user";
        myr = 200, myg = 100, myb = 50;
        ASSERT_NE(hostagainstcomputer("duel", 3), nullptr);
    }
    void click(int x, int y, int button)
    {
        InputPointer(x, y);
        InputMouseDown(button);
        matchframe();
        InputMouseUp(button);
    }
    // The user builds an upgrade building and a collector station, selects with
    // a box and orders a move, between frames of a match against the computer.
    void scripted(int frames)
    {
        InputPointer(320, 240);
        for (int f = 0; f < frames; f++) {
            if (f == 60 || f == 800) {
                int key = f == 60 ? 'D' : 'S', x = f == 60 ? 200 : 470, y = f == 60 ? 150 : 200;
                InputKeyDown(key);
                matchframe();
                InputKeyUp(key);
                InputPointer(x, y);
                matchframe();
                click(x, y, 1);
                InputPointer(320, 240);
                continue;
            }
            if (f == 900) {
                InputPointer(150, 120);
                InputMouseDown(1);
                for (int k = 0; k < 10; k++) {
                    InputPointer(150 + 40 * k, 120 + 25 * k);
                    matchframe();
                }
                InputMouseUp(1);
                click(420, 200, 2);
                InputPointer(320, 240);
                continue;
            }
            if (f == 1000) {
                InputChar('g');
                InputKeyDown(VK_RETURN);
            }
            ASSERT_EQ(matchframe(), 1);
            InputKeyUp(VK_RETURN);
        }
    }
    TOutcome record(unsigned seed, int frames, const std::string &path)
    {
        lobby(seed);
        replayrecordpath = path;
        startmatch();
        scripted(frames);
        TOutcome o = outcome();
        endmatch();
        replayrecordpath.clear();
        return o;
    }
    // Plays a recording through; the real input is noise the match must not see.
    TOutcome playback(const std::string &path, int &state)
    {
        std::string why;
        EXPECT_TRUE(replayopen(path, false, why)) << why;
        startmatch();
        for (int f = 0; ReplayPlayState() == PLAY_ON && f < 100000; f++) {
            InputPointer(f % 640, f % 480);
            (f % 2 ? InputKeyDown : InputKeyUp)(VK_F7);
            (f % 3 ? InputMouseDown : InputMouseUp)(1);
            if (!matchframe())
                break;
        }
        state = ReplayPlayState();
        TOutcome o = outcome();
        endmatch();
        return o;
    }
};

TEST_F(ReplayTest, ScriptedMatchAgainstHardPlaysBackIdentically)
{
    TOutcome recorded = record(7, 1500, "match.vxrep");
    ASSERT_EQ(fs::exists("match.vxrep"), true);
    InputReset();
    resetworld();
    int state = -1;
    TOutcome played = playback("match.vxrep", state);
    EXPECT_EQ(state, PLAY_ENDED) << "frame " << ReplayDivergedAt() << ": " << ReplayWhy();
    std::string why;
    auto file = ReadReplay("match.vxrep", why);
    ASSERT_NE(file, nullptr) << why;
    EXPECT_GT(file->frames, 1500);
    EXPECT_EQ(ReplayFrames(), file->frames) << "every recorded frame played";
    EXPECT_TRUE(played == recorded);
    EXPECT_EQ(played.checksum, recorded.checksum);
    // the scripted build orders went through the log: the user built more
    // than the starting base's three collectors and barracks
    ASSERT_GE(played.players.size(), 2u);
    EXPECT_GT(std::get<4>(played.players[0]), 4) << "the user's buildings";
}

TEST_F(ReplayTest, ChangedWorldIsCaughtAtTheNextChecksum)
{
    record(3, 200, "short.vxrep");
    resetworld();
    std::string why;
    ASSERT_TRUE(replayopen("short.vxrep", false, why)) << why;
    players[2]->Money += 1; // what a change of behaviour would do
    startmatch();
    for (int f = 0; f < 300 && ReplayPlayState() == PLAY_ON; f++)
        matchframe();
    EXPECT_EQ(ReplayPlayState(), PLAY_DIVERGED);
    EXPECT_GE(ReplayDivergedAt(), 0);
    EXPECT_LE(ReplayDivergedAt(), REPLAY_CHECKEVERY) << "within the first chunk";
    EXPECT_NE(ReplayWhy().find("checksum"), std::string::npos) << ReplayWhy();
    ReplayStop();
    endmatch();
}

TEST_F(ReplayTest, PlaybackWritesNoFile)
{
    record(5, 120, "quiet.vxrep");
    fs::remove("hiscores.dat");
    resetworld();
    int state = -1;
    std::string why;
    ASSERT_TRUE(replayopen("quiet.vxrep", false, why)) << why;
    startmatch();
    while (ReplayPlayState() == PLAY_ON && matchframe()) {
    }
    // a write asked for during the playback goes nowhere
    TStream s;
    s.WriteInt(1);
    EXPECT_FALSE(WriteFile("written.dat", s));
    state = ReplayPlayState();
    endmatch();
    EXPECT_EQ(state, PLAY_ENDED);
    EXPECT_FALSE(fs::exists("written.dat"));
    ReplayStop();
    EXPECT_TRUE(WriteFile("written.dat", s)) << "after the playback writes count again";
}

// Every way a file can be bad: a clear refusal, never a crash.
TEST_F(ReplayTest, CutFlippedAndNewerFilesAreRefused)
{
    record(9, 300, "good.vxrep");
    std::vector<uint8_t> good = slurp("good.vxrep");
    TReplayFile f;
    std::string why;
    ASSERT_TRUE(ParseReplay(good, f, why)) << why;
    ASSERT_GT(good.size(), 200u);

    std::mt19937 pick(12345);
    for (int k = 0; k < 60; k++) {
        size_t at = k < 10 ? size_t(k) : pick() % good.size();
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(at));
        EXPECT_FALSE(ParseReplay(cut, f, why)) << "cut at " << at;
        EXPECT_FALSE(why.empty());
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= uint8_t(1 + pick() % 255);
        EXPECT_FALSE(ParseReplay(flipped, f, why)) << "flipped at " << at;
    }
    std::vector<uint8_t> newer = good;
    newer[8] = REPLAY_FORMAT + 1;
    EXPECT_FALSE(ParseReplay(newer, f, why));
    EXPECT_NE(why.find("newer version"), std::string::npos) << why;
    std::vector<uint8_t> other = good;
    other[0] = 'W';
    EXPECT_FALSE(ParseReplay(other, f, why));
    EXPECT_EQ(why, "not a Vexidor replay");

    // a file that parses but names another build plays only where asked to
    auto file = std::make_shared<TReplayFile>();
    ASSERT_TRUE(ParseReplay(good, *file, why));
    file->header.build = "0.0.0-elsewhere";
    EXPECT_FALSE(replayopenfile(file, false, why));
    EXPECT_NE(why.find("another build"), std::string::npos) << why;
    EXPECT_TRUE(replayopenfile(file, true, why)) << why;
    ReplayStop();
}

TEST_F(ReplayTest, GameRecordsIntoTheReplaysFolderUnderTheDateAndMap)
{
    recordmatches = 1;
    lobby(4);
    chosenmap = std::make_shared<tfile>();
    chosenmap->name = "duel";
    startmatch();
    scripted(100);
    endmatch();
    std::vector<std::string> names = ListFolder(REPLAYFOLDER);
    ASSERT_EQ(names.size(), 1u);
    std::string why;
    auto file = ReadReplay(std::string(REPLAYFOLDER) + "/" + names[0], why);
    ASSERT_NE(file, nullptr) << why;
    EXPECT_EQ(names[0], replayfilename(file->header.when, "duel"));
    EXPECT_EQ(names[0].size(), std::string("YYYY-MM-DD_HHMM_duel.vxrep").size()) << names[0];
    EXPECT_EQ(names[0].substr(15), "_duel.vxrep");
    EXPECT_EQ(file->header.map, "duel");
    ASSERT_EQ(file->header.players.size(), 2u);
    EXPECT_EQ(file->header.players[0].local, 1);
    EXPECT_EQ(file->header.players[1].dif, 3);
}

// A full disk or a folder that cannot be made: the match goes on, one
// notice, and no file under a replay's name.
TEST_F(ReplayTest, UnwritableRecordingLeavesNothingAndTheMatchGoesOn)
{
    std::set<std::shared_ptr<tafis>> notices;
    std::string says = "not recording";
    auto frames = [&](int n) {
        for (int f = 0; f < n; f++) {
            ASSERT_EQ(matchframe(), 1);
            for (int i = 1; i <= tablelast(afises, noafises); i++)
                if (afises[i] && afises[i]->tip.find(says) != std::string::npos)
                    notices.insert(afises[i]);
        }
    };
    recordmatches = 1;
    std::ofstream(REPLAYFOLDER) << "a file where the folder should be";
    lobby(4);
    startmatch();
    frames(60);
    EXPECT_EQ(notices.size(), 1u);
    endmatch();
    fs::remove(REPLAYFOLDER);
    says = "recording stopped";
    notices.clear();

    // a disk that fills: the file size limit stands in for it
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_IGN);
    lobby(4);
    startmatch();
    uintmax_t header = 0;
    for (auto &e : fs::directory_iterator(REPLAYFOLDER))
        header = e.file_size();
    ASSERT_GT(header, 0u) << "the recording has begun";
    struct rlimit small = old;
    small.rlim_cur = header + 1500; // room for a few chunks of frames, not for the match
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    frames(1200);
    endmatch();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(notices.size(), 1u);
    for (auto &e : fs::directory_iterator(REPLAYFOLDER))
        ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(ReplayTest, OnlyTheNewestHundredAreKept)
{
    fs::create_directory("r");
    for (int i = 0; i < 105; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "r/2026-01-%02d_%04d_duel.vxrep", 1 + i / 60, i % 60);
        std::ofstream(name) << "x";
    }
    std::ofstream("r/notes.txt") << "kept";
    prunereplays("r", 100);
    std::vector<std::string> left = ListFolder("r");
    EXPECT_EQ(left.size(), 101u);
    EXPECT_FALSE(fs::exists("r/2026-01-01_0004_duel.vxrep")) << "the oldest go";
    EXPECT_TRUE(fs::exists("r/2026-01-01_0005_duel.vxrep"));
    EXPECT_TRUE(fs::exists("r/2026-01-02_0044_duel.vxrep"));
    EXPECT_TRUE(fs::exists("r/notes.txt"));
}

} // namespace

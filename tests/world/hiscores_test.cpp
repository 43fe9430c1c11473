/*
 * Checks the high-score store in a scratch folder. The store reads records from file bytes while
 * skipping malformed input, writes them back, turns points into a score per minute, sorts by
 * score, records the players at the end of a match, cuts long names and keeps the old file when a
 * write fails. Record builds the on-disk form of one entry: an int name length, the name bytes and
 * then time and score as ints. Checks read HISCOREFILE back through parsehiscores to see what was
 * actually written.
 */
#include "maps/maps_fixture.h"
#include "world/worldfixture.h"

#include <climits>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "players/player.h"
#include "world/hiscores.h"

// Records as the file holds them.
static std::vector<uint8_t> Record(const std::string &name, int time, int score)
{
    // The name length comes first and the name bytes follow with no terminator.
    std::vector<uint8_t> out = Ints({int(name.size())});
    out.insert(out.end(), name.begin(), name.end());
    Append(out, Ints({time, score}));
    return out;
}

// Each name gets a trailing space, so no records give "" and one record gives "ann ".
static std::string Names(const std::vector<ths> &list)
{
    std::string s;
    for (const ths &h : list)
        s += h.name + " ";
    return s;
}

class Hiscores : public WorldTest {
protected:
    ScratchFolder folder;

    TPlayerRef scorer(const std::string &id, int64_t uppoints)
    {
        auto p = TPlayer::CPlayer(0, 0, 0, 1, 2, 3, 0, 0, nullptr);
        p->id = id;
        p->uppoints = uppoints;
        return p;
    }
};

// Each case writes, or removes, the file and reads it defensively. The result must be either no
// records or only the whole records before the first bad byte. The records read are then written
// back, and the new file must parse clean with the same names. From twelve good records only the
// best ten survive.
TEST_F(Hiscores, FileIsReadDefensivelyAndRewrittenClean)
{
    std::vector<uint8_t> twelve;
    for (int i = 0; i < 12; i++)
        Append(twelve, Record("p" + std::to_string(i), 1000, 100 - i));
    std::vector<uint8_t> garbage = Record("ann", 61000, 300);
    Append(garbage, Record("bob", 5000, 200));
    // Five stray bytes follow the two good records, too few to form another whole record.
    Append(garbage, {0xde, 0xad, 0xbe, 0xef, 0x01});
    std::vector<uint8_t> cutscore = Record("ann", 61000, 300);
    // The last two bytes of the score are cut off, leaving one incomplete record.
    cutscore.resize(cutscore.size() - 2);
    // The name length says 50, but only 11 bytes follow it.
    std::vector<uint8_t> longer = Ints({50});
    Append(longer, {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0});

    struct Case {
        const char *what;
        bool exists;
        std::vector<uint8_t> bytes;
        std::string names;
    } cases[] = {
        {"missing", false, {}, ""},
        {"empty", true, {}, ""},
        {"3 bytes", true, {1, 0, 0}, ""},
        {"one good record", true, Record("ann", 61000, 300), "ann "},
        {"name length -1", true, Ints({-1, 0, 0, 0}), ""},
        {"name length 2^31-1", true, Ints({INT_MAX, 0, 0, 0}), ""},
        {"name length over the cap", true, [] {
             // A length one past MAXSCORENAME is followed by enough bytes for that name plus time
             // and score. The cap alone must reject it.
             std::vector<uint8_t> b = Ints({MAXSCORENAME + 1});
             b.resize(b.size() + MAXSCORENAME + 1 + 8, 'x');
             return b;
         }(), ""},
        {"name longer than the rest", true, longer, ""},
        {"score cut", true, cutscore, ""},
        {"12 good records", true, twelve, "p0 p1 p2 p3 p4 p5 p6 p7 p8 p9 "},
        {"two good records then garbage", true, garbage, "ann bob "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed before every case, so "missing" really finds no file and no case
        // sees bytes from the one before.
        std::remove(HISCOREFILE);
        if (c.exists)
            WriteBytes(HISCOREFILE, c.bytes);
        std::vector<ths> read = readhiscores();
        EXPECT_EQ(Names(read), c.names);
        ASSERT_TRUE(writehiscores(read));
        bool clean = false;
        // The flag reports whether every byte formed whole records. The limit of 100 is far above
        // the ten records a file can hold.
        std::vector<ths> again = parsehiscores(ReadBytes(HISCOREFILE), 100, &clean);
        EXPECT_TRUE(clean) << "the rewritten file holds whole records only";
        EXPECT_EQ(Names(again), c.names);
    }
    // One plain record checks the field order: time is read first, then score.
    WriteBytes(HISCOREFILE, Record("ann", 61000, 300));
    std::vector<ths> one = readhiscores();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].time, 61000);
    EXPECT_EQ(one[0].score, 300);
}

// A score is points divided by whole seconds, times 60, clamped to 32 bits. A match under one
// second counts as one second. For 1000 points in 30000 ms: 1000 / 30 = 33, times 60 = 1980.
TEST_F(Hiscores, ScoresArePointsPerMinuteClampedTo32Bits)
{
    struct Case { int64_t points; int ms; int32_t score; } cases[] = {
        {1000, 30000, 1980},   // 1000 div 30 = 33, times 60
        {1000, 30999, 1980},   // whole seconds only
        {1000, 500, 60000},    // under a second counts as one
        {1000, 0, 60000},
        {int64_t(1) << 40, 1000, INT32_MAX}, // would wrap negative in 32 bits
        {INT64_MAX, 1000, INT32_MAX},
        {-(int64_t(1) << 40), 1000, INT32_MIN},
        {-120, 60000, -120},
    };
    for (auto c : cases)
        EXPECT_EQ(scoreof(c.points, c.ms), c.score) << c.points << " in " << c.ms;
}

// Entries are sorted best score first. Ties follow the exchange and not a stable order: B stays
// before C in the first case, while B moves ahead of A in the second.
TEST_F(Hiscores, ExchangeSortPutsTheBestFirst)
{
    auto list = [](std::initializer_list<std::pair<const char *, int>> entries) {
        std::vector<ths> l;
        for (auto &e : entries)
            l.push_back({e.first, 0, e.second});
        return l;
    };
    struct Case { std::vector<ths> in; std::string out; } cases[] = {
        {list({{"A", 50}, {"B", 80}, {"C", 80}}), "B C A "},
        {list({{"A", 2}, {"B", 2}, {"C", 3}}), "C B A "},
        {list({}), ""},
        {list({{"A", -5}, {"B", INT32_MAX}, {"C", 0}}), "B C A "},
    };
    for (auto &c : cases) {
        sorthiscores(c.in);
        EXPECT_EQ(Names(c.in), c.out);
    }
}

// One old entry and twelve scoring players compete after 30 s. "me" scores 1980, "old" keeps 1500,
// and each ci scores 60 i. The best ten are therefore me, old and c11 down to c4, and the
// zero-point player gets no entry. The in-memory table counts from 1, so c4 sits at hiscores[10].
TEST_F(Hiscores, RecordingAddsScoringPlayersOnceAndKeepsTheBestTen)
{
    WriteBytes(HISCOREFILE, Record("old", 9000, 1500));
    localplayer = scorer("me", 1000);
    scorer("none", 0); // no points, no entry
    for (int i = 1; i <= 11; i++)
        scorer("c" + std::to_string(i), 30 * i); // 60 i per minute
    // The match starts now and the headless clock moves on 30 s, so the recorded time is 30000.
    matchclock = Milliseconds();
    HeadlessAdvanceClock(30000);
    recordhiscores();

    std::vector<ths> file = parsehiscores(ReadBytes(HISCOREFILE), 100);
    ASSERT_EQ(file.size(), 10u) << "12 scoring players and one old entry, 10 written";
    EXPECT_EQ(file[0].name, "me");
    EXPECT_EQ(file[0].score, 1980);
    EXPECT_EQ(file[0].time, 30000);
    EXPECT_EQ(file[1].name, "old");
    EXPECT_EQ(Names(file), "me old c11 c10 c9 c8 c7 c6 c5 c4 ");
    EXPECT_EQ(myscore, 1980);
    EXPECT_EQ(myscoreset, 1);
    EXPECT_EQ(hiscorecount, 10);
    ASSERT_NE(hiscores[10], nullptr);
    EXPECT_EQ(hiscores[10]->name, "c4");
    EXPECT_EQ(recorded, 1);

    // Once recorded is set, another call writes nothing, even after a player's points jump.
    players[1]->uppoints = 999999;
    recordhiscores();
    EXPECT_EQ(readhiscores()[0].score, 1980) << "written once per match";

    // starthiscores clears both recorded and myscoreset for the next match.
    starthiscores();
    EXPECT_EQ(recorded, 0);
    EXPECT_EQ(myscoreset, 0) << "an earlier match's score highlights nothing";
}

TEST_F(Hiscores, LongNamesAreCutWhenWritten)
{
    // A 1000-character name is written cut to MAXSCORENAME, and the table entry matches the file
    // rather than the full name.
    localplayer = scorer(std::string(1000, 'n'), 60);
    recordhiscores();
    std::vector<ths> file = readhiscores();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].name, std::string(MAXSCORENAME, 'n'));
    ASSERT_NE(hiscores[1], nullptr);
    EXPECT_EQ(hiscores[1]->name, file[0].name) << "the table shows what the file holds";
    std::vector<ths> list = {{std::string(300, 'x'), 1, 2}};
    // encodehiscores with a 300-character name must give bytes that parsehiscores reads back as
    // one record.
    EXPECT_EQ(parsehiscores(encodehiscores(list), 10).size(), 1u) << "written in a form read back";
}

// A directory holding another directory sits at the temporary's name, so the write cannot finish.
// The old file must keep its exact bytes, while the table still shows both entries from memory.
TEST_F(Hiscores, FailedWriteLeavesTheOldFileAndShowsTheTable)
{
    std::vector<uint8_t> old = Record("old", 9000, 1500);
    WriteBytes(HISCOREFILE, old);
    // a stale temporary of this process that cannot be replaced
    std::filesystem::create_directory(hiscoretempname());
    std::filesystem::create_directory(hiscoretempname() + "/inside");
    localplayer = scorer("me", 1000);
    recordhiscores();
    EXPECT_EQ(ReadBytes(HISCOREFILE), old);
    EXPECT_EQ(hiscorecount, 2) << "shown from memory";
    std::filesystem::remove_all(hiscoretempname());

    // a working folder that is gone cannot be written, even by root
    resethiscores();
    std::filesystem::path gone = folder.dir / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    // The process's working folder is deleted while it is still inside it, so no file can be
    // created there.
    std::filesystem::remove(gone);
    recordhiscores();
    EXPECT_EQ(hiscorecount, 1);
    ASSERT_NE(hiscores[1], nullptr);
    EXPECT_EQ(hiscores[1]->name, "me");
    // The working folder goes back to the scratch folder so the fixture can clean up.
    std::filesystem::current_path(folder.dir);
}

/*
 * Keeps the high-score records. They are parsed and encoded as length-prefixed binary records,
 * read from the file, and written to a temporary file that is renamed into place. recordhiscores
 * runs once per match, guarded by recorded: it merges this match's scoring players into the file's
 * records, sorts them, keeps MAXSCORES, writes them and copies them into the shared hiscores table
 * through sethiscores. starthiscores clears the per-match flags; resethiscores also empties the
 * table and unhides it.
 */
#include "world/hiscores.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "players/player.h"
#include "world/world.h"

int recorded;
int hidescores;
int myscore;
int myscoreset;
int hiscorecount;

const char *const HISCOREFILE = "hiscores.dat";

// One record at the stream's position, or false when it is not whole and
// valid; the stream is then left where the record began.
static bool readrecord(TStream &in, ths &h)
{
    size_t start = in.pos;
    // Fewer than 4 bytes cannot hold the length, so nothing is consumed.
    if (in.Remaining() < 4)
        return false;
    int32_t n = in.ReadInt();
    // The name and both 4-byte integers must all be present; a length of 5 needs 13 bytes left.
    if (n < 0 || n > MAXSCORENAME || in.Remaining() < size_t(n) + 8) {
        in.pos = start;
        return false;
    }
    h.name = in.ReadString(size_t(n));
    h.time = in.ReadInt();
    h.score = in.ReadInt();
    return true;
}

std::vector<ths> parsehiscores(const std::vector<uint8_t> &bytes, int max, bool *clean)
{
    TStream in;
    in.bytes = bytes;
    std::vector<ths> list;
    ths h;
    // Reading stops at max records or at the first record that is not whole; whatever follows is
    // ignored.
    while (int(list.size()) < max && readrecord(in, h))
        list.push_back(h);
    if (clean)
        *clean = in.Eof();
    return list;
}

std::vector<uint8_t> encodehiscores(const std::vector<ths> &list)
{
    TStream out;
    for (const ths &h : list) {
        // Names are cut here too, so the written length never exceeds what readrecord accepts
        // back.
        std::string name = h.name.substr(0, MAXSCORENAME);
        out.WriteInt(int32_t(name.size()));
        out.WriteString(name);
        out.WriteInt(h.time);
        out.WriteInt(h.score);
    }
    return out.bytes;
}

std::vector<ths> readhiscores()
{
    std::shared_ptr<TStream> in = ReadFile(HISCOREFILE);
    if (!in)
        return {};
    return parsehiscores(in->bytes, MAXSCORES);
}

std::string hiscoretempname()
{
    return std::string(HISCOREFILE) + "." + std::to_string(long(getpid())) + ".tmp";
}

bool writehiscores(const std::vector<ths> &list)
{
    TStream out;
    out.bytes = encodehiscores(list);
    std::string temp = hiscoretempname();
    if (!WriteFile(temp, out)) {
        unlink(temp.c_str()); // a part written stays nowhere
        return false;
    }
    if (std::rename(temp.c_str(), HISCOREFILE) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

int32_t scoreof(int64_t points, int ms)
{
    // The division is by whole seconds with a floor of 1, so a 500 ms match divides by 1 rather
    // than by 0.
    int64_t seconds = std::max(int64_t(ms) / 1000, int64_t(1));
    // a wrapped score would turn negative and sort last
    int64_t perminute = points / seconds;
    // The bound is checked before multiplying by 60. For example, 3000 points in 90 s gives 3000 /
    // 90 = 33, stored as 1980.
    if (perminute > INT32_MAX / 60)
        return INT32_MAX;
    if (perminute < INT32_MIN / 60)
        return INT32_MIN;
    return int32_t(perminute * 60);
}

void sorthiscores(std::vector<ths> &list)
{
    for (size_t j = 0; j < list.size(); j++)
        for (size_t k = j + 1; k < list.size(); k++)
            if (list[j].score < list[k].score)
                std::swap(list[j], list[k]);
}

void createhiscoreentries()
{
    // Index 0 stays unused, and the index is also kept below MAXHISCORES.
    for (int i = 1; i <= MAXSCORES && i < MAXHISCORES; i++)
        hiscores[i] = std::make_shared<ths>();
}

void sethiscores(const std::vector<ths> &list)
{
    // Every old entry is dropped first, so an empty list leaves hiscorecount at 0 and no rows.
    for (auto &h : hiscores)
        h = nullptr;
    hiscorecount = 0;
    for (const ths &h : list) {
        if (hiscorecount >= MAXSCORES || hiscorecount + 1 >= MAXHISCORES)
            break;
        hiscorecount++;
        hiscores[hiscorecount] = std::make_shared<ths>(h);
    }
}

void recordhiscores()
{
    if (recorded)
        return;
    recorded = 1;
    std::vector<ths> list = readhiscores();
    // The match length is taken once and shared by every player's record.
    int ms = Milliseconds() - matchclock;
    int last = tablelast(players, noplayers);
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &p = players[i];
        // Players with no points add no record.
        if (!p || p->uppoints == 0)
            continue;
        ths h;
        h.name = p->id.substr(0, MAXSCORENAME);
        h.time = ms;
        h.score = scoreof(p->uppoints, ms);
        list.push_back(h);
        // The local score is remembered so that the table can highlight the rows with that score.
        if (p == localplayer) {
            myscore = h.score;
            myscoreset = 1;
        }
    }
    sorthiscores(list);
    if (list.size() > MAXSCORES)
        list.resize(MAXSCORES);
    // what could not be written still shows from memory
    writehiscores(list);
    sethiscores(list);
}

void starthiscores()
{
    recorded = 0;
    myscore = 0;
    myscoreset = 0;
}

void resethiscores()
{
    starthiscores();
    hidescores = 0;
    sethiscores({});
}

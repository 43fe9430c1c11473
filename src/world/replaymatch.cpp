/*
 * Records matches to replay files and plays them back. A recording opens with a header holding the
 * build, time, map bytes, a player summary and a byte snapshot of the starting world; it then
 * takes chunks from ReplayRecord until replaymatchend finishes it with the frame count. Playback
 * checks the build, resets the world, loads the map and the snapshot, then feeds chunks in order
 * through ReplayPlay while replayrun drives the normal match loop. Both sides hand worldchecksum
 * to the replay layer, and rec and play keep the state between calls.
 */
#include "world/replaymatch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "frontend/afis.h"
#include "frontend/options.h"
#include "maps/maps.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/replay_bytes.h"
#include "platform/replay_net.h"
#include "players/player.h"
#include "units/unit.h"
#include "world/match.h"
#include "world/world.h"

// Recording happens when this is set or replayrecordpath is non-empty.
int recordmatches = 0;
// A non-empty path is written instead of a dated file in the replay folder, and then old replays
// are not pruned.
std::string replayrecordpath;

namespace {

enum : size_t { MAXSTR = 4096 };

// writer is null when not recording, including after a failure; failed keeps only the first
// reason.
struct TRecording {
    std::unique_ptr<TReplayWriter> writer;
    std::string failed; // why the recording stopped, shown once
};
TRecording rec;

struct TPlayback {
    std::shared_ptr<TReplayFile> file;
    size_t next = 0; // chunk to inflate next
};
TPlayback play;

// ---- checksum

struct THash {
    // Each byte is xored in and then multiplied, so the hash depends on byte order as well as
    // content.
    uint32_t h = 2166136261u;
    void bytes(const void *p, size_t n)
    {
        auto *c = static_cast<const uint8_t *>(p);
        for (size_t i = 0; i < n; i++)
            h = (h ^ c[i]) * 16777619u;
    }
    void i(int64_t v) { bytes(&v, sizeof v); }
    void f(float v) { bytes(&v, sizeof v); }
    void unit(const TUnitRef &u)
    {
        // An empty slot still feeds a marker value, so which slots are empty changes the result.
        if (!u) {
            i(-1);
            return;
        }
        f(u->x);
        f(u->y);
        f(u->life);
    }
};

// ---- the world at the match start

// The player fields the lobby sets; the rest are as a new record has them.
struct TIntField {
    // Pointer to an int member; saveplayer and loadplayer walk playerints in the same order, so
    // the array order is the byte layout.
    int TPlayer::*m;
};
const TIntField playerints[] = {
    {&TPlayer::StartX}, {&TPlayer::StartY},     {&TPlayer::IsComp},    {&TPlayer::IsDead},   {&TPlayer::IsRemote},
    {&TPlayer::timer},  {&TPlayer::began},      {&TPlayer::na},        {&TPlayer::n},        {&TPlayer::ur},
    {&TPlayer::ug},     {&TPlayer::ub},         {&TPlayer::ChStrat},   {&TPlayer::xa},       {&TPlayer::ya},
    {&TPlayer::atk},    {&TPlayer::tim},        {&TPlayer::timmera},   {&TPlayer::dif},      {&TPlayer::massu},
    {&TPlayer::maxenergy}, {&TPlayer::nocolec}, {&TPlayer::nbofgen},   {&TPlayer::uptow},    {&TPlayer::MitraRange},
    {&TPlayer::LaserStun}, {&TPlayer::KamiSwarm}, {&TPlayer::mit},     {&TPlayer::las},      {&TPlayer::spe},
    {&TPlayer::lif},    {&TPlayer::dmg},        {&TPlayer::timer111},  {&TPlayer::noupg},    {&TPlayer::totu},
    {&TPlayer::hi},     {&TPlayer::readysince}, {&TPlayer::made},      {&TPlayer::firstattack},
};
// Same rule as playerints: written and read in this order as 32-bit floats.
float TPlayer::*const playerfloats[] = {&TPlayer::Money,  &TPlayer::energy, &TPlayer::OvSpeed,
                                        &TPlayer::OvLife, &TPlayer::OvDmg,  &TPlayer::lo,
                                        &TPlayer::earned};

// One-based position of o in order, 0 for null or absent: the third entry gives 3.
size_t objindex(const std::vector<TNetObjectRef> &order, const TNetObjectRef &o)
{
    if (!o)
        return 0;
    size_t i = size_t(std::find(order.begin(), order.end(), o) - order.begin());
    return i < order.size() ? i + 1 : 0;
}

// Reverse of objindex: 0 gives null, and an index past order's size marks the stream failed and
// also gives null.
TNetObjectRef objat(TBytesIn &in, const std::vector<TNetObjectRef> &order)
{
    uint64_t i = in.var();
    if (i > order.size())
        in.fail();
    return i == 0 || in.failed ? nullptr : order[size_t(i - 1)];
}

// Field order must match loadplayer exactly; the network object is stored as its index in order.
void saveplayer(TBytesOut &o, const TPlayer &p, const std::vector<TNetObjectRef> &order)
{
    for (auto &f : playerints)
        o.svar(p.*f.m);
    for (auto f : playerfloats)
        o.f32(p.*f);
    o.i64(p.uppoints);
    o.i64(p.points);
    o.str(p.id);
    o.str(p.Name);
    o.var(objindex(order, p.obj));
}

TPlayerRef loadplayer(TBytesIn &in, const std::vector<TNetObjectRef> &order)
{
    auto p = std::make_shared<TPlayer>();
    for (auto &f : playerints)
        p.get()->*f.m = int(in.svar());
    for (auto f : playerfloats)
        p.get()->*f = in.f32();
    p->uppoints = in.i64();
    p->points = in.i64();
    p->id = in.str(MAXSTR);
    p->Name = in.str(MAXSTR);
    p->obj = objat(in, order);
    return p;
}

void saveafis(TBytesOut &o, const tafis &a, const std::vector<TNetObjectRef> &order)
{
    for (int v : {a.x, a.y, a.stance, a.r, a.g, a.b, a.t1})
        o.svar(v);
    o.f32(a.timer);
    o.f32(a.t);
    o.str(a.tip);
    o.var(objindex(order, a.obj));
}

std::shared_ptr<tafis> loadafis(TBytesIn &in, const std::vector<TNetObjectRef> &order)
{
    auto a = std::make_shared<tafis>();
    for (int *v : {&a->x, &a->y, &a->stance, &a->r, &a->g, &a->b, &a->t1})
        *v = int(in.svar());
    a->timer = in.f32();
    a->t = in.f32();
    a->tip = in.str(MAXSTR);
    a->obj = objat(in, order);
    return a;
}

// A table of records with holes, as index and record.
template <class T, size_t N, class Save>
void savetable(TBytesOut &o, std::shared_ptr<T> (&table)[N], int count, Save save)
{
    // Layout is the last used index, then one presence byte per slot with the record after a 1;
    // slots 1 and 3 filled give 3, 1, record, 0, 1, record, which keeps indexes stable.
    int last = tablelast(table, count);
    o.var(size_t(last));
    for (int i = 1; i <= last; i++) {
        o.u8(table[i] ? 1 : 0);
        if (table[i])
            save(*table[i]);
    }
}

template <class T, size_t N, class Load>
void loadtable(TBytesIn &in, std::shared_ptr<T> (&table)[N], int &count, Load load)
{
    size_t last = in.count(N - 1);
    // The table is emptied before loading; each loaded record takes its slot number as place, and
    // count ends at the last filled slot.
    tablereset(table, count);
    for (size_t i = 1; i <= last && !in.failed; i++) {
        if (!in.u8())
            continue;
        std::shared_ptr<T> x = load();
        x->place = int(i);
        table[i] = x;
        count = int(i);
    }
}

// Snapshot order: random state, options, network objects (which fill order for later references),
// own object, players, the local player's slot, the afises table and afisrows; loadworld reads the
// same sequence.
std::vector<uint8_t> saveworld()
{
    TBytesOut o;
    TRandomStream r = RandomState();
    o.i64(int64_t(r.s0));
    o.i64(int64_t(r.s1));
    for (int v : {ishost, spectating, useserverlist, motionblur, nostars, compression, myr, myg, myb, mapplayers})
        o.svar(v);
    o.str(myname);
    std::vector<TNetObjectRef> order;
    NetReplaySave(host, o, order);
    o.var(objindex(order, myobj));
    savetable(o, players, noplayers, [&](const TPlayer &p) { saveplayer(o, p, order); });
    int local = 0;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        local = players[i] == localplayer ? i : local;
    o.var(size_t(local));
    savetable(o, afises, noafises, [&](const tafis &a) { saveafis(o, a, order); });
    for (int v : afisrows)
        o.u8(uint8_t(v));
    return o.b;
}

bool loadworld(const std::vector<uint8_t> &bytes)
{
    TBytesIn in(bytes);
    TRandomStream r;
    r.s0 = uint64_t(in.i64());
    r.s1 = uint64_t(in.i64());
    for (int *v : {&ishost, &spectating, &useserverlist, &motionblur, &nostars, &compression, &myr, &myg, &myb,
                   &mapplayers})
        *v = int(in.svar());
    myname = in.str(MAXSTR);
    std::vector<TNetObjectRef> order;
    THostRef h = NetReplayLoad(in, order);
    if (!h)
        return false;
    host = h;
    myobj = objat(in, order);
    loadtable(in, players, noplayers, [&] { return loadplayer(in, order); });
    size_t local = in.count(MAXPLAYERS - 1, 0);
    localplayer = local ? players[local] : nullptr;
    loadtable(in, afises, noafises, [&] { return loadafis(in, order); });
    for (int &v : afisrows)
        v = in.u8();
    // nostars comes from the file, so it is kept between 0 and MAXSTARS - 1.
    nostars = std::clamp(nostars, 0, int(MAXSTARS) - 1);
    SetRandomState(r);
    return in.done();
}

std::vector<TReplayPlayerInfo> playerlist()
{
    std::vector<TReplayPlayerInfo> out;
    for (int i = 1; i <= tablelast(players, noplayers); i++) {
        const TPlayerRef &p = players[i];
        if (!p)
            continue;
        TReplayPlayerInfo q;
        q.id = p->id;
        q.team = p->Name;
        q.dif = p->IsComp || p->dif ? p->dif : 0;
        q.remote = p->IsRemote;
        q.local = p == localplayer;
        q.spectator = p->IsDead;
        q.r = p->ur, q.g = p->ug, q.b = p->ub;
        out.push_back(q);
    }
    return out;
}

std::string mapname()
{
    return chosenmap && !chosenmap->name.empty() ? chosenmap->name : "map";
}

// ---- recording

void stoprecording(const std::string &why)
{
    if (rec.failed.empty())
        rec.failed = why;
    rec.writer.reset(); // abandons the hidden file
}

void notice(const std::string &text) { tafis::cafis(text, 255, 80, 80, 1, 0); }

std::string recordingpath(int64_t when)
{
    if (!replayrecordpath.empty())
        return replayrecordpath;
    if (FileType(REPLAYFOLDER) != FILETYPE_DIR && !CreateFolder(REPLAYFOLDER))
        return "";
    return std::string(REPLAYFOLDER) + "/" + replayfilename(when, mapname());
}

} // namespace

// Hashes each player slot (its index, negated for a hole, then money, energy, points and flags),
// each building with its type and unit slots 1 to UNITSLOTS - 1, and the replica tables; floats
// are hashed by their bits.
uint32_t worldchecksum()
{
    THash h;
    for (int i = 1; i <= tablelast(players, noplayers); i++) {
        const TPlayerRef &p = players[i];
        h.i(p ? i : -i);
        if (!p)
            continue;
        h.f(p->Money);
        h.f(p->energy);
        h.i(p->points);
        h.i(p->IsDead);
        h.i(p->notow);
        h.i(p->nobuild);
    }
    for (int i = 1; i <= tablelast(buildings, nobuildings); i++) {
        const TUnitRef &b = buildings[i];
        h.unit(b);
        if (!b)
            continue;
        h.bytes(b->unittype.data(), b->unittype.size());
        for (int k = 1; k < UNITSLOTS; k++)
            h.unit(b->Units[k]);
    }
    for (int i = 1; i <= tablelast(runits, norunits); i++)
        h.unit(runits[i]);
    for (int i = 1; i <= tablelast(rbuildings, norbuildings); i++)
        h.unit(rbuildings[i]);
    return h.h;
}

// Date to the minute in local time, then the map name with every character other than letters,
// digits, - and _ turned into _ and cut to 64; map Red Sea! becomes Red_Sea_.
std::string replayfilename(int64_t when, const std::string &map)
{
    std::time_t t = std::time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H%M", &tm);
    std::string safe;
    for (char c : map)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return std::string(date) + "_" + (safe.empty() ? "map" : safe.substr(0, 64)) + ".vxrep";
}

void prunereplays(const std::string &folder, int keep)
{
    std::vector<std::string> names;
    for (const std::string &n : ListFolder(folder))
        if (n.size() > 6 && n[0] != '.' && n.compare(n.size() - 6, 6, ".vxrep") == 0)
            names.push_back(n);
    // the names start with the date: their order is the age
    std::sort(names.begin(), names.end());
    // Deletes the oldest until keep remain, with a negative keep counting as 0; with 12 files and
    // keep 10, the first two sorted names go.
    for (size_t i = 0; i + size_t(std::max(keep, 0)) < names.size(); i++)
        DeleteFile(folder + "/" + names[i]);
}

void replaymatchstart()
{
    // Nothing is recorded while the replay layer is not off, or when neither recording option is
    // set.
    if (ReplayMode() != REPLAY_OFF || (!recordmatches && replayrecordpath.empty()))
        return;
    rec = TRecording();
    TReplayHeader h;
    h.build = ReplayBuildId();
    h.when = int64_t(std::time(nullptr));
    h.map = mapname();
    h.mapbytes = EncodeMap(currentmap());
    h.players = playerlist();
    // The snapshot is taken before startmatch changes the world, as this runs first in startmatch.
    h.world = saveworld();
    std::string path = recordingpath(h.when);
    rec.writer = std::make_unique<TReplayWriter>();
    if (path.empty() || !rec.writer->Open(path, h)) {
        stoprecording(path.empty() ? "cannot make the folder " REPLAYFOLDER : rec.writer->Why());
        notice("not recording this match: " + rec.failed);
        return;
    }
    // Each chunk is written as it comes; a failed write drops the writer, so the notice appears
    // once and later chunks are ignored.
    ReplayRecord(
        [](const TReplayChunk &c) {
            if (rec.writer && !rec.writer->Chunk(c)) {
                stoprecording(rec.writer->Why());
                notice("recording stopped: " + rec.failed);
            }
        },
        worldchecksum);
}

void replaymatchend()
{
    if (ReplayMode() != REPLAY_RECORD)
        return;
    // The replay layer is stopped even if the writer already failed, and its frame count goes to
    // Finish.
    long long frames = ReplayStopRecording();
    if (!rec.writer)
        return;
    if (!rec.writer->Finish(frames)) {
        stoprecording(rec.writer->Why());
        notice("the recording of this match was not kept: " + rec.failed);
        return;
    }
    rec.writer.reset();
    if (replayrecordpath.empty())
        prunereplays(REPLAYFOLDER, REPLAYKEEP);
}

bool replayopenfile(const std::shared_ptr<TReplayFile> &file, bool anybuild, std::string &why)
{
    // Any running replay and the previous playback state are cleared before the checks, so a
    // failed open leaves nothing playing.
    ReplayStop();
    play = TPlayback();
    if (!file)
        return false;
    if (!anybuild && file->header.build != ReplayBuildId()) {
        why = "the replay was recorded by another build of Vexidor (" + file->header.build + ")";
        return false;
    }
    // The world is reset before the map and snapshot load; a damaged snapshot resets it again so
    // no half-loaded world remains.
    resetworld();
    if (!loadmapbytes(file->header.map, file->header.mapbytes)) {
        why = "the replay's map is damaged";
        return false;
    }
    if (!loadworld(file->header.world)) {
        resetworld();
        why = "the replay is damaged (world)";
        return false;
    }
    play.file = file;
    ReplayPlay(
        [](TReplayChunk &chunk, std::string &reason) {
            // Returns false once every chunk was handed out.
            if (!play.file || play.next >= play.file->chunks.size())
                return false;
            return play.file->Inflate(play.next++, chunk, reason);
        },
        worldchecksum);
    return true;
}

bool replayopen(const std::string &path, bool anybuild, std::string &why)
{
    return replayopenfile(ReadReplay(path, why), anybuild, why);
}

const TReplayHeader &replayheader()
{
    static const TReplayHeader none;
    return play.file ? play.file->header : none;
}

long long replaylength() { return play.file ? play.file->frames : 0; }

int replayrun()
{
    startmatch();
    // The normal match loop runs until playback leaves PLAY_ON or the user leaves; playback still
    // on afterwards means the match stopped first, which is reported as a divergence.
    while (ReplayPlayState() == PLAY_ON && matchframe()) {
    }
    if (ReplayPlayState() == PLAY_ON)
        ReplayDiverge("the match ended before the recording did");
    int state = ReplayPlayState();
    endmatch();
    return state;
}

void resetreplay()
{
    ReplayStop();
    rec = TRecording();
    play = TPlayback();
}

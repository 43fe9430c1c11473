// Plays one set-up match with the game's own match frame, watching from the
// outside: live units and buildings per owner, earnings, the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/net.h"
#include "platform/replay.h"
#include "players/player.h"
#include "sim.h"
#include "units/path.h"
#include "units/unit.h"
#include "world/match.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The live objects of the last frame, by address; the references keep the
// addresses from being reused while they are compared.
struct TSeen {
    std::vector<std::pair<const TUnit *, TUnitRef>> units, builds;
};

void addlive(std::vector<std::pair<const TUnit *, TUnitRef>> &out, const TUnitRef &u)
{
    if (u && u->life > 0)
        out.push_back({u.get(), u});
}

// Local units and buildings alive now, sorted by address.
void livenow(TSeen &now)
{
    int last = tablelast(buildings, nobuildings);
    for (int i = 1; i <= last; i++) {
        const TUnitRef &b = buildings[i];
        addlive(now.builds, b);
        if (!b || b->unittype != "baracks")
            continue;
        for (int k = 1; k < UNITSLOTS; k++)
            addlive(now.units, unitslot(b, k));
    }
    std::sort(now.units.begin(), now.units.end());
    std::sort(now.builds.begin(), now.builds.end());
}

TSimPlayer *owner(TSimResult &r, const TUnit &u)
{
    int i = u.compowned;
    return i >= 1 && i <= int(r.players.size()) ? &r.players[size_t(i - 1)] : nullptr;
}

// Objects that appeared are built, objects that went away are lost.
void countchanges(TSimResult &r, const std::vector<std::pair<const TUnit *, TUnitRef>> &was,
                  const std::vector<std::pair<const TUnit *, TUnitRef>> &is, int TSimPlayer::*built,
                  int TSimPlayer::*lost)
{
    size_t i = 0, j = 0;
    while (i < was.size() || j < is.size()) {
        if (j == is.size() || (i < was.size() && was[i].first < is[j].first)) {
            if (TSimPlayer *p = owner(r, *was[i].first))
                p->*lost += 1;
            i++;
        } else if (i == was.size() || is[j].first < was[i].first) {
            if (TSimPlayer *p = owner(r, *is[j].first))
                p->*built += 1;
            j++;
        } else {
            i++, j++;
        }
    }
}

// This side's user and the other side's: they watch and fight for no team.
static bool watcher(const TPlayerRef &p)
{
    return p == localplayer || p->id == SIMWATCHER || p->id == SIMJOINER;
}

void syncplayers(TSimResult &r)
{
    int last = tablelast(players, noplayers);
    if (int(r.players.size()) < last)
        r.players.resize(size_t(last));
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &p = players[i];
        TSimPlayer &s = r.players[size_t(i - 1)];
        if (!p)
            continue;
        s.id = p->id;
        s.dif = p->dif;
        s.remote = p->IsRemote;
        // the watching users (this side's and the other side's) play for no team
        s.team = !watcher(p) && p->Name.rfind("team ", 0) == 0 ? std::atoi(p->Name.c_str() + 5) : 0;
        s.earned = p->earned; // what its collector stations credited
        s.made = p->made;
    }
}

// The alliance keys of the fighting players still alive; "" when none
// or more than one.
std::string lastteam(int &teams)
{
    std::string key;
    teams = 0;
    int last = tablelast(players, noplayers);
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &p = players[i];
        if (!p || watcher(p) || p->IsDead)
            continue;
        if (teams == 0) {
            key = p->Name;
            teams = 1;
        } else if (p->Name != key) {
            teams = 2;
            return "";
        }
    }
    return key;
}

void finish(TSimResult &r, const std::string &key)
{
    r.winner = key;
    for (auto &p : r.players)
        if (!key.empty() && p.team && "team " + std::to_string(p.team) == key)
            r.winners.push_back(p.id);
}

// The other process's players still in the match.
int remotefighters()
{
    int n = 0;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        n += players[i] && players[i]->IsRemote && !players[i]->IsDead && !watcher(players[i]);
    return n;
}

} // namespace

long residentkb()
{
    FILE *f = std::fopen("/proc/self/statm", "r");
    long pages = 0, rss = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2)
            rss = 0;
        std::fclose(f);
    }
    return rss * 4;
}

TSimResult runsimmatch(const TSimArgs &a, const std::string &map, unsigned seed, int net)
{
    TSimResult r;
    r.map = map;
    r.seed = seed;
    r.net = net;
    TSeen was;
    Clock::time_point begin = Clock::now(), lastprogress = begin;
    THostRef h = host;
    startmatch();
    int start = matchstart;
    int seenpeer = 0;
    // a playback ends with its recording, not when one team is left
    bool replaying = ReplayMode() == REPLAY_PLAY;
    for (r.frames = 0; r.frames < a.frames;) {
        if (a.speed > 0) {
            double due = double(r.frames) / 60.0 / a.speed;
            double ahead = due - since(begin);
            if (ahead > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
        if (!matchframe())
            break;
        r.frames++;
        syncplayers(r);
        TSeen now;
        livenow(now);
        countchanges(r, was.units, now.units, &TSimPlayer::ubuilt, &TSimPlayer::ulost);
        countchanges(r, was.builds, now.builds, &TSimPlayer::bbuilt, &TSimPlayer::blost);
        was = std::move(now);
        int units = int(was.units.size()) + norunits;
        int builds = int(was.builds.size()) + norbuildings;
        r.peakunits = std::max(r.peakunits, units);
        r.unitframes += units;
        r.peakbuildings = std::max(r.peakbuildings, builds);
        if (net) {
            r.peerunits = std::max(r.peerunits, norunits);
            r.peerbuildings = std::max(r.peerbuildings, norbuildings);
            int remote = 0;
            for (auto &p : r.players)
                remote += p.remote;
            r.peerplayers = std::max(r.peerplayers, remote);
            int fighting = remotefighters();
            seenpeer = seenpeer || fighting > 0;
            // a killed process shows as a closed link or as players gone dead
            if (r.peerleftframe < 0 && seenpeer && (HostPeers(h) == 0 || fighting == 0)) {
                r.peerleftframe = r.frames;
                std::string why = HostDropReason(h);
                std::fprintf(stderr, "vexidor-sim: the other side is gone at frame %lld%s%s\n", r.frames,
                             why.empty() ? "" : ": ", why.c_str());
            }
        }
        if (a.killafter && r.frames >= a.killafter)
            std::_Exit(9); // a crash stand-in for tests: nothing is torn down
        if (a.rssevery && r.frames % a.rssevery == 0)
            std::fprintf(stderr, "frame %lld  %.1f simulated min  rss %ld kB\n", r.frames,
                         (Milliseconds() - start) / 60000.0, residentkb());
        if (a.progress && since(lastprogress) > 5) {
            lastprogress = Clock::now();
            std::fprintf(stderr, "frame %lld  %.1f simulated min  %d units alive\n", r.frames,
                         (Milliseconds() - start) / 60000.0, units);
        }
        int teams;
        std::string key = lastteam(teams);
        if (replaying) {
            if (ReplayPlayState() != PLAY_ON) {
                finish(r, teams <= 1 ? key : "");
                break;
            }
        } else if (teams <= 1 && (!net || seenpeer)) {
            finish(r, key);
            break;
        }
    }
    r.simsec = (Milliseconds() - start) / 1000.0;
    r.wallsec = since(begin);
    r.searches = pathsearches;
    r.meancost = pathsearches ? double(pathexpandedsum) / double(pathsearches) : 0;
    TNetStats st = HostStats(h);
    r.bytes = st.bytessent;
    r.bytesin = st.bytesreceived;
    endmatch();
    return r;
}

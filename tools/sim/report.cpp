// The outcome of a match in words or as one JSON object.
#include <cstdio>
#include <sstream>

#include "sim.h"

static std::string quoted(const std::string &s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Through the unsigned cast, bytes from 0x80 up are not taken for control bytes where char
        // is signed, so they are copied unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Rounds to `digits` decimals the way printf does, so fixed(1.23456, 3) gives "1.235".
static std::string fixed(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Frames per wall second, for example 108000 frames in 12 s gives 9000. It is 0 when no wall time
// was measured, so there is no division by zero.
static double fps(const TSimResult &r) { return r.wallsec > 0 ? r.frames / r.wallsec : 0; }
// Wall time per unit and frame over the whole match.
static double perunit(const TSimResult &r) { return r.unitframes ? r.wallsec * 1e6 / r.unitframes : 0; }

// Builds one JSON object on one line with no spaces. The winner is null for a draw. Players of the
// other process and team 0 players are left out, and the peer object appears only in a two-process
// match.
std::string resultjson(const TSimResult &r)
{
    std::ostringstream o;
    o << "{\"map\":" << quoted(r.map) << ",\"seed\":" << r.seed << ",\"winner\":"
      << (r.winner.empty() ? "null" : quoted(r.winner)) << ",\"winners\":[";
    for (size_t i = 0; i < r.winners.size(); i++)
        o << (i ? "," : "") << quoted(r.winners[i]);
    o << "],\"frames\":" << r.frames << ",\"simulated_s\":" << fixed(r.simsec, 3)
      << ",\"wall_s\":" << fixed(r.wallsec, 3) << ",\"fps\":" << fixed(fps(r), 1)
      << ",\"us_per_unit_frame\":" << fixed(perunit(r), 3) << ",\"peak_units\":" << r.peakunits << ",\"peak_buildings\":" << r.peakbuildings
      << ",\"path_searches\":" << r.searches << ",\"path_mean_cost\":" << fixed(r.meancost, 2)
      << ",\"replicated_bytes\":" << r.bytes << ",\"players\":[";
    bool first = true;
    for (const TSimPlayer &p : r.players) {
        // Team 0 marks the watching users. Remote players are reported through the peer figures
        // instead.
        if (p.remote || !p.team)
            continue;
        o << (first ? "" : ",") << "{\"id\":" << quoted(p.id) << ",\"difficulty\":" << quoted(difficultyname(p.dif))
          << ",\"team\":" << p.team << ",\"money_earned\":" << fixed(p.earned, 0)
          << ",\"units_made\":" << p.made << ",\"units_built\":" << p.ubuilt << ",\"units_lost\":" << p.ulost
          << ",\"buildings_built\":" << p.bbuilt << ",\"buildings_lost\":" << p.blost << "}";
        first = false;
    }
    o << "]";
    // The peer's byte rate is per simulated second, not per wall second, and it is 0 when no
    // simulated time passed.
    if (r.net)
        o << ",\"peer\":{\"players\":" << r.peerplayers << ",\"units\":" << r.peerunits
          << ",\"buildings\":" << r.peerbuildings << ",\"bytes_received\":" << r.bytesin
          << ",\"bytes_per_s\":" << fixed(r.simsec > 0 ? r.bytesin / r.simsec : 0, 0)
          << ",\"left_at_frame\":" << r.peerleftframe << "}";
    o << "}";
    return o.str();
}

// With json set, prints the same line resultjson builds. Otherwise prints the same figures as
// text, where real time is fps/60 because a simulated second is 60 frames: 9000 frames/s shows as
// 150.0x.
void printresult(const TSimResult &r, int json)
{
    if (json) {
        std::printf("%s\n", resultjson(r).c_str());
        std::fflush(stdout);
        return;
    }
    std::string who;
    for (size_t i = 0; i < r.winners.size(); i++)
        who += (i ? ", " : "") + r.winners[i];
    // An empty key means there was no single team left. Either nobody was alive, or the frame
    // limit came first.
    if (r.winner.empty())
        std::printf("winner: none (draw)\n");
    else
        std::printf("winner: %s (%s)\n", r.winner.c_str(), who.c_str());
    std::printf("map %s  seed %u  frames %lld  simulated %.1f s\n", r.map.c_str(), r.seed, r.frames, r.simsec);
    std::printf("wall %.2f s  %.0f frames/s  %.1fx real time  %.2f us per unit and frame\n", r.wallsec, fps(r),
                fps(r) / 60, perunit(r));
    std::printf("peak units %d  peak buildings %d\n", r.peakunits, r.peakbuildings);
    std::printf("path searches %lld  mean cost %.2f tiles\n", r.searches, r.meancost);
    std::printf("replicated bytes %llu\n", r.bytes);
    for (const TSimPlayer &p : r.players) {
        if (p.remote || !p.team)
            continue;
        // The "seen" count is ubuilt, the units that appeared between frames, next to "made", the
        // player's own count.
        std::printf("player %s (%s, team %d): money earned %.0f  units made %d seen %d lost %d  buildings built %d lost %d\n",
                    p.id.c_str(), difficultyname(p.dif), p.team, p.earned, p.made, p.ubuilt, p.ulost, p.bbuilt, p.blost);
    }
    if (r.net) {
        std::printf("saw of the other: %d players  peak %d units  peak %d buildings  %llu bytes in  %.0f bytes/s\n",
                    r.peerplayers, r.peerunits, r.peerbuildings, r.bytesin, r.simsec > 0 ? r.bytesin / r.simsec : 0);
        // peerleftframe stays at -1 unless the other side was noticed gone.
        if (r.peerleftframe >= 0)
            std::printf("the other side is gone at frame %lld\n", r.peerleftframe);
    }
    std::fflush(stdout);
}

/*
 * Parses the simulator's command line into TSimArgs. parseargs walks argv: three flags stand
 * alone, and every other name takes the next argument as its value and goes to option, which sets
 * one field or fails. consistent then checks how the options combine and fills in defaults for
 * players, teams and speed. Any failure returns false at once with a message in error.
 */
#include "args.h"

#include <cerrno>
#include <cstdlib>

// Position in this array is the difficulty number, so "random" is 0.
static const char *difwords[] = {"random", "easy", "normal", "hard", "ammaser"};

int difficultyof(const std::string &word)
{
    // 5 is the size of difwords.
    for (int i = 0; i < 5; i++)
        if (word == difwords[i])
            return i;
    return -1;
}

// Out-of-range numbers give "?".
const char *difficultyname(int dif) { return dif >= 0 && dif <= 4 ? difwords[dif] : "?"; }

// Empty pieces are kept: "a,,b" gives "a", "", "b", and "" gives one empty string, which the list
// parsers then refuse.
std::vector<std::string> splitlist(const std::string &s)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return out;
        start = comma + 1;
    }
}

// A whole decimal number in lo..hi.
static bool number(const std::string &s, long long lo, long long hi, long long &out)
{
    // Digits only, so no sign or space; at most 18 digits keeps strtoll within range.
    if (s.empty() || s.size() > 18)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    out = std::strtoll(s.c_str(), nullptr, 10);
    return out >= lo && out <= hi;
}

static bool playerlist(const std::string &s, TSimArgs &a, std::string &error)
{
    a.difs.clear();
    for (const std::string &w : splitlist(s)) {
        int d = difficultyof(w);
        if (d < 0) {
            error = "unknown difficulty \"" + w + "\" (easy, normal, hard, ammaser or random)";
            return false;
        }
        a.difs.push_back(d);
    }
    return true;
}

static bool teamlist(const std::string &s, TSimArgs &a, std::string &error)
{
    a.teams.clear();
    for (const std::string &w : splitlist(s)) {
        long long t;
        if (!number(w, 1, 99, t)) {
            error = "bad team \"" + w + "\" (a number 1..99 per player)";
            return false;
        }
        a.teams.push_back(int(t));
    }
    return true;
}

static bool joinaddress(const std::string &s, TSimArgs &a, std::string &error)
{
    // Splitting at the last colon keeps an IPv6 host whole: "::1:5000" gives host "::1" and port
    // 5000. A colon at position 0 means an empty host and is refused.
    size_t colon = s.rfind(':');
    long long port;
    if (colon == std::string::npos || colon == 0 || !number(s.substr(colon + 1), 1, 65535, port)) {
        error = "bad address \"" + s + "\" (ADDR:PORT)";
        return false;
    }
    a.joinaddr = s.substr(0, colon);
    a.joinport = int(port);
    return true;
}

static bool option(const std::string &name, const std::string &value, TSimArgs &a, std::string &error)
{
    long long n;
    if (name == "--map") {
        a.map = value;
        // The assignment inside the expression stores the message and yields false.
        return !value.empty() || (error = "empty map name", false);
    }
    if (name == "--players")
        return playerlist(value, a, error);
    if (name == "--teams")
        return teamlist(value, a, error);
    if (name == "--join")
        return joinaddress(value, a, error);
    if (name == "--replay" || name == "--record") {
        (name == "--replay" ? a.replay : a.record) = value;
        return !value.empty() || (error = "empty file name for " + name, false);
    }
    // Ranges per numeric option; the --seed ceiling is the largest 32-bit unsigned value.
    struct {
        const char *name;
        long long lo, hi;
    } numeric[] = {{"--frames", 1, 1000000000}, {"--seed", 0, 4294967295LL}, {"--games", 1, 100000},
                   {"--host", 1, 65535},        {"--workers", 1, 2},         {"--kill-after", 1, 1000000000},
                   {"--rss-every", 1, 1000000000}};
    for (auto &o : numeric) {
        if (name != o.name)
            continue;
        if (!number(value, o.lo, o.hi, n)) {
            error = "bad value \"" + value + "\" for " + name;
            return false;
        }
        if (name == "--frames")
            a.frames = n;
        else if (name == "--seed")
            a.seed = unsigned(n);
        else if (name == "--games")
            a.games = int(n);
        else if (name == "--host")
            a.hostport = int(n);
        else if (name == "--workers")
            a.workers = int(n);
        else if (name == "--kill-after")
            a.killafter = int(n);
        else
            a.rssevery = int(n);
        return true;
    }
    if (name == "--speed") {
        char *end = nullptr;
        // errno is cleared so that only a range error from this strtod call is seen.
        errno = 0;
        double v = std::strtod(value.c_str(), &end);
        // The negated test also refuses NaN: "0" fails, while "1e3" passes.
        if (value.empty() || *end || errno || !(v > 0 && v <= 1000)) {
            error = "bad value \"" + value + "\" for --speed";
            return false;
        }
        a.speed = v;
        return true;
    }
    error = "unknown option " + name;
    return false;
}

static bool consistent(TSimArgs &a, std::string &error)
{
    if (a.verify && a.replay.empty()) {
        error = "--verify checks a --replay";
        return false;
    }
    if (!a.replay.empty() && (!a.record.empty() || a.hostport || !a.joinaddr.empty() || a.games > 1)) {
        error = "--replay plays one recording: no --record, --host, --join or --games with it";
        return false;
    }
    if (!a.record.empty() && a.games > 1) {
        error = "--record records one match: no --games with it";
        return false;
    }
    // Network mode means hosting or joining.
    int net = a.hostport || !a.joinaddr.empty();
    // The defaults are one player at difficulty 3 in network mode and two such players otherwise.
    if (a.difs.empty())
        a.difs = net ? std::vector<int>{3} : std::vector<int>{3, 3};
    if (a.teams.empty()) {
        for (size_t i = 0; i < a.difs.size(); i++)
            a.teams.push_back(net ? (a.hostport ? 1 : 2) : int(i) + 1);
    }
    // Explicit teams must match the player count, e.g. three teams for two players fails.
    if (a.teams.size() != a.difs.size()) {
        error = "--teams names " + std::to_string(a.teams.size()) + " teams for " +
                std::to_string(a.difs.size()) + " players";
        return false;
    }
    if (a.hostport && !a.joinaddr.empty()) {
        error = "--host and --join exclude each other";
        return false;
    }
    if (net && a.games > 1) {
        error = "--games plays single-process matches only";
        return false;
    }
    if (!net) {
        // Locally at least two teams are needed: "--teams 2,2" is refused.
        size_t i = 1;
        while (i < a.teams.size() && a.teams[i] == a.teams[0])
            i++;
        if (i == a.teams.size()) {
            error = "every player is on one team: nobody to fight";
            return false;
        }
    }
    // A network match with speed left at 0 runs at 1.
    if (net && a.speed == 0)
        a.speed = 1;
    return true;
}

bool parseargs(int argc, char **argv, TSimArgs &a, std::string &error)
{
    for (int i = 1; i < argc; i++) {
        std::string name = argv[i];
        if (name == "--json") {
            a.json = 1;
            continue;
        }
        if (name == "--quiet") {
            a.progress = 0;
            continue;
        }
        if (name == "--verify") {
            a.verify = 1;
            continue;
        }
        // A name with nothing after it is reported as a missing value if it starts with "--", and
        // otherwise as a stray argument.
        if (i + 1 >= argc) {
            error = name.rfind("--", 0) == 0 ? "missing value for " + name : "unexpected argument " + name;
            return false;
        }
        // The next argument is consumed as the value even if it looks like an option, such as
        // "--json".
        if (!option(name, argv[++i], a, error))
            return false;
    }
    return consistent(a, error);
}

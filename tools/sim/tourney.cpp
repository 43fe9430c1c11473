// Tournaments: N matches per map with seeds S, S+1, ... and start positions
// moved round by one place per game, played in worker processes forked from
// the started-up simulator, so every match begins from the same state.
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "sim.h"

namespace {

// One game of one map. pid stays 0 until it is forked, fd is -1 while no pipe is open, and out
// collects what the worker wrote.
struct TJob {
    size_t map;
    int game;
    pid_t pid = 0;
    int fd = -1;
    std::string out;
};

// The line a worker sends before its JSON: frames, winner's team, and each
// player's difficulty:team.
std::string summary(const TSimResult &r)
{
    // Skips the "team " prefix of the key, so "team 2" gives 2. Teams start at 1, so 0 stands for
    // a draw.
    int team = 0;
    if (!r.winner.empty())
        team = std::atoi(r.winner.c_str() + 5);
    // For example, "S 54000 2 3:1 1:2" is 54000 frames, won by team 2, with a hard player on team
    // 1 and an easy one on team 2.
    std::string s = "S " + std::to_string(r.frames) + " " + std::to_string(team);
    for (const TSimPlayer &p : r.players)
        if (!p.remote && p.team)
            s += " " + std::to_string(p.dif) + ":" + std::to_string(p.team);
    return s;
}

// The game number is both the seed offset and the rotation. Game 0 plays seed S with unrotated
// starts, and with 2 players game 5 shifts by 5 % 2 = 1.
TSimResult playone(const TSimArgs &a, const std::string &map, const std::vector<uint8_t> &bytes, int game)
{
    unsigned seed = a.seed + unsigned(game);
    setupmatch(a, map, bytes, seed, game);
    return runsimmatch(a, map, seed, 0);
}

// Loops over partial writes. On an error it stops silently, and the parent then sees a cut-off
// line that tally counts as failed.
void writeall(int fd, const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

bool start(TJob &j, const TSimArgs &a, const std::vector<std::string> &maps,
           const std::vector<std::vector<uint8_t>> &bytes)
{
    int p[2];
    if (pipe(p) != 0)
        return false;
    // Flushed before fork, so text still buffered is not written twice, once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        close(p[0]);
        close(p[1]);
        return false;
    }
    if (pid == 0) {
        close(p[0]);
        TSimArgs quiet = a;
        quiet.progress = 0;
        TSimResult r = playone(quiet, maps[j.map], bytes[j.map], j.game);
        writeall(p[1], summary(r) + "\n" + resultjson(r) + "\n");
        close(p[1]);
        // _exit skips the atexit handlers, so a worker does not remove the scratch folder the
        // parent and the other workers share.
        _exit(0);
    }
    // The parent closes its write end, so read reaches end of file once the worker has exited.
    close(p[1]);
    j.pid = pid;
    j.fd = p[0];
    return true;
}

// Reads until end of file. It is called after wait has reported the worker gone, so the whole
// output is taken.
void drain(TJob &j)
{
    char buf[4096];
    ssize_t n;
    while ((n = read(j.fd, buf, sizeof buf)) > 0)
        j.out.append(buf, size_t(n));
    close(j.fd);
    j.fd = -1;
}

// Figures for one map. players counts difficulties from the first game only, and pairing keeps the
// line-up of the last line parsed.
struct TTally {
    int games = 0, draws = 0, failed = 0;
    long long frames = 0;
    std::map<int, int> players, wins; // by difficulty
    std::string pairing;
};

void tally(TTally &t, const std::string &line)
{
    long long frames;
    int winner, used;
    // %n records where the player pairs begin. A line with fewer than two fields, such as the
    // empty one from a worker that wrote nothing, counts as failed.
    if (std::sscanf(line.c_str(), "S %lld %d%n", &frames, &winner, &used) < 2) {
        t.failed++;
        return;
    }
    t.games++;
    t.frames += frames;
    if (!winner)
        t.draws++;
    std::map<int, int> won;
    const char *p = line.c_str() + used;
    int dif, team, n;
    std::string pairing;
    while (std::sscanf(p, " %d:%d%n", &dif, &team, &n) == 2) {
        p += n;
        pairing += (pairing.empty() ? "" : ",") + std::string(difficultyname(dif));
        // Every game of a map has the same line-up, so players are counted once.
        if (t.games == 1)
            t.players[dif]++;
        // won is a set by difficulty, so two winning players of one difficulty count as one win
        // for that game.
        if (winner && team == winner)
            won[dif] = 1;
    }
    t.pairing = pairing;
    for (auto &w : won)
        t.wins[w.first]++;
}

void printtally(const std::string &map, const TTally &t)
{
    // Frames are divided by 60 twice to get minutes: 216000 frames over 2 games is a mean of 30.0
    // min.
    double mean = t.games ? t.frames / 60.0 / 60.0 / t.games : 0;
    std::printf("map %s: %d games of %s, %d draws (frame limit), mean length %.1f simulated min\n",
                map.c_str(), t.games, t.pairing.c_str(), t.draws, mean);
    if (t.failed)
        std::printf("  %d games failed\n", t.failed);
    std::printf("  %-10s %8s %6s %9s\n", "difficulty", "players", "wins", "win rate");
    for (auto &p : t.players) {
        auto w = t.wins.find(p.first);
        int wins = w == t.wins.end() ? 0 : w->second;
        // The rate divides by all games, draws included.
        std::printf("  %-10s %8d %6d %8.0f%%\n", difficultyname(p.first), p.second, wins,
                    t.games ? 100.0 * wins / t.games : 0.0);
    }
}

} // namespace

int tournament(const TSimArgs &a, const std::vector<std::string> &maps,
               const std::vector<std::vector<uint8_t>> &bytes)
{
    // A single game on a single map is played in this process, with no worker.
    if (a.games == 1 && maps.size() == 1) {
        TSimResult r = playone(a, maps[0], bytes[0], 0);
        printresult(r, a.json);
        return 0;
    }
    std::vector<TJob> jobs;
    for (size_t m = 0; m < maps.size(); m++)
        for (int g = 0; g < a.games; g++)
            jobs.push_back(TJob{m, g, 0, -1, ""});
    std::vector<TTally> tallies(maps.size());
    size_t next = 0, done = 0;
    int running = 0;
    while (done < jobs.size()) {
        while (running < a.workers && next < jobs.size()) {
            if (!start(jobs[next], a, maps, bytes)) {
                std::fprintf(stderr, "vexidor-sim: cannot start a worker process\n");
                return 1;
            }
            next++;
            running++;
        }
        int status;
        // Waits for any worker. A negative pid means there are no children left, and the loop
        // ends.
        pid_t pid = wait(&status);
        if (pid < 0)
            break;
        for (TJob &j : jobs) {
            if (j.pid != pid)
                continue;
            drain(j);
            running--;
            done++;
            size_t nl = j.out.find('\n');
            // Output with no newline gives an empty line, which tally counts as failed.
            tally(tallies[j.map], nl == std::string::npos ? "" : j.out.substr(0, nl));
            // JSON lines come out in the order the workers finish, not in game order.
            if (a.json && nl != std::string::npos)
                std::printf("%s", j.out.substr(nl + 1).c_str());
            if (a.progress)
                std::fprintf(stderr, "game %zu of %zu done\n", done, jobs.size());
        }
    }
    if (!a.json)
        for (size_t m = 0; m < maps.size(); m++)
            printtally(maps[m], tallies[m]);
    return 0;
}

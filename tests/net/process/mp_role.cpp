// One machine of a cross-process match, driven through the real screens on
// the headless backend with injected input. Roles:
//   host PORT DIR     hosts, picks "crossroads", adds a computer, starts once
//                     the other two are in and the joined user changed team
//   joined PORT DIR   joins as "Joe", changes colour and team, chats
//   watcher PORT DIR  joins as "Eve" and only watches
//   lister PORT DIR   hosts from the server browser (VEXIDOR_SERVERLIST), starts
//                     once one user is in; ends after `frames` match frames
//   finder PORT DIR   finds "Lister" in the server browser, joins it with two
//                     clicks, plays `frames` match frames
//   NAME PORT DIR     (with "bench" as argument 5) joins as NAME and plays;
//                     the host then waits for three users, adds no computer
//                     and writes its traffic every 60 frames with the real
//                     time in ms
//   with "hostleaves" as argument 5: the host waits for two users ("ann",
//                     "bob" join as Ann and Bob), adds no computer; once every
//                     base is replicated it is beaten (its buildings razed),
//                     presses F7 once (warned, stays and relays), then twice
//                     and leaves; the users report what they see of each
//                     other and how their match ends
// Each writes what it saw to DIR/ROLE.txt, line by line as it happens, and
// plays match frames (about 60 per second) until it has run `frames` of them
// (argument 4, default 600); then it ends with status 0.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "world/imagesfixture.h"

#include "assets/assets.h"
#include "buildings/building.h"
#include "frontend/afis.h"
#include "frontend/textbox.h"
#include "maps/install.h"
#include "maps/maps.h"
#include "net/browser.h"
#include "net/connect.h"
#include "net/hostjoin.h"
#include "net/lobby.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "players/player.h"
#include "net/dispatch.h"
#include "world/match.h"
#include "world/world.h"

static FILE *out;
static std::string role;
static int bench; // argument 5 "bench": four users, no computer, no chat; traffic figures
static int hostleaves; // argument 5 "hostleaves": the host is beaten, then leaves

static void say(const std::string &line)
{
    fprintf(out, "%s\n", line.c_str());
    fflush(out);
}

static void pace() { std::this_thread::sleep_for(std::chrono::milliseconds(16)); }

static int pressed(int (*frame)(), int x, int y)
{
    InputPointer(x, y);
    InputMouseDown(1);
    int r = frame();
    InputMouseUp(1);
    InputPointer(620, 300);
    return r;
}

static int lobbyclick(int x, int y) { return pressed(lobbyframe, x, y); }

static void key(int vk)
{
    InputKeyDown(vk);
    lobbyframe();
    InputKeyUp(vk);
}

static int sawtext(const std::string &text)
{
    for (int i = 1; i <= tablelast(afises, noafises); i++)
        if (afises[i] && afises[i]->tip == text)
            return 1;
    return 0;
}

static int remoteplayers()
{
    int n = 0;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        n += players[i] && players[i]->IsRemote;
    return n;
}

static std::string remotestates()
{
    std::string s;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        if (players[i] && players[i]->IsRemote)
            s += "[" + players[i]->id + " dead " + std::to_string(players[i]->IsDead) + " state " +
                 std::to_string(ObjectState(players[i]->obj)) + "]";
    return s;
}

// Replicas this machine holds of one player's base and units.
struct TBaseSeen {
    int barracks = 0, collectors = 0, units = 0;
};

static TBaseSeen replicasof(const std::string &id)
{
    TBaseSeen s;
    for (int i = 1; i <= tablelast(rbuildings, norbuildings); i++) {
        auto b = std::dynamic_pointer_cast<trbuilding>(rbuildings[i]);
        if (!b || b->gone || objclosed(b->obj) || b->idui != id)
            continue;
        s.barracks += b->kind == BK_BARACKS;
        s.collectors += b->kind == BK_SCOLLECTOR;
    }
    for (int i = 1; i <= tablelast(runits, norunits); i++) {
        const TUnitRef &u = runits[i];
        s.units += u && u->obj && !objclosed(u->obj) && GetString(u->obj, 17) == id;
    }
    return s;
}

// Every 100 frames: what this machine holds of each remote player's base,
// and its own buildings. Once every remote player but the watcher Eve shows
// a barracks, its three collectors and a unit: "replicas complete".
static int replicascomplete;

static void reportbases(int frame)
{
    std::string line = "bases at frame " + std::to_string(frame) + ":";
    int bases = 0, complete = 1;
    for (int i = 1; i <= tablelast(players, noplayers); i++) {
        const TPlayerRef &p = players[i];
        if (!p || !p->IsRemote)
            continue;
        TBaseSeen s = replicasof(p->id);
        line += " " + p->id + " " + std::to_string(s.barracks) + "/" + std::to_string(s.collectors) + "/" +
                std::to_string(s.units);
        if (p->id == "Eve")
            complete = complete && s.barracks + s.collectors + s.units == 0;
        else if (s.barracks >= 1 && s.collectors >= 3 && s.units >= 1)
            bases++;
        else
            complete = 0;
    }
    int own = 0;
    for (int i = 1; i <= tablelast(buildings, nobuildings); i++)
        own += buildings[i] != nullptr;
    say(line + " own buildings " + std::to_string(own));
    if (complete && bases > 0 && !replicascomplete) {
        replicascomplete = 1;
        say("replicas complete: " + std::to_string(bases) + " bases at frame " + std::to_string(frame));
    }
}

// Host/join frames until the lobby; 0 when it never came.
static int reachlobby(int x, int y, const std::string &name)
{
    enterhostjoin();
    hostjoin.namebox->text = name;
    hostjoin.addressbox->text = "127.0.0.1";
    int r = pressed(hostjoinframe, x, y);
    for (int i = 0; i < 2000 && r == SCREEN_ON; i++) {
        pace();
        r = hostjoinframe();
    }
    return r == SCREEN_LOBBY;
}

static int hostlobby()
{
    int phase = 0, r = LOBBY_ON;
    for (int i = 0; i < 4000 && r == LOBBY_ON; i++, pace()) {
        if (phase == 0 && lobbyrowshown(2) && lobbyrowshown(3) && (!bench || lobbyrowshown(4))) {
            say("lobby: all in");
            key('F');
            phase = 1;
        } else if (phase == 1 && nofiles > 0) {
            lobbyclick(300, 10); // crossroads, the first of the sorted list: marked
            lobbyclick(300, 10); // loaded, and sent to the others
            key('F');
            say("map: " + (chosenmap ? chosenmap->name : std::string("none")));
            phase = 2;
        } else if (phase == 2 && chooserfade == 0 && (bench || hostleaves)) {
            r = lobbyclick(320, 90);
            phase = 4;
            continue;
        } else if (phase == 2 && chooserfade == 0) {
            lobbyclick(500, 100);
            say("players: " + std::to_string(lobbycount));
            phase = 3;
        } else if (phase == 3 && sawtext("hello from joe")) {
            int joeteam = 0, evewatches = 0;
            for (int k = 2; k <= LOBBYROWS; k++) {
                if (lobbyrowshown(k) && lobbystate.rows[k].name == "Joe")
                    joeteam = lobbystate.rows[k].team;
                if (lobbyrowshown(k) && lobbystate.rows[k].name == "Eve")
                    evewatches = lobbystate.rows[k].spectator;
            }
            if (joeteam == 2 && evewatches) {
                say("chat seen; joe on team 2; eve watches");
                r = lobbyclick(320, 90);
                phase = 4;
                continue;
            }
        }
        r = lobbyframe();
    }
    return r;
}

static int joinedlobby()
{
    int phase = 0, r = LOBBY_ON;
    for (int i = 0; i < 4000 && r == LOBBY_ON; i++, pace()) {
        if (phase == 0 && chosenmap && mapplayers == 4 && nomines > 0) {
            say("map: " + chosenmap->name);
            if (bench || hostleaves) {
                // only plays
            } else if (role == "joined") {
                lobbyclick(470, 170); // own colour
                lobbyclick(320, 170); // own team: 2
                key(VK_RETURN);
                for (char c : std::string("hello from joe")) {
                    InputChar(c);
                    lobbyframe();
                }
                key(VK_RETURN);
            } else {
                lobbyclick(140, 100); // only watch
            }
            phase = 1;
        }
        r = lobbyframe();
    }
    return r;
}

static int matchframes = 600;

// The match after a lobby reached from the browser; ends the process.
static void playandend()
{
    startmatch();
    say("match: started at " + std::to_string(localplayer->StartX) + "," + std::to_string(localplayer->StartY));
    for (int i = 1; i <= matchframes; i++) {
        matchframe();
        pace();
        if (i % 100 == 0)
            say("frame " + std::to_string(i) + " remote players " + std::to_string(remoteplayers()));
    }
    say("done");
    fclose(out);
    _exit(0);
}

static int listerlobby()
{
    enterlobby();
    say("lobby: entered from the browser");
    int phase = 0, r = LOBBY_ON;
    for (int i = 0; i < 4000 && r == LOBBY_ON; i++, pace()) {
        if (phase == 0 && lobbyrowshown(2)) {
            key('F');
            phase = 1;
        } else if (phase == 1 && nofiles > 0) {
            lobbyclick(300, 10);
            lobbyclick(300, 10);
            key('F');
            phase = 2;
        } else if (phase == 2 && chooserfade == 0) {
            r = lobbyclick(320, 90);
            phase = 3;
            continue;
        }
        r = lobbyframe();
    }
    say("lobby: " + std::to_string(r));
    if (r == LOBBY_START)
        playandend();
    return r;
}

static int finderlobby()
{
    enterlobby();
    say("lobby: entered from the browser");
    int r = LOBBY_ON;
    for (int i = 0; i < 4000 && r == LOBBY_ON; i++, pace())
        r = lobbyframe();
    say("lobby: " + std::to_string(r));
    if (r == LOBBY_START)
        playandend();
    return r;
}

// The browser until its game's lobby takes over (and ends the process).
static int listed(int hosting)
{
    lastname = hosting ? "Lister" : "Finder";
    lobbyrun = hosting ? listerlobby : finderlobby;
    enterbrowser();
    int clicks = 0;
    for (int i = 0; i < 3000; i++, pace()) {
        if (hosting && i == 30) {
            InputPointer(540, 100);
            InputMouseDown(1);
            browserframe();
            InputMouseUp(1);
            continue;
        }
        if (!hosting && i % 120 == 0)
            browserfetch(1);
        if (!hosting && clicks < 2 && !browser.list.empty() && browser.list[0].server == "Lister") {
            if (clicks == 0)
                say("listed: Lister at " + browser.list[0].ip);
            pressed(browserframe, 445, 180); // the first row: marked, then joined
            clicks++;
            continue;
        }
        browserframe();
    }
    say("browser: gave up");
    return 1;
}

// ---- the host is beaten, then leaves

static void f7()
{
    InputKeyDown(VK_F7);
    int on = matchframe();
    InputKeyUp(VK_F7);
    pace();
    if (on)
        matchframe(); // a frame that sees the key up
}

static int beatenhost(int frames)
{
    int i = 1;
    for (; i <= frames && !replicascomplete; i++, pace()) {
        matchframe();
        if (i % 100 == 0)
            reportbases(i);
    }
    // beaten: every building of the host razed
    for (int k = 1; k <= tablelast(buildings, nobuildings); k++)
        if (buildings[k])
            buildings[k]->life = 0;
    for (; i <= frames && !localplayer->IsDead; i++, pace())
        matchframe();
    say("beaten at frame " + std::to_string(i) + " dead " + std::to_string(localplayer->IsDead));
    f7();
    say(std::string(sawtext("2 players are still playing: leaving ends their match - press F7 again to leave")
                        ? "warned"
                        : "not warned") +
        "; still in the match");
    // the others go on through this host for a while
    for (int k = 0; k < 600; k++, pace())
        matchframe();
    say("relayed; peers " + std::to_string(HostPeers(host)));
    f7();
    InputKeyDown(VK_F7);
    int on = matchframe();
    InputKeyUp(VK_F7);
    say(on ? "still in the match" : "left");
    endmatch();
    say("done");
    return 0;
}

static float ownlife()
{
    float sum = 0;
    for (int k = 1; k <= tablelast(buildings, nobuildings); k++)
        if (buildings[k])
            sum += buildings[k]->life;
    return sum;
}

// What this machine sees of the other user (Ann of Bob, Bob of Ann): alive,
// publishing, with its base replicated.
static std::string otherseen(const std::string &other)
{
    for (int k = 1; k <= tablelast(players, noplayers); k++) {
        const TPlayerRef &p = players[k];
        if (!p || !p->IsRemote || p->id != other)
            continue;
        TBaseSeen s = replicasof(other);
        return other + " dead " + std::to_string(p->IsDead) + " beat " + std::to_string(int(GetFloat(p->obj, 25))) +
               " base " + std::to_string(s.barracks) + "/" + std::to_string(s.collectors) + "/" +
               std::to_string(s.units);
    }
    return other + " unseen";
}

static int leftbehind(int frames)
{
    std::string other = role == "ann" ? "Bob" : "Ann";
    int beaten = 0;
    float before = 0;
    for (int i = 1; i <= frames; i++, pace()) {
        before = ownlife();
        matchframe();
        if (i % 100 == 0) {
            reportbases(i);
            say("frame " + std::to_string(i) + " sees " + otherseen(other));
        }
        if (!beaten && sawtext("Host died!")) {
            beaten = 1;
            say("host beaten at frame " + std::to_string(i));
        }
        if (hostleft) {
            int bases = replicasof(other).barracks;
            for (int k = 0; k < 60; k++, pace())
                matchframe();
            say("host left at frame " + std::to_string(i) + ": own life " + std::to_string(int(before)) + " then " +
                std::to_string(int(ownlife())) + ", " + other + "'s barracks " + std::to_string(bases) + " then " +
                std::to_string(replicasof(other).barracks) + ", left notices " +
                std::to_string(sawtext(other + " left the match") + sawtext("Host left the match")) +
                "; sees " + otherseen(other) + "; reason " + HostDropReason(host));
            InputKeyDown(VK_F7);
            say(matchframe() ? "F7 ignored" : "F7 leaves");
            InputKeyUp(VK_F7);
            endmatch();
            say("done");
            return 0;
        }
    }
    say("the host never left");
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    role = argv[1];
    int port = atoi(argv[2]);
    std::string dir = argv[3];
    int frames = argc > 4 ? atoi(argv[4]) : 600;
    matchframes = frames;
    bench = argc > 5 && std::string(argv[5]) == "bench";
    hostleaves = argc > 5 && std::string(argv[5]) == "hostleaves";
    if (chdir(dir.c_str()) != 0)
        return 2;
    out = fopen((role + ".txt").c_str(), "w");
    if (!out)
        return 2;
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    initworld();
    resetworld();
    loadimages({"start.bmp", "hostgameim.bmp", "joingameim.bmp", "vxservim.bmp", "mapbar.bmp", "spectateim.bmp",
                "addcomputer.bmp", "playercolor.bmp", "close.bmp"});
    SeedRandom(role == "host" ? 1 : role == "joined" ? 2 : 3);
    gameport = port;
    myr = 128;
    myg = 255;
    myb = 128;
    if (role == "host" || role == "lister")
        installmaps();
    if (role == "lister" || role == "finder")
        return listed(role == "lister");
    std::string name = role == "host"     ? "Host"
                       : role == "joined" ? "Joe"
                       : role == "watcher" ? "Eve"
                       : role == "ann"     ? "Ann"
                       : role == "bob"     ? "Bob"
                                           : role;
    int in = role == "host" ? reachlobby(320, 200, name) : reachlobby(320, 280, name);
    say(in ? "lobby: entered" : "lobby: never reached");
    if (!in)
        return 1;
    enterlobby();
    int r = role == "host" ? hostlobby() : joinedlobby();
    say("lobby: " + std::to_string(r));
    if (r != LOBBY_START)
        return 1;
    startmatch();
    say("match: started at " + std::to_string(localplayer->StartX) + "," + std::to_string(localplayer->StartY) +
        " dead " + std::to_string(localplayer->IsDead) + " name " + localplayer->Name + " id " + localplayer->id);
    if (hostleaves)
        return role == "host" ? beatenhost(frames) : leftbehind(frames);
    int told = 0;
    for (int i = 1; i <= frames; i++) {
        matchframe();
        pace();
        if (bench && i % 60 == 0) {
            TNetStats st = HostStats(host);
            long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
            say("traffic " + std::to_string(i) + " sent " + std::to_string(st.wiresent) + " received " +
                std::to_string(st.wirereceived) + " at " + std::to_string(ms));
        }
        if (i % 100 == 0) {
            say("frame " + std::to_string(i) + " remote players " + std::to_string(remoteplayers()) + " " +
                remotestates());
            reportbases(i);
        }
        for (int k = 1; k <= tablelast(players, noplayers); k++) {
            TPlayerRef p = players[k];
            if (!told && p && p->IsRemote && sawtext(p->id + " left the match")) {
                say("left: " + p->id);
                frames = i + 60; // a second more, then done
                told = 1;
            }
        }
    }
    say("done");
    fclose(out);
    return 0;
}

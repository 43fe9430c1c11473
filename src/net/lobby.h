// The lobby: every match is set up here. Each participant is a replicated
// lobby object (slot 9 "player___") whose slots carry its name, team,
// colour, difficulty and spectator flag; every machine builds its rows from
// those objects. The host chooses the map, adds computers and starts.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "net/screentext.h"
#include "platform/net.h"

struct tslide;
struct tbutton;
struct tdescription;
struct TPlayer;

enum {
    LOBBYROWS = 32,     // rows 1..32; row 1 is this machine's user
    LOBBYCOMPROWS = 14, // computers take rows up to 14
    LOBBYMAXTEAM = 99,
    LOBBYREFMS = 60000, // the server-list announcement is refreshed this often
    LOBBYSLWAITMS = 3000, // a joined machine waits this long for its start position
};
enum { LOBBY_ON = -1, LOBBY_START = 0, LOBBY_LIST = 1, LOBBY_MENU = 2, LOBBY_LOST = 3 };

// Lobby object slots.
enum {
    LS_NAME = 1, LS_MARK = 2, LS_OWNER = 3, LS_TEAM = 4, LS_RED = 5, LS_GREEN = 6, LS_BLUE = 7,
    LS_ALLY = 8, LS_KIND = 9, LS_DIF = 10, LS_SPECTATOR = 11, LS_STARTED = 12, LS_USER = 22
};

struct TLobbyRow {
    std::string name; // "" = free
    float glow = 0;
    int r = 0, g = 0, b = 0;
    int team = 0;
    float blink = 0;
    int place = 0; // the participant's index in players
    int dif = 0;
    int spectator = 0;
    TNetObjectRef obj;
};

struct TLobby {
    TLobbyRow rows[LOBBYROWS + 1];
    std::shared_ptr<tslide> slide;
    std::shared_ptr<tbutton> startb;
    std::shared_ptr<tdescription> desc;
    int grey = 255;
    int lastref = 0;  // Milliseconds of the last "ref"
    int chatting = 0;
    std::string chat;
    float colourblink = 1;
    int go = 0;       // the start was seen; 0 = still in the lobby
    int gotime = 0;   // Milliseconds the start was seen
    int havesl = 0;   // a start position came from the host
    int slx = 0, sly = 0;
    int renamed = 0;  // this machine took its number into its name
    std::vector<TNetObjectRef> matchobjects; // objects of machines already in their match
    std::string lostreason; // LOBBY_LOST: why the host's link ended
    TScreenNote note;
};
extern TLobby lobbystate;
extern int lobbycount;    // shown rows that play (not spectators), counted each frame
extern float chooserfade; // 0..1

void enterlobby();
// One frame: LOBBY_ON, or what lobby() returns.
int lobbyframe();
// Runs the lobby: LOBBY_START when the match starts, LOBBY_LIST back to
// the server list, LOBBY_MENU back to the main menu, LOBBY_LOST when the
// host went away.
int lobby();
// A number below 0 is not drawn (a machine without a team yet).
void drawlobbyrow(float x, float y, int unused, const std::string &label, int number, int r, int g, int b,
                  float glow, int spectator = 0);

// A row is free for a newcomer when it has no name, its team is 0 or its
// object is gone.
int lobbyrowfree(int i);
int lobbyrowshown(int i);
// The computer-name table: 30 rows of two entries.
extern const char *compnames[30][2];
// Starting: the host's side, in the frame the start button is accepted.
void lobbyhoststart();
// The host's "add computer" button: a new computer row (team 1, random
// difficulty); Null when there is no room.
std::shared_ptr<TPlayer> lobbynewcomputer();
// The joined side, once the host's object says "go"; 1 when it may leave
// (a start position came or the wait ran out).
int lobbyjoinstart();
void resetlobby();

// Hosting and joining, shared by the host/join screen and the server
// browser. A join runs on a thread of its own so the screen keeps drawing
// "connecting to ..." while the attempt (at most 10 s) lasts.
#pragma once
#include <string>

enum {
    CONNECTMS = 10000,
    HOSTLINKMINMS = 2000, // a joined machine gives its silent host up after this...
    HOSTLINKMAXMS = 4000, // ...and this at most, well before a player's stall
};

extern int gameport;             // replication port; tests use their own
extern int connectms;            // how long a join waits (CONNECTMS)
extern std::string lastaddress;  // remembered texts of the host/join screen
extern std::string lastname;

// VEXIDOR_GAMEPORT (1024..65535, digits only) as the game port, so tests and
// a second installation on one machine keep off the usual one; else unchanged.
void gameportfromenv();
// 1 for a name a player may take: not empty, not only spaces.
int nameok(const std::string &name);
// 1 for a typed address we try: a host name or numeric IPv4.
int addressok(const std::string &address);
// Writes the lobby slots of the local user into an object.
void lobbyslots();
// A new host listening on the game port; on success `myname` is the
// remembered name, ishost 1 and myobj carries the lobby slots. 0 and a
// message when the port is taken.
int hostgame(std::string &message);
// Starts joining `address` on a new host; 0 when an attempt already runs.
int joinstart(const std::string &address);
// While an attempt runs: 0. Then 1 when connected (host, ishost 0 and myobj
// set) or -1 with a message. Polled once per frame.
int joinpoll(std::string &message);
int joinbusy();
const std::string &joinaddress();
// Waits for a running attempt to end and drops it (leaving a screen, tests).
void joincancel();

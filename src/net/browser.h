// The server browser: the games announced on the server list, marked with
// a first click and joined with a second; hosting from here announces the
// game. The list is fetched off the frame thread on entry and on Space.
#pragma once
#include <vector>

#include "net/screentext.h"
#include "net/serverlist.h"

enum { BROWSERROWS = 10, BROWSERRETRYMS = 5000 };

struct TBrowser {
    std::vector<TServerEntry> list;
    int s = 0; // first index shown, counted from 8
    int grey = 255;
    int fetching = 0;  // a list request is out
    int asked = 0;     // a request was made
    int lastfetch = 0; // Milliseconds of the last request
    int fetched = 0;   // an answer came at least once
    std::string problem; // why the list is empty or short
    float pulse = 0;
    TScreenNote note;
};
extern TBrowser browser;
// The lobby a game found here runs; tests replace it.
extern int (*lobbyrun)();

void enterbrowser();
// One frame: SCREEN_ON, or SCREEN_LEAVE on key R. Joining or hosting runs
// the lobby and the match from inside the frame, as the screen it came from.
int browserframe();
int serverbrowser();
// Asks for the list unless a request is out or the last one is under 5 s old.
void browserfetch(int force);

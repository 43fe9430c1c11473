// The match loop: one function runs one frame; a thin loop around it runs a
// match from its first frame until the user leaves with F7, then tears the
// match down.
#pragma once
#include <string>

// State the loop keeps for the whole match.
struct TMatch {
    float fade = 1;        // opacity of the black fade-in
    int chatmode = 0;      // 1 while the chat line is open
    std::string chattext;  // what is typed into it
    int lastsweep = 0;     // Milliseconds of the last tilegrid sweep
    int shotpending = 0;   // F11 was held: grab the frame once it is drawn
    int f7held = 0;        // F7 was down at the end of the last frame
    int leavewarned = 0;   // Milliseconds of a host's first F7 while others play (0: none)
    int stilled = 0;       // the host left: sounds were stopped
};

enum { LEAVEAGAINMS = 5000 }; // a host's second F7 counts this long after the first
extern TMatch matchstate;

void startmatch();
// Runs one frame; 1 to go on, 0 when the user leaves.
int matchframe();
void endmatch();
// The host's F7 ends everyone's match: while other machines' players still
// play, the first press only warns. 1 when the user leaves.
int leavekey();
// Other machines' players not yet out.
int othersplaying();
// Stops every looping sound of the world's units.
void silencelasers();
// Units aiming at each other, players at their enemies and buildings at
// their owners hold each other: these links are dropped before the tables
// are cleared (at match end and by resetworld), or the objects outlive them.
void unlinkmatch();
// startmatch, frames until F7, endmatch. 1 when the match ended because
// the host left (the joined user goes back to the host/join screen).
int runmatch();

// Clears tilegrid cells whose unit is dead or has left the tile.
void occupancysweep();

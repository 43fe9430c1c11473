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
};
extern TMatch matchstate;

void startmatch();
// Runs one frame; 1 to go on, 0 when the user leaves.
int matchframe();
void endmatch();
// Units aiming at each other, players at their enemies and buildings at
// their owners hold each other: these links are dropped before the tables
// are cleared (at match end and by resetworld), or the objects outlive them.
void unlinkmatch();
// startmatch, frames until F7, endmatch.
void runmatch();

// Clears tilegrid cells whose unit is dead or has left the tile.
void occupancysweep();

// Pathfinding: an A* search over the tile grid on shared grids allocated
// once, the destination chooser that moves a destination off blocked or
// taken tiles, and walking a found path tile by tile while reserving the
// next waypoint in tilegrid.
//
// Searches are told apart by closedmark instead of clearing the grids: a
// tile is closed when its nodestate equals closedmark, open when it equals
// closedmark - 1, and busy (held by another unit next to the start) when
// its busymark equals closedmark - 2.
#pragma once
#include "world/world.h"

struct TUnit;

enum {
    PATHTILES = 100,                     // tiles finalpath holds
    MAXPATHITEMS = 200 * 200 + 2,        // open-list items, used from index 1
    PATHSTEP = 10,                       // cost of a straight step
    PATHDIAGONAL = 14,                   // cost of a diagonal step
};

// Per-tile search grids, [tile x][tile y].
extern int gcost[GRIDSIZE][GRIDSIZE];
extern int parentx[GRIDSIZE][GRIDSIZE];
extern int parenty[GRIDSIZE][GRIDSIZE];
extern int nodestate[GRIDSIZE][GRIDSIZE];
extern int busymark[GRIDSIZE][GRIDSIZE];
extern int claimed[GRIDSIZE][GRIDSIZE];
// The open list: a binary heap of item numbers with their F (root at 1)
// and, per item number, its tile and costs.
struct TOpen {
    int f, item;
};
extern TOpen openlist[MAXPATHITEMS];
extern int openx[MAXPATHITEMS];
extern int openy[MAXPATHITEMS];
extern int fcost[MAXPATHITEMS];
extern int hcost[MAXPATHITEMS];

extern int closedmark; // starts at 10, grows by 2 per search
extern int claimcount; // grows by 1 per destination request
extern int pathms;     // milliseconds of searching in this frame
extern int pathexpanded; // tiles taken from the open list by the last search
extern long long pathsearches;   // searches run, for the simulator's figures
extern long long pathexpandedsum; // their pathexpanded added up

// Destination = the integer point, kept inside the map.
void settarget(TUnit &u, int x, int y);
// settarget, then pathstatus = findpath.
void setpath(TUnit &u, int x, int y);
// No path; the destination becomes the unit's own position.
void stopunit(TUnit &u);
// 0: no path (own tile, refused, or the budget is spent), 1: found, 2: none.
int findpath(TUnit &u);
// Advances to the next waypoint once the unit stands on the current one.
void followpath(TUnit &u);
// True without a path or when within two steps of the waypoint.
bool nearwaypoint(const TUnit &u);
// Re-enters the unit in tilegrid at its tile, clearing its old entries.
void markunit(TUnit &u);

// Puts every search global back to its initial state.
void resetpath();

// The heads-up display of the match, drawn over the world each frame: the
// message lines, score board, match clock, read-out, production columns,
// build bar, the panel of the selected barracks or upgrade building, the
// end-of-match banners with the high-score table, and the pointer.
#pragma once
#include <string>

enum { HUDTYPES = 6 }; // unit types 1..5

extern float boardslide;          // score board, 0..30
extern float buildbar;            // build bar, 0..1
extern float colfade[HUDTYPES];   // production columns, 0..1
// Per unit type, fed by the local player's barracks while they draw and
// cleared by the HUD each frame: the longest production time elapsed (ms)
// and the units waiting inside.
extern int prodtime[HUDTYPES];
extern int prodcount[HUDTYPES];
// A local barracks of unit type `type` reports while it draws: `waiting`
// units inside, `elapsed` ms of its production timer, `living` units of
// its own alive.
void feedproduction(int type, int waiting, int elapsed, int living);

void drawinterface();
// The build-bar and panel buttons with their tooltips; start-up makes them
// once the pictures are loaded.
void createhudbuttons();
void clearhudbuttons();
// Match start: nothing recorded yet, no own score, everything faded out.
void starthud();
// Tests: everything as at process start.
void resethud();

// Parts of the interface, in the order drawinterface runs them.
void drawmessages();
void drawscoreboard();
void drawclock();
int spectatorwinner(int *living); // the team left alive, 0 when none or several
void drawspectatorline();
void drawoutcome();
void drawproduction();
void drawbuildbar();
void drawpanel();
void drawpointer();
// The high-score table below a banner; won picks the highlight of the own row.
void drawhiscoretable(int won);
// Team number of an alliance key "team N", 0 when it names none.
int teamof(const std::string &name);

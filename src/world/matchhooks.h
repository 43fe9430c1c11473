// Steps of the match frame that belong to later subsystems. Each is called
// at its place in the frame; until its subsystem lands it does nothing.
// The subsystem that builds one replaces its body in matchhooks.cpp (or
// moves it to its own file and removes the stub).
#pragma once

struct TPlayer;

void resetpathbudget();                        // path search time of this frame
void generatorstrike(int x, int y, TPlayer *p); // fire ball from p's generator
void clickmarker(int x, int y);                // click marker effect at a world point (units/effects.cpp)
void drawinterface();                          // the HUD
void buildkeys();                              // B, S, F, G, D placement
void musicstep();                              // next song when nothing plays (frontend/music.cpp)
void slrem();                                  // withdraw the game from the server list (net/serverlist.cpp)

// Per-frame passes over world tables of other subsystems' objects; the
// effects and fire balls are stubs until those kinds exist.
void updatestripes();
void drawmines();
void updatelights();
void updateunitexps(); // units/effects.cpp
void updatefballs();
void updaterfballs();
void drawblocks();

// Start-up: registers the embedded files, sets up the world, asks for full
// screen, opens the display and loads every asset behind a loading screen.
#pragma once
#include "world/world.h" // screenw, screenh, screendepth

extern int loadsteps; // loading-screen steps drawn so far

enum { LOADINGSTEPS = 200 };

// The whole start-up block; 1 when it ran, 0 on any later call (it runs once).
int startup();

// The pieces of start-up, in their order; later subsystems add theirs here.
int registerembeddedfiles(); // returns the number of files registered
void askdisplaymode();
void loadgame(); // everything after the full-screen question
void opendisplay();
// Fonts, sounds, images and strips, a loading step after each; with
// `background` the strips load once the menu is left (BeginImageLoads).
void loadassets(bool background = false);
void setfixedhandles();
void fillblockkinds();
void settledefaults(); // random seed, additive blending, the menu font

// One loading-screen step: the growing bar and the blinking "loading...".
void loadingstep();

// Back to the state before start-up: handles Null, no steps, may run again.
void resetstartup();

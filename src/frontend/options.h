// The main menu's options, kept in memory for the run: the compression of
// rotating sprites, the number of stars, the full-screen colour depth and
// motion blur.
#pragma once
#include <string>

extern int compression; // 1..10: rotating sprites show every compression-th frame
extern int gfxquality;  // 16 or 32: the picture's colour depth when full screen

// A sprite frame rounded down to a multiple of `compression`.
int compressframe(float frame);

enum { NOOPTIONS = 4 };
// The text of option line i (1..4); "" for the gfx line in a window, which
// is then not shown.
std::string optiontext(int i);
// What a click on option line i does.
void changeoption(int i);
// Draws the option lines, each twice while the pointer is on its band, and
// changes the one clicked. Follows a full-screen switch made with Alt+Enter.
void optionlines();
// Flips the full-screen depth between 16 and 32 on the open display; a mode
// the screen refuses leaves the old one, with a message.
void switchdepth();
void resetoptions();

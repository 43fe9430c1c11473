// Text of the interface, placed in screen pixels whatever the drawing origin.
#pragma once
#include <string>

// Text centred on x with its top at y.
void centretext(const std::string &text, float x, float y);
// Text ending at x, top at y.
void righttext(const std::string &text, float x, float y);
void lefttext(const std::string &text, float x, float y);
// Top of the text line `row` counted up from the bottom edge (0 = the last
// line) in the current font, so that the line lies wholly on the screen.
float bottomrow(int row);

// Text of the interface, placed in screen pixels whatever the drawing origin.
#pragma once
#include <string>

// Text centred on x with its top at y.
void centretext(const std::string &text, float x, float y);
// Text ending at x, top at y.
void righttext(const std::string &text, float x, float y);
void lefttext(const std::string &text, float x, float y);

/*
 * Places text on screen through screenx and screeny, aligning it left, centred or right on x by
 * the string's pixel width.
 */
#include "world/hudtext.h"

#include "platform/draw.h"
#include "world/screen.h"
#include "world/world.h"

float bottomrow(int row) { return float(SCREENH - (row + 1) * StringHeight("")); }

void lefttext(const std::string &text, float x, float y) { DrawString(text, screenx(x), screeny(y)); }

void centretext(const std::string &text, float x, float y)
{
    lefttext(text, x - float(StringWidth(text) / 2), y);
}

void righttext(const std::string &text, float x, float y)
{
    lefttext(text, x - float(StringWidth(text)), y);
}

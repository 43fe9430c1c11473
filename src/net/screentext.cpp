/*
 * Shared helpers for the multiplayer screens: text aligned on a point, a clear that fades down
 * each frame, a notice that expires, and the leave-key test.
 */
#include "net/screentext.h"

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"

enum { NOTEMS = 5000 };

void textcentre(const std::string &text, float x, float y) { DrawString(text, x - float(StringWidth(text) / 2), y); }

void textright(const std::string &text, float x, float y) { DrawString(text, x - float(StringWidth(text)), y); }

void fadeclear(int &grey, int floor)
{
    SetClsColor(grey, grey, grey);
    Cls();
    SetClsColor(0, 0, 0);
    // Example: from 255 with floor 0 the grey goes 225, 195 and so on down to 15, then 0, and
    // stays at the floor.
    grey = grey - 30 > floor ? grey - 30 : floor;
}

void TScreenNote::set(const std::string &t)
{
    text = t;
    shown = Milliseconds();
}

void TScreenNote::draw(float x, float y)
{
    // A note with empty text, or set more than NOTEMS ms ago, draws nothing.
    if (text.empty() || Milliseconds() - shown > NOTEMS)
        return;
    SetColor(255, 120, 80);
    textcentre(text, x, y);
    SetColor(255, 255, 255);
}

int leavekeytapped()
{
    int taps = KeyPressed('R');
    return taps > 0 || KeyHeld('R');
}

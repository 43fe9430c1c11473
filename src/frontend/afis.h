// Message lines: notices and chat lines at the top left of the screen, one
// per 20-pixel row, revealed one character per 16 ms and fading out over
// their last 120 frame units. A line made with local = 0 is also shown on
// every other machine through a replicated "afis" object.
#pragma once
#include <memory>
#include <string>

#include "platform/net.h"

constexpr int AFISROWS = 100;
constexpr int AFISLIFE = 300;
constexpr int AFISFADE = 120;

struct tafis {
    int place = 0;
    int x = 0, y = 0; // screen position of the text
    std::string tip;
    float timer = 0; // remaining life in frame units
    int stance = 0;
    float t = 0;
    int r = 0, g = 0, b = 0;
    TNetObjectRef obj;
    int t1 = 0; // Milliseconds at creation

    // The sixth argument is accepted and ignored.
    static std::shared_ptr<tafis> cafis(const std::string &text, int r, int g, int b, int local,
                                        int unused = 0);
    void update();
};

extern int afisrows[AFISROWS];

// Updates and draws every message line.
void updateafises();
void resetafises();

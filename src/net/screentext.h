// Small helpers the multiplayer screens share: text, notices, the leave key.
#pragma once
#include <string>

void textcentre(const std::string &text, float x, float y); // centred on x, top at y
void textright(const std::string &text, float x, float y);  // ending at x
// The screens open bright and fade down: clears with the grey, then lowers
// it by 30 toward `floor`.
void fadeclear(int &grey, int floor);
// A notice under a screen's buttons, shown for a few seconds.
struct TScreenNote {
    std::string text;
    int shown = 0; // Milliseconds when it was set
    void set(const std::string &t);
    void draw(float x, float y);
};

// Key R, which leaves a screen: held, or pressed and released since the
// last frame (a busy machine's frames can miss a quick tap). Takes the
// count either way, so a tap ignored now is not taken up later.
int leavekeytapped();

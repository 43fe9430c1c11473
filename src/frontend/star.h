// Background stars: grey squares drifting across the screen, wrapping
// around it whatever the camera does.
#pragma once
#include <memory>

struct tstar {
    float x = 0, y = 0;
    float sx = 0, sy = 0; // drift per frame before timescale

    static std::shared_ptr<tstar> cstar(int x, int y, float sx, float sy);
    void update();
};

// Creates stars 1..n over the map, all with one random drift.
void makestars(int n);
// Draws and moves stars 1..n in grey.
void drawstars(int n);

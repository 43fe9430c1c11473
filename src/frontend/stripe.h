// Light stripes: a streak that runs from its start to its end point along
// one axis, again and again, each run at a new speed.
#pragma once
#include <memory>

struct tstripe {
    float x = 0, y = 0; // current position
    float a = 0;        // direction: 0, 90, 180, 270 or 360
    int place = 0;
    int r = 0, g = 0, b = 0;
    float s = 0; // speed, pixels per frame
    int ix = 0, iy = 0; // start point
    int tx = 0, ty = 0; // end point
    int stance = 0;     // 1 placed, 0 being aimed
    float run = 0;      // pixels run since the start point

    static std::shared_ptr<tstripe> clight(int ix, int iy, int tx, int ty, int r, int g, int b, int a, int stance);
    void update();
    void aim(); // the editor's aiming state (stance 0)
};

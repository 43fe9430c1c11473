// Fire balls: an energy strike that flies from a generator to a point and
// bursts there, hurting everything within 70 pixels on every machine.
#pragma once
#include <memory>

#include "platform/net.h"

constexpr int FBALLSPEED = 30, BURSTRADIUS = 70, BURSTDAMAGE = 35;
// Slot 6 of a fire ball's object is 1 once it burst. The object closes a
// frame later, so the flag and the burst point reach every machine before
// the close; a ball whose object closes without it (its machine left the
// match) vanishes without a burst.
enum { NETBURST = 6 };

struct tfball {
    float x = 0, y = 0;
    float s = FBALLSPEED;
    int tx = 0, ty = 0; // burst point
    int place = 0;
    int r = 0, g = 0, b = 0;
    TNetObjectRef i;
    int burst = 0; // burst; its object closes at the next update
    int gone = 0;

    // Null when the fire-ball table is full.
    static std::shared_ptr<tfball> cfball(int x0, int y0, int x1, int y1, int r, int g, int b);
    void update();
    void destroy();
};

struct trfball {
    float x = 0, y = 0;
    float s = FBALLSPEED;
    int tx = 0, ty = 0;
    int place = 0;
    int r = 0, g = 0, b = 0;
    TNetObjectRef i;
    int gone = 0;

    static std::shared_ptr<trfball> crfball(const TNetObjectRef &o);
    void update();
    void destroy(); // bursts
    void leave();   // out of rfballs, without a burst
};

// The burst at (x, y) in colour (r, g, b): effect, and 35 life off every
// object within 70 pixels, whatever its side.
void fballburst(float x, float y, int r, int g, int b);

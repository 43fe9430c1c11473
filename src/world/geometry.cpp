/*
 * Gives build times, screen-angle arithmetic, distances, a rectangle test and a box outline for
 * the rest of the world code. Angles come from atan2 in degrees. turntoward uses anglesnear and
 * wrapangle to step a heading while keeping it in 0..360. Only pointinrect reads shared state:
 * boxworld and the camera offsets.
 */
#include "world/geometry.h"

#include <cmath>

#include "platform/draw.h"
#include "world/world.h"

static const float RAD = 180.0f / 3.14159265358979f;

float buildtime(int t)
{
    static const float base[] = {0, 5000, 4500, 6250, 6000, 6000};
    if (t < 1 || t > 5)
        return 0;
    // Type 1, for example, takes 2.25 x 5000 = 11250 ms.
    return 2.25f * base[t];
}

float angleto(float x1, float y1, float x2, float y2)
{
    // The x difference goes first: 0 comes out as "down" and is turned so
    // that 0 is right and angles grow counter-clockwise on screen.
    float d = std::atan2(x2 - x1, y2 - y1) * RAD;
    // atan2 gives -180..180. Right comes out as 90 and becomes 0, up 180 becomes 90, left -90
    // becomes 180, and down 0 becomes 270.
    if (d >= 90 && d <= 180)
        return d - 90;
    return d + 270;
}

int clampint(float v, int lo, int hi)
{
    if (!(v > float(lo)))
        return lo;
    if (!(v < float(hi)))
        return hi;
    return int(v);
}

float distance(float x1, float y1, float x2, float y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

int anglesnear(float a, float b, float tol)
{
    float d = std::fabs(a - b);
    // For a = 350 and b = 10, d is 340 and the short way round is 20.
    return std::fmin(d, 360 - d) <= tol ? 1 : 0;
}

float wrapangle(float a)
{
    if (a > 360)
        return a - 360;
    if (a < 0)
        return a + 360;
    return a;
}

static float sgn(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

float turntoward(float a, float b, float step)
{
    if (anglesnear(a, b, step))
        return b;
    // The second sign reverses the turn when the gap is over 180. With a = 350, b = 10 and step 5
    // the signs are -1 x -1, so the result is 355, heading past 360 toward 10.
    return wrapangle(a + step * sgn(b - a) * sgn(180 - std::fabs(a - b)));
}

int pointinrect(int x, int y, int x1, int y1, int x2, int y2)
{
    if (boxworld == 1) {
        x -= camx;
        y -= camy;
    }
    return x1 <= x && x <= x2 && y1 <= y && y <= y2 ? 1 : 0;
}

void drawbox(int x1, int y1, int x2, int y2)
{
    DrawLine(x1, y1, x2, y1);
    DrawLine(x2, y1, x2, y2);
    DrawLine(x2, y2, x1, y2);
    DrawLine(x1, y2, x1, y1);
}

/*
 * Marks objects on the 100 x 100 minimap picture during redraw frames.
 */
#include "world/minimap.h"

#include <algorithm>

#include "platform/draw.h"
#include "world/geometry.h"
#include "world/world.h"

void plotminimap(float x, float y, float size, int r, int g, int b)
{
    if (minimapredraw != 1 || !minimap || mapw <= 0 || maph <= 0)
        return;
    float m = 30 * size;
    // Pixels per world unit: with mapw 50 the map is 1500 units wide, so sx is 1/15.
    float sx = 100.0f / mapw / 30, sy = 100.0f / maph / 30;
    // The bounds differ so that a square wholly off the picture leaves i1 or j1 below the start
    // and draws nothing.
    int i0 = clampint(x * sx - m * sx / 2, 0, 100), i1 = clampint(x * sx + m * sx / 2 + 1, -1, 99);
    int j0 = clampint(y * sy - m * sy / 2, 0, 100), j1 = clampint(y * sy + m * sy / 2 + 1, -1, 99);
    for (int j = j0; j <= j1; j++)
        for (int i = i0; i <= i1; i++) {
            uint8_t *p = PixelPtr(minimap, i, j);
            if (!p)
                continue;
            p[0] = uint8_t(std::clamp(b, 0, 255));
            p[1] = uint8_t(std::clamp(g, 0, 255));
            p[2] = uint8_t(std::clamp(r, 0, 255));
        }
}

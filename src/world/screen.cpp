/*
 * Each call reads the drawing origin afresh and subtracts it from the screen position.
 */
#include "world/screen.h"

#include "platform/draw.h"

float screenx(float x)
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    return x - ox;
}

float screeny(float y)
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    return y - oy;
}

/*
 * Gives the frame's path-budget hook its body.
 */
#include "world/matchhooks.h"

#include "frontend/afis.h"
#include "units/path.h"

// Zeroes the path search time at each frame's start.
void resetpathbudget() { pathms = 0; }

// Automatic placement of a computer player's buildings.
#pragma once
#include "units/unit.h"

struct TPlayer;
struct TQueue;

// A tower for p in colour (r, g, b) on the first free walkable spot found
// outward from world point (x, y); p pays `cost` energy. Marks `step`
// finished when given. Null when no spot is free.
TUnitRef placetower(TPlayer &p, int r, int g, int b, TQueue *step, float cost, int x, int y);

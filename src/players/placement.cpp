#include "players/placement.h"

// Stands in until towers and the tile search exist: places nothing and
// charges nothing. The computer players' placement fills it in.
TUnitRef placetower(TPlayer &, int, int, int, TQueue *, float, int, int) { return nullptr; }

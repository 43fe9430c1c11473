// The cell-square walk of eachincells (see combat.h).
#pragma once
#include <algorithm>

#include "world/world.h"

template <class F>
void eachincells(float x, float y, float range, F f)
{
    // The square reaches one cell past the radius on each side: range 100 with cells of 50 spans 3
    // cells each way.
    float c = range / CELLSIZE + 1;
    int i0 = std::max(0, int(x / CELLSIZE - c)), i1 = int(x / CELLSIZE + c);
    int j0 = std::max(0, int(y / CELLSIZE - c)), j1 = int(y / CELLSIZE + c);
    // The high edges are cut to the map and grid, and the low edges only at 0.
    i1 = std::min({i1, mapw, GRIDSIZE - 1});
    j1 = std::min({j1, maph, GRIDSIZE - 1});
    for (int i = i0; i <= i1; i++)
        for (int j = j0; j <= j1; j++)
            for (const TUnitRef &o : cells[i][j])
                if (o)
                    f(*o);
}

/*
 * Marks the tiles around a building as held by a player key and counts overlapping claims per tile
 * in tilemark2, so releases undo claims one at a time. Claim and release go through the same
 * clipped box, so a release only touches the claimed tiles when it is given the claim's point.
 */
#include "players/territory.h"

#include <algorithm>

#include "world/world.h"

enum { CLAIMRADIUS = 7 };

// Clips the claimed square to the map and to the grid.
static void claimbox(int x, int y, int &i1, int &j1, int &i2, int &j2)
{
    int ci = x / tilesize, cj = y / tilesize;
    i1 = std::max(0, ci - CLAIMRADIUS);
    j1 = std::max(0, cj - CLAIMRADIUS);
    // The box is inclusive: a building on tile 3 covers tiles 0 to 10, cut to mapw and the last
    // grid index.
    i2 = std::min({ci + CLAIMRADIUS, mapw, GRIDSIZE - 1});
    j2 = std::min({cj + CLAIMRADIUS, maph, GRIDSIZE - 1});
}

void claimterritory(int key, int x, int y)
{
    int i1, j1, i2, j2;
    claimbox(x, y, i1, j1, i2, j2);
    for (int i = i1; i <= i2; i++) {
        for (int j = j1; j <= j2; j++) {
            // A tile held by another key is skipped and its count left alone, so only the holder's
            // claims add up.
            if (tilemark[i][j] == 0 || tilemark[i][j] == key) {
                tilemark[i][j] = key;
                tilemark2[i][j] += 1;
            }
        }
    }
}

void releaseterritory(int key, int x, int y)
{
    int i1, j1, i2, j2;
    claimbox(x, y, i1, j1, i2, j2);
    for (int i = i1; i <= i2; i++) {
        for (int j = j1; j <= j2; j++) {
            if (tilemark[i][j] != key)
                continue;
            // The last claim frees the tile, and the count never drops below 0.
            if (tilemark2[i][j] == 1)
                tilemark[i][j] = 0;
            tilemark2[i][j] = std::max(0, tilemark2[i][j] - 1);
        }
    }
}

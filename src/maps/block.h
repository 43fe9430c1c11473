// Terrain blocks: one tile each, centred on it; every kind but 26, 27 and 28
// stops movement.
#pragma once
#include <memory>

struct tblock {
    int x = 0, y = 0; // world pixels, the centre of the tile
    int kind = 0;     // 0..33
    int r = 0, g = 0, b = 0;
    int place = 0; // index in blocks

    // The third argument is not used. Returns Null when the point lies
    // outside the grids or the table is full.
    static std::shared_ptr<tblock> createblock(int x, int y, int unused, int kind, int r, int g, int b);
    void draw();
};

bool blockstops(int kind);

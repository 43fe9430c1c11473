// The map file: a flat run of 32-bit little-endian integers in sections
// (size, players, start positions, mines, blocks, stripes, lights). Files
// come from anywhere, so they are read whole into a TMapData and checked
// before anything in the world changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/world.h"

enum {
    MAXMAPSIZE = GRIDSIZE - 1, // every per-tile grid has 201 x 201 cells
    DEFAULTMAPSIZE = 40,
    MAXGRIDPIXEL = GRIDSIZE * tilesize, // world pixels inside the grids
    MAXBLOCKKIND = 33,
    MAXMAPANGLE = 3600, // degrees either way: ten turns, far inside what a float holds exactly
};

// Sections in file order; a file may end after any complete one.
enum {
    MAPSEC_SIZE = 1,
    MAPSEC_PLAYERS,
    MAPSEC_SPAWNS,
    MAPSEC_MINES,
    MAPSEC_BLOCKS,
    MAPSEC_STRIPES,
    MAPSEC_LIGHTS,
};

struct TMapPoint {
    int x, y;
};
struct TMapBlock {
    int x, y, kind, r, g, b;
};
struct TMapStripe {
    int ix, iy, tx, ty, r, g, b, a;
};
struct TMapLight {
    int x, y, a, amin, amax, r, g, b, image;
};

// One map as stored: every slot, empty ones included (zeros).
struct TMapData {
    int w = DEFAULTMAPSIZE, h = DEFAULTMAPSIZE;
    int players = 0;
    int sections = 0; // complete sections present, 0..MAPSEC_LIGHTS
    std::vector<TMapPoint> spawns, mines;
    std::vector<TMapBlock> blocks;
    std::vector<TMapStripe> stripes;
    std::vector<TMapLight> lights;
};

// Reads and checks a whole file. On a bad file returns false and says why in
// words for the user; `out` is then unspecified and must not be applied.
bool ParseMap(const std::vector<uint8_t> &bytes, TMapData &out, std::string &error);
// Writes every section of `m`.
std::vector<uint8_t> EncodeMap(const TMapData &m);

// Checks shared by files and transfers.
bool MapSizeOk(int w, int h);        // 0 stands for 40; at most 200
bool PlayersOk(int players);         // 0 up to the start positions a map can hold
bool OnGrid(int x, int y);           // a world point whose tile lies inside the grids
bool BlockKindOk(int kind);
bool ColourOk(int r, int g, int b);  // each 0-255
bool AngleOk(int a);                 // within MAXMAPANGLE either way
// A record whose points lie on the grid and whose colours and angles are in
// range; all zeros (an emptied slot) passes.
bool StripeOk(const TMapStripe &s);
bool LightOk(const TMapLight &l);

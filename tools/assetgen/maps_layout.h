// Layout of the shipped maps: a recipe becomes start positions, mines,
// terrain, lights and stripes, laid out symmetrically and checked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "maps/mapfile.h"

enum { GENSYM_ROTATE = 0, GENSYM_SQUARE = 1 }; // rotations only / rotations and mirrors

struct GenRecipe {
    const char *name;
    int size;        // tiles, square
    int players;
    int symmetry;    // GENSYM_*; GENSYM_SQUARE needs 8 players
    float startangle; // degrees, counter-clockwise on screen, of the first start
    float startradius; // distance of the starts from the centre, in map sizes
    int pillars;     // random pillar clusters per player wedge
    uint32_t seed;
    int r, g, b;     // wall colour
    int lr, lg, lb;  // light colour
};

// Lays the map out; false when the result fails its own checks
// (a start or a mine cut off, a start without room for its base).
bool BuildMap(const GenRecipe &rec, TMapData &out);

// Block kinds that units can walk over.
inline bool GenWalkableKind(int kind) { return kind >= 26 && kind <= 28; }

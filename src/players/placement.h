// Automatic placement of buildings: the starting bases of every player and
// everything a computer player builds. One outward tile search serves the
// barracks, towers, generators and upgrade buildings; collector stations go
// onto the nearest usable mine. Each returns the building, or Null when no
// spot was found (then nothing is charged and nothing changes). Costs are
// taken without a balance check: the callers check first.
#pragma once
#include "units/unit.h"

struct TPlayer;
struct TQueue;

// Footprints of the search, in tiles around the chosen tile.
enum { FP_TOWER = 0, FP_SMALL = 1, FP_BARRACKS = 2 };

// First tile (k, l) outward from world point (x, y) where the footprint fits
// on free, walkable tiles inside the map. 1 and (k, l) when found.
// The seed is pulled into the map first.
int searchtile(int x, int y, int footprint, int &k, int &l);

TUnitRef placebarracks(TPlayer &p, int r, int g, int b, int kind, TQueue *step, float cost);
TUnitRef placecollector(TPlayer &p, int r, int g, int b, TQueue *step, float cost);
// Pays energy. Towers are not entered in the player's lists.
TUnitRef placetower(TPlayer &p, int r, int g, int b, TQueue *step, float cost, int x, int y);
TUnitRef placegenerator(TPlayer &p, int r, int g, int b, TQueue *step, float cost);
// The new building hosts upgrade `kind` from its placement on.
TUnitRef placeupgrade(TPlayer &p, int r, int g, int b, int kind, TQueue *step, float cost);

// The mine a collector placement for p would take, or Null.
TUnitRef choosemine(const TPlayer &p);

// Start positions of the map and the rule that hands them out to players.
#pragma once
#include <memory>

struct TSpawn {
    int x = 0, y = 0; // world pixels
    int istaken = 0;
    int place = 0; // index in spawns
    int team = 0;  // team of the player it was handed to

    // Null when the table is full.
    static std::shared_ptr<TSpawn> cspawn(int x, int y);
};

// A free start position for a player of `team`: next to a teammate's when a
// teammate has one, else a random one. Null when none is free.
std::shared_ptr<TSpawn> takespawn(int team);

// The measures a computer player compares with its enemy's (integer
// arithmetic, halves truncated).
#pragma once
#include "players/player.h"

int fieldstrength(const TPlayer &p);   // barracks and half the generators
int economystrength(const TPlayer &p); // generators, upgrades and units
int armystrength(const TPlayer &p);    // barracks, half the generators and units
int supportstrength(const TPlayer &p); // generators and upgrades

// A barracks that can send units: standing and built.
int usablebarracks(const TUnitRef &b);

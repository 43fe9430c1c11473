// Seeded pseudo-random numbers; the same seed gives the same sequence.
#pragma once
#include <cstdint>

void SeedRandom(uint32_t seed);
int RandomInt(int lo, int hi);           // lo..hi inclusive
float RandomFloat(float lo, float hi);   // in [lo, hi)

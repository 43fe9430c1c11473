// Seeded pseudo-random numbers; the same seed gives the same sequence.
#pragma once
#include <cstdint>

void SeedRandom(uint32_t seed);
int RandomInt(int lo, int hi);           // lo..hi inclusive
float RandomFloat(float lo, float hi);   // in [lo, hi)

// A sequence of its own: draws from it leave the match's sequence alone
// (the music, whose draws come when the audio device finishes a song).
struct TRandomStream {
    uint64_t s0 = 0x9E3779B97F4A7C15ull, s1 = 0xBF58476D1CE4E5B9ull;
    void Seed(uint32_t seed);
    int Int(int lo, int hi);
    float Float(float lo, float hi);
};
// The match's sequence itself, so a replay starts where the match did.
TRandomStream RandomState();
void SetRandomState(const TRandomStream &s);

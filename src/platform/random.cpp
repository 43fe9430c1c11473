#include "platform/random.h"

#include <initializer_list>

static TRandomStream global;

// xorshift128+: fast, and the same sequence on every machine for a seed.
static uint64_t next64(TRandomStream &r)
{
    uint64_t x = r.s0, y = r.s1;
    r.s0 = y;
    x ^= x << 23;
    r.s1 = x ^ y ^ (x >> 17) ^ (y >> 26);
    return r.s1 + y;
}

void TRandomStream::Seed(uint32_t seed)
{
    // splitmix64 spreads a small seed over the whole state
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    for (uint64_t *s : {&s0, &s1}) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t v = z;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        *s = v ^ (v >> 31);
    }
    if (!s0 && !s1)
        s1 = 1;
}

int TRandomStream::Int(int lo, int hi)
{
    if (hi < lo) {
        int t = lo;
        lo = hi;
        hi = t;
    }
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    return int(int64_t(lo) + int64_t(next64(*this) % span));
}

float TRandomStream::Float(float lo, float hi)
{
    double unit = double(next64(*this) >> 11) * (1.0 / 9007199254740992.0); // [0,1)
    float v = float(lo + (double(hi) - lo) * unit);
    if (hi > lo && v >= hi)
        v = lo; // rounding to float must not reach hi
    return v;
}

void SeedRandom(uint32_t seed) { global.Seed(seed); }
int RandomInt(int lo, int hi) { return global.Int(lo, hi); }
float RandomFloat(float lo, float hi) { return global.Float(lo, hi); }
TRandomStream RandomState() { return global; }
void SetRandomState(const TRandomStream &s)
{
    global = s;
    if (!global.s0 && !global.s1)
        global.s1 = 1; // xorshift never leaves the all-zero state
}

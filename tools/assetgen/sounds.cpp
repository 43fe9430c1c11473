// Synthesised sound effects: noise, tones and envelopes, then every sound is
// freed of DC offset and peak-normalised. The two loops hold a whole number
// of cycles of every component, so they repeat without a click.
#include <algorithm>
#include <cmath>

#include "art.h"

// Generates each sound effect as float samples at RATE. Every generator allocates a zeroed buffer
// with Buffer and mixes layers into it with Rumble, Drop, Tone and Crackle, each shaped by Env. It
// then calls Finish, which scales the peak to the given level. soundart pairs each output file
// name with its generator and ends with an all-null entry.
static std::vector<float> Buffer(double seconds) { return std::vector<float>((size_t)(seconds * RATE), 0.0f); }

static double Env(double t, double attack, double decay)
{
    // Rises linearly over `attack`, then decays with time constant `decay`. One `decay` after the
    // peak, the level is about 0.37.
    return t < attack ? t / attack : exp(-(t - attack) / decay);
}

// Low-passed noise burst: the body of every explosion.
static void Rumble(std::vector<float> &o, uint64_t seed, double cutoff, double decay, double gain, double start = 0)
{
    TRng rng(seed);
    // Runs two one-pole low-pass stages in series with the same coefficient. Samples before
    // `start` are left alone, and t counts from `start`.
    double a = 1 - exp(-2 * M_PI * cutoff / RATE), y1 = 0, y2 = 0;
    for (size_t i = (size_t)(start * RATE); i < o.size(); i++) {
        double t = (double)i / RATE - start;
        y1 += a * (rng.Range(-1, 1) - y1);
        y2 += a * (y1 - y2);
        o[i] += (float)(y2 * Env(t, 0.004, decay) * gain);
    }
}

// A sine falling in pitch: the thump under cannons and explosions.
static void Drop(std::vector<float> &o, double f0, double f1, double decay, double gain, double start = 0)
{
    double phase = 0;
    for (size_t i = (size_t)(start * RATE); i < o.size(); i++) {
        double t = (double)i / RATE - start;
        // Frequency glides from f0 toward f1 with time constant decay/2. Place's 180 to 70 Hz with
        // decay 0.08 is near 110 Hz after 0.04 s. Phase is accumulated so the changing frequency
        // never jumps.
        double f = f1 + (f0 - f1) * exp(-t / (decay * 0.5));
        phase += 2 * M_PI * f / RATE;
        o[i] += (float)(sin(phase) * Env(t, 0.002, decay) * gain);
    }
}

static void Tone(std::vector<float> &o, double f, double start, double len, double decay, double gain)
{
    // t counts from the tone's own start, so each tone begins at zero phase.
    for (size_t i = (size_t)(start * RATE); i < o.size() && i < (size_t)((start + len) * RATE); i++) {
        double t = (double)i / RATE - start;
        o[i] += (float)(sin(2 * M_PI * f * t) * Env(t, 0.003, decay) * gain);
    }
}

static void Crackle(std::vector<float> &o, uint64_t seed, double density, double decay, double gain)
{
    TRng rng(seed);
    for (size_t i = 0; i < o.size(); i++) {
        double t = (double)i / RATE;
        // The chance of a click starts at `density` per sample and falls with time constant
        // `decay`. Each click is 40 samples of noise fading linearly to zero, and clicks may
        // overlap.
        if (rng.Float() < density * exp(-t / decay))
            for (int j = 0; j < 40 && i + j < o.size(); j++)
                o[i + j] += (float)(gain * rng.Range(-1, 1) * (1 - j / 40.0));
    }
}

// Removes DC, fades the very ends and scales the peak to `peak`.
static void Finish(std::vector<float> &o, double peak, bool loop)
{
    if (o.empty())
        return;
    // Loops skip the high-pass and the tail fade, which would alter the ends and break the seam.
    if (!loop) {
        double y = 0, x1 = 0, a = 0.9972; // high-pass near 20 Hz
        for (float &s : o) {
            double x = s;
            y = a * (y + x - x1);
            x1 = x;
            s = (float)y;
        }
        // Fades the last samples, at most 256 of them or a quarter of the sound. The final sample
        // is multiplied by 0, the one before it by 1/fade.
        size_t fade = std::min<size_t>(o.size() / 4, 256);
        for (size_t i = 0; i < fade; i++)
            o[o.size() - 1 - i] *= (float)i / fade;
    }
    double mean = 0;
    for (float s : o)
        mean += s;
    mean /= o.size();
    // The tiny floor keeps a silent buffer from dividing by zero.
    double top = 1e-9;
    for (float &s : o) {
        s -= (float)mean;
        top = std::max(top, (double)fabs(s));
    }
    for (float &s : o)
        s = (float)(s * peak / top);
}

static void Deny(std::vector<float> &o)
{
    o = Buffer(0.12);
    Tone(o, 880, 0, 0.12, 0.03, 0.6);
    Tone(o, 1320, 0.035, 0.09, 0.03, 0.5);
    Finish(o, 0.7, false);
}

static void Place(std::vector<float> &o)
{
    o = Buffer(0.35);
    Drop(o, 180, 70, 0.08, 0.9);
    Tone(o, 660, 0.05, 0.3, 0.08, 0.35);
    Tone(o, 990, 0.1, 0.25, 0.08, 0.3);
    Finish(o, 0.85, false);
}

static void Mittr(std::vector<float> &o)
{
    o = Buffer(0.5); // 25 cycles of 50 Hz
    for (size_t i = 0; i < o.size(); i++) {
        double t = (double)i / RATE;
        // The 0.5 s also holds whole cycles of 100, 150 and 300 Hz and of the 8 Hz tremolo (4
        // cycles).
        o[i] = (float)(sin(2 * M_PI * 50 * t) + 0.5 * sin(2 * M_PI * 100 * t) + 0.25 * sin(2 * M_PI * 150 * t + 1) +
                       0.15 * sin(2 * M_PI * 300 * t) * (0.5 + 0.5 * sin(2 * M_PI * 8 * t)));
    }
    Finish(o, 0.6, true);
}

static void Sal(std::vector<float> &o)
{
    o = Buffer(0.5);
    Rumble(o, 31, 2500, 0.15, 1);
    Finish(o, 0.7, false);
}

// Played with every sounded effect at full volume: a soft, short thump.
static void Bum(std::vector<float> &o)
{
    o = Buffer(0.18);
    Drop(o, 110, 55, 0.05, 1);
    Finish(o, 0.45, false);
}

static void TantExp(std::vector<float> &o)
{
    o = Buffer(0.7);
    Drop(o, 140, 45, 0.18, 1);
    Rumble(o, 41, 1800, 0.12, 2.2);
    Rumble(o, 42, 400, 0.3, 2);
    Finish(o, 0.9, false);
}

static void SniExp(std::vector<float> &o)
{
    o = Buffer(0.45);
    Rumble(o, 51, 9000, 0.008, 3);
    Rumble(o, 52, 1200, 0.12, 0.8);
    Tone(o, 2400, 0, 0.3, 0.04, 0.15);
    Finish(o, 0.9, false);
}

static void CantExp(std::vector<float> &o)
{
    o = Buffer(0.6);
    Drop(o, 200, 60, 0.12, 1);
    Rumble(o, 61, 2500, 0.08, 2);
    Finish(o, 0.9, false);
}

static void Explosion(std::vector<float> &o, uint64_t seed, double seconds, double size)
{
    o = Buffer(seconds);
    Drop(o, 90, 35, 0.25 * size, 1);
    // `size` stretches every decay, so larger explosions ring longer. seed, seed+1 and seed+2 give
    // the three noise layers separate seeds.
    Rumble(o, seed, 900, 0.25 * size, 2.5);
    Rumble(o, seed + 1, 3000, 0.06 * size, 1.2);
    Crackle(o, seed + 2, 0.004, 0.3 * size, 0.25);
    Finish(o, 0.9, false);
}

static void GenExps(std::vector<float> &o) { Explosion(o, 71, 1.2, 1.2); }
static void TowerExp(std::vector<float> &o) { Explosion(o, 81, 1.8, 1.8); }
static void UnitExp(std::vector<float> &o) { Explosion(o, 91, 0.7, 0.7); }

static void Blip(std::vector<float> &o)
{
    o = Buffer(0.09);
    Tone(o, 1200, 0, 0.09, 0.025, 1);
    Finish(o, 0.6, false);
}

// Fire ball launch: a rising whoosh.
static void Rs(std::vector<float> &o)
{
    o = Buffer(0.9);
    TRng rng(101);
    double low = 0, band = 0;
    for (size_t i = 0; i < o.size(); i++) {
        // The filter cutoff climbs from 300 Hz to 2550 Hz at 0.9 s. Subtracting the
        // further-smoothed copy leaves a band of noise near the cutoff. The half-sine window rises
        // from zero and returns to zero over the 0.9 s.
        double t = (double)i / RATE, f = 300 + 2500 * t;
        double a = 1 - exp(-2 * M_PI * f / RATE);
        low += a * (rng.Range(-1, 1) - low);
        band += a * (low - band);
        o[i] = (float)((low - band) * sin(M_PI * t / 0.9));
    }
    Finish(o, 0.8, false);
}

static void Rs2(std::vector<float> &o)
{
    o = Buffer(1.2);
    Drop(o, 120, 40, 0.3, 1);
    Rumble(o, 111, 1400, 0.3, 2.5);
    Crackle(o, 112, 0.01, 0.4, 0.35);
    Finish(o, 0.9, false);
}

// Laser hum: one second holding whole cycles of every tone, so it loops clean.
static void LastExp(std::vector<float> &o)
{
    o = Buffer(1.0);
    for (size_t i = 0; i < o.size(); i++) {
        double t = (double)i / RATE, trem = 0.75 + 0.25 * sin(2 * M_PI * 6 * t);
        o[i] = (float)(trem * (sin(2 * M_PI * 110 * t) + 0.6 * sin(2 * M_PI * 220 * t + 0.5) +
                               0.35 * sin(2 * M_PI * 331 * t) + 0.2 * sin(2 * M_PI * 880 * t) * sin(2 * M_PI * 3 * t)));
    }
    Finish(o, 0.6, true);
}

static void MitExp(std::vector<float> &o)
{
    o = Buffer(0.42);
    for (int shot = 0; shot < 5; shot++) {
        // Five shots 0.075 s apart; the last starts at 0.3 s, inside the 0.42 s buffer.
        Rumble(o, 121 + shot, 5000, 0.012, 2.5, shot * 0.075);
        Drop(o, 160, 80, 0.025, 0.5, shot * 0.075);
    }
    Finish(o, 0.85, false);
}

static void KamExp(std::vector<float> &o)
{
    o = Buffer(1.4);
    Drop(o, 70, 30, 0.4, 1);
    Rumble(o, 131, 1500, 0.35, 3);
    Rumble(o, 132, 6000, 0.1, 1.2);
    Crackle(o, 133, 0.012, 0.5, 0.35);
    Finish(o, 0.92, false);
}

const TArt soundart[] = {
    {"mittr.wav", nullptr, nullptr, Mittr},     {"place.wav", nullptr, nullptr, Place},
    {"sal.wav", nullptr, nullptr, Sal},         {"deny.wav", nullptr, nullptr, Deny},
    {"bum.wav", nullptr, nullptr, Bum},         {"tantexp.wav", nullptr, nullptr, TantExp},
    {"sniexp.wav", nullptr, nullptr, SniExp},   {"cantexp.wav", nullptr, nullptr, CantExp},
    {"genexps.wav", nullptr, nullptr, GenExps}, {"towerexp.wav", nullptr, nullptr, TowerExp},
    {"blip.wav", nullptr, nullptr, Blip},       {"rs.wav", nullptr, nullptr, Rs},
    {"rs2.wav", nullptr, nullptr, Rs2},         {"lastexp.wav", nullptr, nullptr, LastExp},
    {"unitexp.wav", nullptr, nullptr, UnitExp}, {"mitexp.wav", nullptr, nullptr, MitExp},
    {"kamexp.wav", nullptr, nullptr, KamExp},   {nullptr, nullptr, nullptr, nullptr},
};

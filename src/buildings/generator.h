// Generators: energy for towers and fire-ball strikes. Each one placed gives
// 75 energy and 100 capacity, and refills 0.02 per frame below capacity.
#pragma once
#include "buildings/building.h"

constexpr float GENREFILL = 0.02f; // energy per frame per generator at timescale 1
constexpr int GENBONUS = 75, GENCAPACITY = 100, STRIKECOST = 25;

struct tgenerator : tbuilding {
    float rot = 1;  // glow direction
    float rots = 0.6f; // glow strength 0.6..1

    void placed() override;
    void active() override;
    void destroyed() override;
};

struct trgenerator : trbuilding {
    float rot = 1, rots = 0.6f;

    void frame() override;
    void found() override;
    void destroyed() override;
};

// Draws the generator's two images and advances its glow pulse.
void drawgenerator(TUnit &g, float &rot, float &rots);
// A fire ball from p's listed generator nearest to (tx, ty), for 25 energy.
void generatorstrike(int tx, int ty, TPlayer *p);

// Map lights: a sprite that sweeps to and fro between two directions. A
// light may belong to a unit (a barracks' corner lights) and then dies with it.
#pragma once
#include <memory>

struct TUnit;
struct TImage;

struct tlight {
    int x = 0, y = 0;
    float a = 0; // current direction, degrees
    int place = 0;
    int r = 0, g = 0, b = 0;
    float s = 0; // sweep speed, degrees per frame
    int amin = 0, amax = 0;
    std::shared_ptr<TUnit> u;
    std::shared_ptr<TImage> im;
    int withunit = 0;
    int stance = 0; // 1 placed, 0 being aimed
    int tx = 0;     // distance from (x, y) at which the sprite is drawn
    int ty = 0;
    // The picture as map files store it: 1 = the generator glow, 0 = the
    // sweeping beam. Kept apart from `im`, which is replaced by its trimmed
    // form for drawing.
    int image = 0;

    static std::shared_ptr<tlight> clight(int x, int y, int a, int amin, int amax, int r, int g, int b,
                                          const std::shared_ptr<TUnit> &u, int withunit,
                                          const std::shared_ptr<TImage> &im, int stance);
    void update();
    void aim(); // the editor's aiming state (stance 0)
};

// The picture a map file's light record names: 1 the generator glow,
// anything else the beam.
std::shared_ptr<TImage> lightpicture(int image);

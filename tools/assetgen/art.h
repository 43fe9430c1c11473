// Name-to-drawing tables of the art files; art.cpp searches them all.
#pragma once
#include "gen.h"

struct TArt {
    const char *name;
    DrawFn draw;
    FrameFn frame;
    SynthFn synth;
};

extern const TArt unitart[], buildingart[], screenart[], interfaceart[], terrainart[], effectart[],
    soundart[];

// Unit pictures, reused by the unit buttons.
void DrawUnitBack(cairo_t *cr, int kind); // kind 1..5, centred on 0,0, facing left
void DrawUnitFront(cairo_t *cr, int kind); // about the turret pivot at 0,0, facing right
// Rounded icon frame used by the build, unit and upgrade buttons.
void IconFrame(cairo_t *cr, int w, int h);

// The blend modes by pixel value: one table for every renderer. A quad of
// colour `src` with vertex alpha `alpha`, textured by a texel of alpha
// `texel`, drawn over a screen cleared to `dst`, must leave `expect`
// (each channel within BLEND_TOLERANCE, for rounding).
#pragma once
#include "platform/draw.h"

#include <cstdint>

struct BlendCase {
    const char *name;
    int blend;
    uint8_t dst[3], src[3];
    float alpha;
    uint8_t texel;
    uint8_t expect[3];
};

enum { BLEND_TOLERANCE = 2 };

static const BlendCase blendcases[] = {
    {"mask draws opaque texels", BLEND_MASK, {128, 128, 128}, {200, 100, 0}, 0.5f, 255, {200, 100, 0}},
    {"mask discards texels below half alpha", BLEND_MASK, {128, 128, 128}, {200, 100, 0}, 1, 100, {128, 128, 128}},
    {"mask keeps texels at half alpha", BLEND_MASK, {128, 128, 128}, {200, 100, 0}, 1, 160, {200, 100, 0}},
    {"solid copies whatever the alpha", BLEND_SOLID, {128, 128, 128}, {200, 100, 0}, 0.5f, 255, {200, 100, 0}},
    {"alpha mixes by vertex alpha", BLEND_ALPHA, {128, 128, 128}, {200, 100, 0}, 0.5f, 255, {164, 114, 64}},
    {"alpha mixes by texel alpha", BLEND_ALPHA, {0, 0, 0}, {255, 255, 255}, 1, 128, {128, 128, 128}},
    {"alpha one covers", BLEND_ALPHA, {10, 20, 30}, {200, 100, 0}, 1, 255, {200, 100, 0}},
    {"alpha zero leaves the screen", BLEND_ALPHA, {10, 20, 30}, {200, 100, 0}, 0, 255, {10, 20, 30}},
    {"light adds by alpha", BLEND_LIGHT, {128, 128, 128}, {200, 100, 0}, 0.5f, 255, {228, 178, 128}},
    {"light saturates", BLEND_LIGHT, {128, 128, 128}, {200, 200, 200}, 1, 255, {255, 255, 255}},
    {"light black adds nothing", BLEND_LIGHT, {40, 80, 120}, {0, 0, 0}, 1, 255, {40, 80, 120}},
    {"shade multiplies", BLEND_SHADE, {128, 128, 128}, {200, 100, 0}, 1, 255, {100, 50, 0}},
    {"shade white keeps the screen", BLEND_SHADE, {40, 80, 120}, {255, 255, 255}, 1, 255, {40, 80, 120}},
};

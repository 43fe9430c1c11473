// One table of blend results by pixel value, shared by the software renderer
// and the GL backend: a white rectangle tinted `src` with alpha `alpha` drawn
// over a screen cleared to `dst`.
#pragma once

struct BlendCase {
    const char *what;
    int blend;
    int dst[3];
    int src[3];
    float alpha;
    int expect[3];
};

// Allowed difference per channel: GL rounds to 8 bits its own way.
constexpr int BLEND_TOLERANCE = 2;

inline const BlendCase blendcases[] = {
    {"solid copies", 2, {10, 200, 90}, {200, 100, 50}, 1.0f, {200, 100, 50}},
    {"solid ignores alpha", 2, {10, 200, 90}, {200, 100, 50}, 0.25f, {200, 100, 50}},
    {"mask keeps opaque", 1, {10, 200, 90}, {200, 100, 50}, 1.0f, {200, 100, 50}},
    {"mask drops alpha under half", 1, {10, 200, 90}, {200, 100, 50}, 0.4f, {10, 200, 90}},
    {"mask keeps alpha over half", 1, {10, 200, 90}, {200, 100, 50}, 0.6f, {200, 100, 50}},
    {"alpha mixes", 3, {0, 100, 200}, {200, 100, 0}, 0.5f, {100, 100, 100}},
    {"alpha zero keeps screen", 3, {0, 100, 200}, {200, 100, 0}, 0.0f, {0, 100, 200}},
    {"alpha one replaces", 3, {0, 100, 200}, {200, 100, 0}, 1.0f, {200, 100, 0}},
    {"light adds", 4, {100, 50, 0}, {100, 100, 100}, 1.0f, {200, 150, 100}},
    {"light saturates", 4, {200, 200, 200}, {100, 100, 100}, 1.0f, {255, 255, 255}},
    {"light scales by alpha", 4, {100, 50, 0}, {200, 100, 100}, 0.5f, {200, 100, 50}},
    {"light black adds nothing", 4, {30, 60, 90}, {0, 0, 0}, 1.0f, {30, 60, 90}},
    {"shade multiplies", 5, {200, 100, 50}, {128, 255, 0}, 1.0f, {100, 100, 0}},
    {"shade white keeps screen", 5, {200, 100, 50}, {255, 255, 255}, 1.0f, {200, 100, 50}},
};

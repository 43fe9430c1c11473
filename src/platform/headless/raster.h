// The software renderer behind the headless backend's screen grabs:
// triangles with straight-alpha RGBA textures, the five blend modes,
// nearest or bilinear sampling, and the top-left fill rule so that quads
// split in two triangles touch every pixel exactly once.
#pragma once
#include "platform/backend.h"

#include <vector>

struct SoftTexture {
    int width = 1, height = 1;
    bool filtered = false;
    std::vector<uint8_t> rgba{255, 255, 255, 255};
};

struct SoftTarget {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr; // width * height * 3
};

void SoftResize(SoftTarget &t, int w, int h);
void SoftClear(SoftTarget &t, int r, int g, int b);
void SoftTriangles(SoftTarget &t, const SoftTexture &tex, int blend, const Vertex *v, size_t count);

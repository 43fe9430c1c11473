// The inside of a TImage: frames cut into atlas pages, each page one texture.
#pragma once
#include "platform/draw.h"

#include <string>
#include <vector>

struct TImageFrame {
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct TImage {
    std::string name;
    int width = 0, height = 0; // one frame
    float hx = 0, hy = 0;      // handle, in pixels from the top-left
    std::vector<int> pages;    // texture ids
    std::vector<TImageFrame> frames;
    int generation = 0; // backend that owns the textures
    ~TImage();
};

// Cuts `count` cells of cellw x cellh, starting at cell `first` (left to
// right, top to bottom), out of a decoded sheet into pages no wider or taller
// than `maxside` (each cell of a strip with a one-pixel border repeating its
// edge). Cells missing from the sheet stay transparent.
std::shared_ptr<TImage> BuildImage(const std::string &name, const uint8_t *rgba, int sheetw, int sheeth, int cellw,
                                   int cellh, int first, int count, int flags, int maxside);

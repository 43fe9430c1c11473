// The test pattern the game shows until its start-up sequence exists:
// sprites, text and every blend mode at fixed pixel positions, so a person
// or a script can check the display, input and drawing at a glance.
#pragma once
#include <cstdint>
#include <vector>

// Where the pattern puts things, shared with whoever checks its pixels.
constexpr int TP_BOXX = 20, TP_BOXY = 60, TP_BOXSTEP = 124, TP_BOXSIZE = 100;
constexpr int TP_SPRITEX = 80, TP_SPRITEY = 260, TP_SPRITESTEP = 100;
constexpr int TP_MASKX = 580, TP_MASKY = 260; // the ring drawn masked over grey

// A 24-bit BMP file of w x h pixels; `rgb` holds 3 bytes per pixel, top row
// first. The pattern and the sprite benchmark make their images with it.
std::vector<uint8_t> makebmp24(int w, int h, const std::vector<uint8_t> &rgb);

void setuptestpattern(); // registers and loads the pattern's image and font
int testpatternframe();  // draws and shows one frame; 0 once Escape is pressed
void runtestpattern();

// The picture the game draws (640 x 480) and how it reaches the window: an
// off-screen target at the picture's size and colour depth, scaled into the
// window's drawable on present (crisp at whole multiples, smooth between).
// The other path, kept for the benchmark, draws straight into the window at
// the scale. Needs the GL context of sdl_gl.
#pragma once
#include "platform/scaling.h"

#include <SDL2/SDL_video.h>
#include <cstdint>

// depth 16: the picture has 5-6-5 colour; anything else 8 bits a channel.
bool PictureOpen(int w, int h, int depth);
void PictureClose();
// The window's and drawable's sizes now: where the picture goes.
void PictureFitWindow(SDL_Window *window);
const TScaling &PictureScaling();
// Draws go to the picture from here on (after a present).
void PictureBind();
// Puts the picture into the window's back buffer; the swap follows.
void PicturePresent();
// Right after the swap: the next frame draws into the picture again.
void PictureAfterSwap();
// Picture pixels, top-left origin, 3 bytes each (blue, green, red).
void PictureRead(int x, int y, int w, int h, uint8_t *bgr);
// Benchmark hook: false draws straight into the window at the scale; an
// open picture switches at once.
void PictureSetOffscreen(bool on);

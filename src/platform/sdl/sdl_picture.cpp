/*
 * Keeps the picture's drawing target and its place in the window. With offscreen on, the game
 * draws into a framebuffer at the picture's own size, and PicturePresent blits it into the scaled
 * rectangle after clearing the bars. With it off, drawing goes straight into the window, clipped
 * by viewport and scissor. PictureFitWindow refreshes the shared TScaling on resizes and
 * PictureOpen does so on picture changes. Each frame runs PicturePresent, then the swap, then
 * PictureAfterSwap, which rebinds the target for the next frame.
 */
#include "platform/sdl/sdl_picture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

// A framebuffer of 0 means drawing goes straight into the window.
static GLuint framebuffer, colour;
static TScaling scaling;
static bool offscreen = true;
// Kept so that PictureSetOffscreen can reopen at the same depth.
static int depth;
static bool live; // a GL context holds the picture

// Bottom-left origin, as GL counts rows.
static int glrow(int top, int height) { return scaling.drawableh - top - height; }

// On an incomplete framebuffer, PictureClose deletes both names, so a second try starts clean.
static bool makeframebuffer(GLenum format)
{
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, format, scaling.picturew, scaling.pictureh);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    PictureClose();
    return false;
}

bool PictureOpen(int w, int h, int d)
{
    PictureClose();
    // The last window and drawable sizes are kept; only the picture's size changes until the next
    // fit.
    scaling = FitPicture(w, h, scaling.windoww, scaling.windowh, scaling.drawablew, scaling.drawableh);
    depth = d;
    // At depth 16, RGB565 is tried first and RGBA8 is the fallback. With offscreen off, no
    // framebuffer is made and this succeeds.
    if (offscreen && !(d == 16 && makeframebuffer(GL_RGB565)) && !makeframebuffer(GL_RGBA8))
        return false;
    glClearColor(0, 0, 0, 1);
    PictureBind();
    // A new target starts black.
    glClear(GL_COLOR_BUFFER_BIT);
    live = true;
    return true;
}

void PictureClose()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (colour)
        glDeleteRenderbuffers(1, &colour);
    framebuffer = colour = 0;
    live = false;
}

void PictureFitWindow(SDL_Window *window)
{
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    scaling = FitPicture(scaling.picturew, scaling.pictureh, ww, wh, dw, dh);
    PictureBind();
}

const TScaling &PictureScaling() { return scaling; }

// True when the scaled picture leaves part of the drawable: 640x480 in 1920x1080 shows as
// 1440x1080 at x 240.
static bool bars() { return scaling.w != scaling.drawablew || scaling.h != scaling.drawableh; }

void PictureBind()
{
    if (framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // The target is exactly the picture, so there is nothing to clip.
        glViewport(0, 0, scaling.picturew, scaling.pictureh);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Straight into the window: the picture's rectangle only.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glrow turns a top-left y into GL's bottom-left rows. In a drawable 1000 tall, a picture at y
    // 100 and 800 tall starts at row 100.
    glViewport(scaling.x, glrow(scaling.y, scaling.h), scaling.w, scaling.h);
    glScissor(scaling.x, glrow(scaling.y, scaling.h), scaling.w, scaling.h);
    // glClear respects the scissor, so a game clear leaves the bars black.
    if (bars())
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

static void blackbars()
{
    // Scissor off so the clear covers the whole window, bars included.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void PicturePresent()
{
    if (!framebuffer)
        return; // already in the window
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (bars())
        blackbars();
    // At a whole multiple, nearest sampling keeps pixels crisp; at any other scale, linear
    // sampling evens out the uneven pixel sizes.
    GLenum filter = WholeScale(scaling) ? GL_NEAREST : GL_LINEAR;
    int bottom = glrow(scaling.y, scaling.h);
    glBlitFramebuffer(0, 0, scaling.picturew, scaling.pictureh, scaling.x, bottom, scaling.x + scaling.w,
                      bottom + scaling.h, GL_COLOR_BUFFER_BIT, filter);
    // Leaves the window bound; PictureAfterSwap binds the target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PictureAfterSwap()
{
    // Straight in the window, the swap left the back buffer undefined: the
    // bars go black again before the next frame draws.
    if (!framebuffer && bars())
        blackbars();
    // The next frame draws into the picture's target again.
    PictureBind();
}

// Picture rows y .. y+h of columns x .. x+w (inside the picture), top-down.
static void readpart(int x, int y, int w, int h, uint8_t *bgr)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (framebuffer) {
        std::vector<uint8_t> rows(size_t(w) * h * 3);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // GL counts rows from the bottom: with a picture 480 tall, rows 0 to 9 from the top start
        // at GL row 470.
        glReadPixels(x, scaling.pictureh - y - h, w, h, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
        for (int row = 0; row < h; row++) // GL rows run bottom-up
            std::copy_n(&rows[size_t(h - 1 - row) * w * 3], size_t(w) * 3, bgr + size_t(row) * w * 3);
        return;
    }
    // Straight in the window: the nearest window pixel of each picture pixel.
    std::vector<uint8_t> screen(size_t(scaling.w) * scaling.h * 3);
    glReadBuffer(GL_BACK);
    glReadPixels(scaling.x, glrow(scaling.y, scaling.h), scaling.w, scaling.h, GL_BGR, GL_UNSIGNED_BYTE,
                 screen.data());
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) {
            // At twice the size (1280 across for 640), picture column 3 reads window column 6. sy
            // flips the rows, because the window read runs bottom-up: picture row 0 reads screen
            // row h - 1.
            int sx = (x + col) * scaling.w / scaling.picturew;
            int sy = scaling.h - 1 - (y + row) * scaling.h / scaling.pictureh;
            std::copy_n(&screen[(size_t(sy) * scaling.w + sx) * 3], 3, bgr + (size_t(row) * w + col) * 3);
        }
}

void PictureRead(int x, int y, int w, int h, uint8_t *bgr)
{
    // Everything starts black; only the part inside the picture is then filled in.
    std::fill(bgr, bgr + size_t(w) * h * 3, 0);
    // only the part inside the picture is read; the rest stays black
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int x1 = x + w > scaling.picturew ? scaling.picturew : x + w;
    int y1 = y + h > scaling.pictureh ? scaling.pictureh : y + h;
    if (x0 >= x1 || y0 >= y1)
        return;
    // E.g. x -10 and w 30 in a 640-wide picture read columns 0 to 19 into output columns 10 to 29.
    int cw = x1 - x0, ch = y1 - y0;
    std::vector<uint8_t> part(size_t(cw) * ch * 3);
    readpart(x0, y0, cw, ch, part.data());
    for (int row = 0; row < ch; row++)
        std::copy_n(&part[size_t(row) * cw * 3], size_t(cw) * 3, bgr + (size_t(y0 - y + row) * w + (x0 - x)) * 3);
    // The read changed the bound buffers, so the drawing target is bound again.
    PictureBind();
}

void PictureSetOffscreen(bool on)
{
    offscreen = on;
    // Rebuilds the target in the new mode at the same size and depth; PictureOpen clears it to
    // black.
    if (live)
        PictureOpen(scaling.picturew, scaling.pictureh, depth);
}

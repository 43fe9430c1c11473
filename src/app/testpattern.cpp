/*
 * Builds a 32 x 32 ring picture as a BMP in memory, registers it and a font as in-memory files,
 * loads both, then draws a fixed test frame on each call until Escape. setuptestpattern must run
 * before testpatternframe, because the frame draws with the ring sprite and the font it sets. Each
 * frame draws the blend boxes, then the tinted and transformed sprites, then the shapes, text and
 * pointer cross, and ends with ShowFrame.
 */
#include "app/testpattern.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/input.h"

#include <cstdio>
#include <vector>

static std::shared_ptr<TImage> ring;
static std::shared_ptr<TFont> font;
// The registered bytes live in these vectors for the rest of the process, so the pointers handed
// to RegisterFile keep pointing at them.
static std::vector<uint8_t> ringbmp, fontbytes;

// Writes v little-endian: 54 becomes the bytes 54, 0, 0, 0 at at..at+3.
static void put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Returns an empty vector for a non-positive size or too few input bytes. The file is a 14-byte
// file header plus a 40-byte info header, so the pixels start at offset 54.
std::vector<uint8_t> makebmp24(int w, int h, const std::vector<uint8_t> &rgb)
{
    if (w <= 0 || h <= 0 || rgb.size() < size_t(w) * h * 3)
        return {};
    // Each BMP row is padded to a multiple of 4 bytes: w = 5 gives 15 bytes, rounded to 16; w = 32
    // gives 96, which needs no padding.
    int stride = (w * 3 + 3) & ~3, data = stride * h;
    std::vector<uint8_t> bmp(54 + data, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, 54 + data);
    put32(bmp, 10, 54);
    put32(bmp, 14, 40);
    put32(bmp, 18, w);
    put32(bmp, 22, h);
    // One colour plane at offset 26 and 24 bits per pixel at 28. The positive height at 22 makes
    // the rows run bottom-up.
    bmp[26] = 1;
    bmp[28] = 24;
    put32(bmp, 34, data);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *in = &rgb[(size_t(y) * w + x) * 3];
            uint8_t *out = &bmp[54 + size_t(h - 1 - y) * stride + x * 3]; // rows bottom-up, BGR
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
        }
    return bmp;
}

// A white ring on black with a yellow core, so masking, rotation and tint all show.
static void makeringbmp()
{
    const int size = 32;
    std::vector<uint8_t> rgb(size * size * 3, 0);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int dx = 2 * x - 31, dy = 2 * y - 31, d2 = dx * dx + dy * dy; // doubled offsets from the centre
            uint8_t *p = &rgb[(y * size + x) * 3];
            // The doubled offsets are compared with doubled radii squared: the core is within 8 px
            // of the centre, and the ring is between 11 and 15 px. At x = y = 15, dx = dy = -1 and
            // d2 = 2, so the pixel is yellow.
            if (d2 <= 8 * 8 * 4)
                p[0] = 255, p[1] = 255, p[2] = 0;
            else if (d2 >= 11 * 11 * 4 && d2 <= 15 * 15 * 4)
                p[0] = p[1] = p[2] = 255;
        }
    ringbmp = makebmp24(size, size, rgb);
}

static void loadfont()
{
    // An embedded font.ttf is used when there is one. If neither it nor the system file exists,
    // font stays empty.
    if (FindFile("font.ttf").data) {
        font = LoadFont("font.ttf", 14);
        return;
    }
    // Until the game embeds its fonts, borrow the system's DejaVu Sans.
    FILE *f = fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb");
    if (!f)
        return;
    uint8_t buf[65536];
    size_t n;
    // Reads the font in 64 KiB pieces onto the end of fontbytes.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        fontbytes.insert(fontbytes.end(), buf, buf + n);
    fclose(f);
    RegisterFile("testpattern.ttf", fontbytes.data(), fontbytes.size());
    font = LoadFont("testpattern.ttf", 14);
}

void setuptestpattern()
{
    makeringbmp();
    RegisterFile("testpattern.bmp", ringbmp.data(), ringbmp.size());
    ring = LoadSprite("testpattern.bmp", SPRITE_MASKED);
    // 16, 16 is the centre of the 32-pixel ring, so the rings rotate and scale about their middle.
    SetSpriteHandle(ring, 16, 16);
    loadfont();
    SetFont(font);
}

// Each box: grey ground, then an orange square at half alpha in its mode.
static void drawblendboxes()
{
    static const char *names[] = {"MASK", "SOLID", "ALPHA", "LIGHT", "SHADE"};
    for (int i = 0; i < 5; i++) {
        float x = TP_BOXX + i * TP_BOXSTEP, y = TP_BOXY;
        SetAlpha(1);
        SetBlend(BLEND_SOLID);
        SetColor(128, 128, 128);
        DrawRect(x, y, TP_BOXSIZE, TP_BOXSIZE);
        // Relies on the five BLEND_ modes being consecutive from BLEND_MASK, in the order of
        // names.
        SetBlend(BLEND_MASK + i);
        SetColor(200, 100, 0);
        SetAlpha(0.5f);
        DrawRect(x + 20, y + 20, TP_BOXSIZE - 40, TP_BOXSIZE - 40);
        SetAlpha(1);
        SetBlend(BLEND_LIGHT);
        SetColor(255, 255, 255);
        DrawString(names[i], x, y + TP_BOXSIZE + 6);
    }
}

static void drawsprites()
{
    static const int tint[][3] = {{255, 255, 255}, {255, 80, 80}, {80, 255, 80}, {80, 160, 255}, {255, 255, 80}};
    SetBlend(BLEND_LIGHT);
    for (int i = 0; i < 5; i++) {
        SetColor(tint[i][0], tint[i][1], tint[i][2]);
        // Ring i is turned by i x 30 degrees and scaled by 1 + i/4, so the last ring is at 120
        // degrees and twice the size.
        SetDrawTransform(i * 30.0f, 1 + i * 0.25f, 1 + i * 0.25f);
        DrawSprite(ring, TP_SPRITEX + i * TP_SPRITESTEP, TP_SPRITEY);
    }
    // Resets the transform so the masked ring and later drawing are upright and unscaled.
    SetDrawTransform(0, 1, 1);
    // Masked over grey: the ring's black corners must leave the grey alone.
    SetBlend(BLEND_SOLID);
    SetColor(128, 128, 128);
    DrawRect(TP_MASKX - 20, TP_MASKY - 20, 40, 40);
    SetBlend(BLEND_MASK);
    SetColor(255, 255, 255);
    DrawSprite(ring, TP_MASKX, TP_MASKY);
}

static void drawshapes()
{
    SetBlend(BLEND_LIGHT);
    SetColor(0, 200, 255);
    DrawOval(60, 340, 120, 60);
    SetColor(255, 0, 200);
    DrawLine(220, 340, 360, 400);
    DrawLine(220, 400, 360, 340);
    SetColor(255, 255, 255);
    DrawString("Vexidor test pattern", 20, 20);
    DrawString("Escape leaves", 400, 370);
    // The pointer as the game sees it.
    SetColor(255, 255, 0);
    DrawLine(PointerX() - 6, PointerY(), PointerX() + 6, PointerY());
    DrawLine(PointerX(), PointerY() - 6, PointerX(), PointerY() + 6);
}

int testpatternframe()
{
    // Checking held as well as pressed also leaves when Escape is already down on entry.
    if (KeyPressed(VK_ESCAPE) || KeyHeld(VK_ESCAPE))
        return 0;
    SetClsColor(0, 0, 48);
    Cls();
    drawblendboxes();
    drawsprites();
    drawshapes();
    ShowFrame(-1);
    return 1;
}

void runtestpattern()
{
    setuptestpattern();
    while (testpatternframe()) {
    }
}

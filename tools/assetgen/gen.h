// The asset generator's shared pieces: a deterministic random source, the
// drawing helpers every picture uses, and the file writers.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

// Fixed-seed generator so every run writes the same bytes.
struct TRng {
    uint64_t s;
    explicit TRng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (uint32_t)(s >> 11);
    }
    double Float() { return (Next() & 0xffffff) / 16777216.0; } // 0..1
    double Range(double a, double b) { return a + (b - a) * Float(); }
};

// An RGB picture, 3 bytes per pixel in red, green, blue order.
struct TPicture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

typedef void (*DrawFn)(cairo_t *cr, int w, int h);
typedef void (*FrameFn)(cairo_t *cr, int cell, int k, int frames);
typedef void (*SynthFn)(std::vector<float> &out); // mono samples at 44100 Hz

constexpr int RATE = 44100;

DrawFn FindDraw(const char *name);
FrameFn FindFrame(const char *name);
SynthFn FindSynth(const char *name);

// --- painting (paint.cpp) ---
enum { FACE_SANS, FACE_MONO, FACE_BOLD, NOFACES };
bool LoadFaces(const std::string &fontdir);
void UseFace(cairo_t *cr, int face, double size);
void SetRGB(cairo_t *cr, double r, double g, double b, double a = 1);
// Strokes the current path as a neon line: a wide faint halo narrowing to a
// bright core, added onto what is there. The path is kept.
void NeonStroke(cairo_t *cr, double r, double g, double b, double width, double glow);
// Fills the current path with a flat colour over what is there. The path is kept.
void SolidFill(cairo_t *cr, double r, double g, double b, double a = 1);
// A round glow: bright centre fading to nothing at `radius`.
void GlowDot(cairo_t *cr, double x, double y, double radius, double r, double g, double b,
             double a = 1);
// Text centred on (x, y), with a halo.
void NeonText(cairo_t *cr, const char *text, int face, double size, double x, double y, double r,
              double g, double b, double glow);
// Fills the current path with a two-colour linear gradient from (x0,y0) to
// (x1,y1). The path is kept.
void GradientFill(cairo_t *cr, double x0, double y0, double x1, double y1, double r0, double g0, double b0,
                  double r1, double g1, double b1);
void RoundRect(cairo_t *cr, double x, double y, double w, double h, double radius);
void Polygon(cairo_t *cr, const double *xy, int points);
// A framed button with its label, filling the whole picture.
void Button(cairo_t *cr, int w, int h, const char *label, double r, double g, double b);

// --- files (writers.cpp) ---
TPicture Render(DrawFn draw, int w, int h);
TPicture RenderStrip(FrameFn frame, int cell, int frames, int sheeth);
bool WriteBMP8(const std::string &path, const TPicture &p);
bool WriteBMP24(const std::string &path, const TPicture &p);
bool WritePNG(const std::string &path, const TPicture &p, bool palette);
bool WriteWAV(const std::string &path, const std::vector<float> &samples);
// Up to 256 colours with black kept exact; index per pixel.
void Quantise(const TPicture &p, std::vector<uint8_t> &palette, std::vector<uint8_t> &index);
bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes);
bool ReadFile(const std::string &path, std::vector<uint8_t> &bytes);

// --- desktop icons (icons.cpp): vexidor-SIZE.png in `dir` ---
bool GenerateIcons(const std::string &dir);

// --- review sheet (sheet.cpp) ---
void SheetAdd(int order, const char *name, const TPicture &p, int cellh, int frames);
bool SheetWrite(const std::string &path);

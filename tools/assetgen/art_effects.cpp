// Animation strips. Every frame is a pure function of its index, so frames
// can be drawn in any order; effects fade to black by their last frame.
#include <algorithm>
#include <cmath>

#include "art.h"

struct TBurst {
    uint64_t seed;
    int sparks;
    double radius;        // how far sparks fly, in cells
    double r, g, b;       // spark colour
    double cr, cg, cb;    // flash colour
    double flash;         // share of the strip the flash lasts
    double ring;          // shock ring brightness, 0 none
    double smoke;         // lingering glow brightness, 0 none
    double fadepow;       // how fast the whole thing dims
};

// The body of an explosion: puffs that swell and cool from white-hot
// through orange to a dull red glow, tinted towards the spark colour.
static void FireCloud(cairo_t *cr, double c, double s, double t, double fade, const TBurst &b)
{
    TRng rng(b.seed * 7 + 3);
    double heat = std::max(0.0, 1 - t / 0.55);
    double r = 0.45 + 0.55 * heat, g = 0.08 + 0.8 * heat * heat, bl = 0.03 + 0.5 * heat * heat * heat;
    for (int j = 0; j < 7; j++) {
        double a = rng.Range(0, 2 * M_PI), dist = rng.Range(0.05, 0.35) * s * (0.4 + 0.6 * sqrt(t));
        double radius = s * rng.Range(0.3, 0.45) * (0.55 + 0.7 * sqrt(t));
        GlowDot(cr, c + cos(a) * dist, c + sin(a) * dist, radius, std::min(1.0, r * (0.6 + 0.4 * b.r)),
                std::min(1.0, g * (0.6 + 0.4 * b.g)), std::min(1.0, bl * (0.5 + 0.5 * b.b)),
                std::min(1.0, b.smoke * 1.5) * fade * (0.35 + 0.65 * heat));
    }
}

static void DrawBurst(cairo_t *cr, int cell, double t, const TBurst &b)
{
    double c = cell / 2.0, s = cell * b.radius, fade = pow(1 - t, b.fadepow);
    if (b.smoke > 0)
        FireCloud(cr, c, s, t, fade, b);
    double ft = t / b.flash;
    if (ft < 1) {
        GlowDot(cr, c, c, s * (0.25 + 0.45 * ft), b.cr, b.cg, b.cb, 1 - ft);
        GlowDot(cr, c, c, s * 0.15 * (1 - ft) + 1, 1, 1, 1, 1 - ft);
    }
    if (b.ring > 0 && t < 0.6) {
        double rt = t / 0.6;
        cairo_arc(cr, c, c, s * sqrt(rt) * 0.95, 0, 2 * M_PI);
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_width(cr, 1 + 3 * (1 - rt));
        SetRGB(cr, b.cr, b.cg, b.cb, b.ring * (1 - rt));
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    TRng rng(b.seed);
    for (int i = 0; i < b.sparks; i++) {
        double a = rng.Range(0, 2 * M_PI), speed = rng.Range(0.3, 1), life = rng.Range(0.35, 1);
        double size = rng.Range(1, 2.6) * cell / 100;
        double lt = t / life;
        if (lt >= 1)
            continue;
        double d = s * speed * (1 - exp(-4 * lt)) / (1 - exp(-4));
        double back = s * speed * (1 - exp(-4 * std::max(0.0, lt - 0.06))) / (1 - exp(-4));
        double x = c + cos(a) * d, y = c + sin(a) * d;
        double alpha = (1 - lt) * fade;
        cairo_move_to(cr, c + cos(a) * back, c + sin(a) * back);
        cairo_line_to(cr, x, y);
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_width(cr, size);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRGB(cr, b.r, b.g, b.b, alpha);
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        GlowDot(cr, x, y, size * 2.2, (1 + b.r) / 2, (1 + b.g) / 2, (1 + b.b) / 2, alpha);
    }
}

static double T(int k, int frames) { return frames > 1 ? (double)k / (frames - 1) : 1; }

// Neon strokes keep a white core whatever their colour; effects that dim
// draw into a group and lay it down at their fade.
static void BeginFade(cairo_t *cr) { cairo_push_group(cr); }

static void EndFade(cairo_t *cr, double fade)
{
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint_with_alpha(cr, std::clamp(fade, 0.0, 1.0));
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

#define BURST(fn, ...)                                                \
    static void fn(cairo_t *cr, int cell, int k, int frames)          \
    {                                                                 \
        static const TBurst b = {__VA_ARGS__};                        \
        DrawBurst(cr, cell, T(k, frames), b);                         \
    }
//    seed sparks radius  spark rgb       flash rgb       flash ring smoke fade
BURST(GenExp, 11, 60, 0.48, 1, 0.55, 0.15, 1, 0.85, 0.5, 0.25, 0.9, 0.6, 1.6)
BURST(BzExp, 12, 110, 0.48, 1, 0.5, 0.2, 1, 0.9, 0.6, 0.15, 1, 0.7, 1.4)
BURST(BExp, 13, 18, 0.32, 1, 0.9, 0.5, 1, 1, 0.8, 0.08, 0, 0, 2.5)
BURST(BiExp, 14, 45, 0.46, 1, 0.45, 0.1, 1, 0.8, 0.4, 0.08, 0.8, 0.5, 2.2)
BURST(UnitExp, 15, 40, 0.42, 1, 0.6, 0.2, 1, 0.9, 0.6, 0.08, 0.6, 0.45, 2.2)
BURST(UnitiExp, 16, 70, 0.48, 1, 0.35, 0.9, 1, 0.7, 1, 0.1, 1, 0.5, 2)
BURST(BuyetXp1, 17, 140, 0.48, 1, 0.55, 0.15, 1, 0.9, 0.6, 0.07, 1, 0.7, 1.8)
BURST(BuyetXp2, 18, 120, 0.46, 1, 0.35, 0.05, 1, 0.75, 0.3, 0.08, 0.9, 0.8, 1.6)
#undef BURST

// Laser hit: a cold flash with a few electric arcs.
static void LExp(cairo_t *cr, int cell, int k, int frames)
{
    double t = T(k, frames), c = cell / 2.0, fade = pow(1 - t, 1.5);
    BeginFade(cr);
    GlowDot(cr, c, c, cell * 0.3, 0.4, 0.9, 1);
    TRng rng(20 + k / 3); // arcs flicker every third frame
    for (int i = 0; i < 4; i++) {
        double a = rng.Range(0, 2 * M_PI), x = c, y = c;
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 5; j++) {
            a += rng.Range(-0.7, 0.7);
            x += cos(a) * cell * 0.07;
            y += sin(a) * cell * 0.07;
            cairo_line_to(cr, x, y);
        }
        NeonStroke(cr, 0.5, 0.9, 1, 0.8, 2);
        cairo_new_path(cr);
    }
    EndFade(cr, fade);
}

// Muzzle flash pointing up from (50, 65).
static void TExp(cairo_t *cr, int cell, int k, int frames)
{
    double t = T(k, frames), fade = pow(1 - t, 2), len = 45 * (0.6 + 0.4 * sqrt(t));
    double x = cell / 2.0, y = 65 * cell / 100.0;
    cairo_move_to(cr, x - 7, y);
    cairo_curve_to(cr, x - 5, y - len * 0.5, x - 1, y - len * 0.8, x, y - len);
    cairo_curve_to(cr, x + 1, y - len * 0.8, x + 5, y - len * 0.5, x + 7, y);
    cairo_close_path(cr);
    cairo_pattern_t *pat = cairo_pattern_create_linear(0, y, 0, y - len);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 0.8, fade);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1, 0.5, 0.1, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    GlowDot(cr, x, y - 4, 14, 1, 0.8, 0.4, fade);
}

// Unit arriving: rings closing in around a column of light.
static void Tel(cairo_t *cr, int cell, int k, int frames)
{
    double t = T(k, frames), c = cell / 2.0, fade = t < 0.1 ? t / 0.1 : pow((1 - t) / 0.9, 1.3);
    BeginFade(cr);
    for (int i = 0; i < 3; i++) {
        double rt = fmod(t * 2 + i / 3.0, 1.0);
        cairo_arc(cr, c, c, cell * 0.45 * (1 - rt) + 2, 0, 2 * M_PI);
        NeonStroke(cr, 0.3 * rt, 0.8 * rt, rt, 1, 2);
        cairo_new_path(cr);
    }
    GlowDot(cr, c, c, cell * 0.22, 0.5, 0.9, 1);
    cairo_rectangle(cr, c - 3, 0, 6, cell);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    SetRGB(cr, 0.4, 0.85, 1, 0.35);
    cairo_fill(cr);
    EndFade(cr, fade);
}

// Click marker: a ring closing on the point.
static void Click(cairo_t *cr, int cell, int k, int frames)
{
    double t = T(k, frames), c = cell / 2.0;
    BeginFade(cr);
    cairo_arc(cr, c, c, 4 + 20 * (1 - t), 0, 2 * M_PI);
    NeonStroke(cr, 0.3, 1, 0.4, 1.5, 3);
    cairo_new_path(cr);
    GlowDot(cr, c, c, 4, 0.5, 1, 0.6);
    EndFade(cr, 1 - t);
}

// A building assembling: drawn up from the bottom behind a scan line,
// glowing, then fading out as the real building takes its place.
static void Assemble(cairo_t *cr, int cell, int k, int frames, const char *const *parts, int size)
{
    double t = T(k, frames), build = std::min(1.0, t / 0.75), fade = t < 0.75 ? 1 : (1 - t) / 0.25;
    double off = (cell - size) / 2.0, scan = off + size * (1 - build);
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell, cell);
    cairo_t *sc = cairo_create(s);
    SetRGB(sc, 0, 0, 0);
    cairo_paint(sc);
    cairo_translate(sc, off, off);
    for (int i = 0; parts[i]; i++)
        if (DrawFn draw = FindDraw(parts[i])) {
            cairo_save(sc);
            draw(sc, size, size);
            cairo_restore(sc);
        }
    cairo_destroy(sc);
    cairo_save(cr);
    cairo_rectangle(cr, 0, scan, cell, cell - scan);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint_with_alpha(cr, fade * (0.45 + 0.35 * build));
    cairo_restore(cr);
    cairo_surface_destroy(s);
    if (build < 1) {
        cairo_move_to(cr, off - 4, scan);
        cairo_line_to(cr, off + size + 4, scan);
        NeonStroke(cr, 0.5, 0.9, 1, 1, 4);
        cairo_new_path(cr);
    }
}

static void ScolCre(cairo_t *cr, int cell, int k, int frames)
{
    static const char *const parts[] = {"factory.bmp", nullptr};
    Assemble(cr, cell, k, frames, parts, 60);
}

static void TowPut(cairo_t *cr, int cell, int k, int frames)
{
    static const char *const parts[] = {"towerback.bmp", "tower.bmp", nullptr};
    Assemble(cr, cell, k, frames, parts, 60);
}

static void GenPut(cairo_t *cr, int cell, int k, int frames)
{
    static const char *const parts[] = {"generatorback.bmp", nullptr};
    Assemble(cr, cell, k, frames, parts, 80);
}

static void IExp(cairo_t *cr, int cell, int k, int frames)
{
    static const char *const parts[] = {"baracks.bmp", nullptr};
    Assemble(cr, cell, k, frames, parts, 80);
}

// Money deposit: glints circling a golden glow. Every motion has a whole
// number of periods over the strip, so the last frame runs into the first.
static void MineI(cairo_t *cr, int cell, int k, int frames)
{
    double p = 2 * M_PI * k / frames, c = cell / 2.0;
    GlowDot(cr, c, c, cell * 0.3, 0.9, 0.7, 0.15, 0.55 + 0.15 * sin(5 * p));
    for (int i = 0; i < 6; i++) {
        double a = p * (i % 2 ? 1 : -2) + i * M_PI / 3, r = cell * (0.16 + 0.05 * (i % 3));
        double tw = 0.5 + 0.5 * sin(p * (3 + i) + i);
        GlowDot(cr, c + cos(a) * r, c + sin(a) * r * 0.8, 3 + 3 * tw, 1, 0.85, 0.4, 0.4 + 0.6 * tw);
    }
    GlowDot(cr, c, c, 5, 1, 0.95, 0.7, 0.8);
}

const TArt effectart[] = {
    {"scolcre.bmp", nullptr, ScolCre, nullptr},
    {"towput.bmp", nullptr, TowPut, nullptr},
    {"genput.bmp", nullptr, GenPut, nullptr},
    {"genexp.bmp", nullptr, GenExp, nullptr},
    {"tel.bmp", nullptr, Tel, nullptr},
    {"iexp.bmp", nullptr, IExp, nullptr},
    {"minei.bmp", nullptr, MineI, nullptr},
    {"bzexp.bmp", nullptr, BzExp, nullptr},
    {"bexp.png", nullptr, BExp, nullptr},
    {"lexp.bmp", nullptr, LExp, nullptr},
    {"texp.bmp", nullptr, TExp, nullptr},
    {"biexp.bmp", nullptr, BiExp, nullptr},
    {"unitexp.bmp", nullptr, UnitExp, nullptr},
    {"unitiexp.bmp", nullptr, UnitiExp, nullptr},
    {"click.bmp", nullptr, Click, nullptr},
    {"buyetxp1.bmp", nullptr, BuyetXp1, nullptr},
    {"buyetxp2.bmp", nullptr, BuyetXp2, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

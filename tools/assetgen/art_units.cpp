// The five unit kinds in white and greys, so the game's tint gives them their
// owner's colour. Bodies face left (the game turns them by travel + 180);
// guns face right from their turret pivot.
#include <algorithm>
#include <cmath>

#include "art.h"

static const double LINE = 0.85; // outline grey

static void Hull(cairo_t *cr, double grey)
{
    // The ramp is fixed in unit coordinates from y = -14 to 14: light at the top, darkest on the
    // centre line. fill_preserve keeps the caller's path for the outline, so callers must build
    // the path first.
    cairo_pattern_t *pat = cairo_pattern_create_linear(0, -14, 0, 14);
    cairo_pattern_add_color_stop_rgb(pat, 0, grey * 0.9, grey * 0.9, grey * 0.9);
    cairo_pattern_add_color_stop_rgb(pat, 0.5, grey * 0.45, grey * 0.45, grey * 0.45);
    cairo_pattern_add_color_stop_rgb(pat, 1, grey * 0.7, grey * 0.7, grey * 0.7);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
    NeonStroke(cr, LINE, LINE, LINE, 1.2, 3);
    cairo_new_path(cr);
}

// (x, y) is the centre; tread lines fall every 3 pixels, starting 2 in from the left end.
static void Wheel(cairo_t *cr, double x, double y, double w, double h)
{
    RoundRect(cr, x - w / 2, y - h / 2, w, h, 2);
    SolidFill(cr, 0.18, 0.18, 0.18);
    NeonStroke(cr, 0.6, 0.6, 0.6, 1, 1.5);
    cairo_new_path(cr);
    for (double tx = x - w / 2 + 2; tx < x + w / 2 - 1; tx += 3) {
        cairo_move_to(cr, tx, y - h / 2 + 1);
        cairo_line_to(cr, tx, y + h / 2 - 1);
    }
    SetRGB(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

static void Barrel(cairo_t *cr, double x1, double x2, double y, double width)
{
    // Runs from x1 to x2, centred on y, with a muzzle glow at x2 of radius 1.2 times the width.
    cairo_rectangle(cr, x1, y - width / 2, x2 - x1, width);
    SolidFill(cr, 0.55, 0.55, 0.55);
    NeonStroke(cr, 0.9, 0.9, 0.9, 0.8, 2);
    cairo_new_path(cr);
    GlowDot(cr, x2, y, width * 1.2, 1, 1, 1, 0.6);
}

static void MitraBack(cairo_t *cr)
{
    // Wheels go first so the body covers their inner halves.
    Wheel(cr, -11, -12, 10, 6);
    Wheel(cr, 11, -12, 10, 6);
    Wheel(cr, -11, 12, 10, 6);
    Wheel(cr, 11, 12, 10, 6);
    // The nose is at x = -19; because bodies face left, the windscreen and headlights sit on the
    // negative side.
    double body[] = {-19, 0, -12, -9, 15, -9, 17, -6, 17, 6, 15, 9, -12, 9};
    Polygon(cr, body, 7);
    Hull(cr, 0.9);
    double glass[] = {-12, 0, -8, -6, -3, -6, -3, 6, -8, 6};
    Polygon(cr, glass, 5);
    SolidFill(cr, 0.95, 0.95, 0.95, 0.8);
    cairo_new_path(cr);
    GlowDot(cr, -18, -5, 4, 1, 1, 1, 0.8); // headlights
    GlowDot(cr, -18, 5, 4, 1, 1, 1, 0.8);
}

static void MitraFront(cairo_t *cr)
{
    // The twin barrels and their clamp are drawn before the turret disc, which covers their roots
    // at the pivot.
    Barrel(cr, 4, 52, -4, 3.2);
    Barrel(cr, 4, 52, 4, 3.2);
    cairo_rectangle(cr, 30, -6.5, 4, 13); // barrel clamp
    SolidFill(cr, 0.7, 0.7, 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
    Hull(cr, 1);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * M_PI);
    SolidFill(cr, 1, 1, 1);
    cairo_new_path(cr);
}

static void TankBack(cairo_t *cr)
{
    // Tracks sit at y = -15 and 15, each 44 by 10, with 11 cross links 4 pixels apart.
    for (int side = -1; side <= 1; side += 2) {
        RoundRect(cr, -22, side * 15 - 5, 44, 10, 3);
        SolidFill(cr, 0.2, 0.2, 0.2);
        NeonStroke(cr, 0.7, 0.7, 0.7, 1.2, 2);
        cairo_new_path(cr);
        for (int i = 0; i < 11; i++) {
            cairo_move_to(cr, -20 + i * 4, side * 15 - 4);
            cairo_line_to(cr, -20 + i * 4, side * 15 + 4);
        }
        SetRGB(cr, 0.55, 0.55, 0.55);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    double hull[] = {-20, -5, -14, -11, 18, -11, 20, -8, 20, 8, 18, 11, -14, 11, -20, 5};
    Polygon(cr, hull, 8);
    Hull(cr, 0.85);
    // The engine deck is at positive x, the rear of a left-facing body.
    cairo_rectangle(cr, 8, -7, 8, 14); // engine deck
    SolidFill(cr, 0.35, 0.35, 0.35);
    cairo_new_path(cr);
    for (int i = 0; i < 3; i++) {
        cairo_move_to(cr, 10 + i * 2.5, -6);
        cairo_line_to(cr, 10 + i * 2.5, 6);
    }
    SetRGB(cr, 0.8, 0.8, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

static void TankFront(cairo_t *cr)
{
    // Barrel first, then the brake over its end at x = 56 to 64, then the turret over its root.
    Barrel(cr, 8, 62, 0, 5);
    cairo_rectangle(cr, 56, -4.5, 8, 9); // muzzle brake
    SolidFill(cr, 0.75, 0.75, 0.75);
    NeonStroke(cr, 1, 1, 1, 0.8, 2);
    cairo_new_path(cr);
    double turret[] = {-12, -7, -6, -13, 8, -13, 15, -6, 15, 6, 8, 13, -6, 13, -12, 7};
    Polygon(cr, turret, 8);
    Hull(cr, 1);
    cairo_arc(cr, -2, -5, 3, 0, 2 * M_PI); // hatch
    SolidFill(cr, 0.9, 0.9, 0.9);
    cairo_new_path(cr);
}

static void SniperBack(cairo_t *cr)
{
    Wheel(cr, -13, -8, 7, 4);
    Wheel(cr, -13, 8, 7, 4);
    Wheel(cr, 13, -8, 7, 4);
    Wheel(cr, 13, 8, 7, 4);
    // A thin six-point body, with a stripe down the centre at alpha 0.7.
    double body[] = {-22, 0, -15, -5, 18, -5, 20, 0, 18, 5, -15, 5};
    Polygon(cr, body, 6);
    Hull(cr, 0.85);
    cairo_move_to(cr, -10, 0);
    cairo_line_to(cr, 14, 0);
    SetRGB(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

static void SniperFront(cairo_t *cr)
{
    // The longest barrel, reaching x = 68. The scope above it ends in a lens glow at (24, -7), and
    // the pivot disc is drawn last.
    Barrel(cr, 4, 68, 0, 2.4);
    cairo_rectangle(cr, 30, -2.5, 6, 5);
    SolidFill(cr, 0.7, 0.7, 0.7);
    cairo_new_path(cr);
    RoundRect(cr, 4, -9, 20, 4, 2); // scope
    SolidFill(cr, 0.5, 0.5, 0.5);
    NeonStroke(cr, 0.9, 0.9, 0.9, 0.8, 1.5);
    cairo_new_path(cr);
    GlowDot(cr, 24, -7, 3, 1, 1, 1, 0.9);
    cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
    Hull(cr, 1);
}

static void LaserBack(cairo_t *cr)
{
    // The fins sit at positive x, the rear.
    double fin[] = {10, -6, 20, -16, 22, -12, 16, 0, 22, 12, 20, 16, 10, 6};
    Polygon(cr, fin, 7);
    SolidFill(cr, 0.4, 0.4, 0.4);
    NeonStroke(cr, 0.8, 0.8, 0.8, 1, 2);
    cairo_new_path(cr);
    // The scale applies only while the arc is added. Cairo stores path points already transformed,
    // so the ellipse keeps its 1.25 stretch after restore, while the outline strokes without it.
    cairo_save(cr);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 13, 0, 2 * M_PI);
    cairo_restore(cr);
    Hull(cr, 0.9);
    cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
    NeonStroke(cr, 1, 1, 1, 1, 3);
    cairo_new_path(cr);
    GlowDot(cr, -14, 0, 5, 1, 1, 1, 0.7);
}

static void LaserFront(cairo_t *cr)
{
    // The rod goes first so the dish drawn next covers its base.
    cairo_move_to(cr, 8, 0); // focusing rod
    cairo_line_to(cr, 52, 0);
    NeonStroke(cr, 0.9, 0.9, 0.9, 2, 3);
    cairo_new_path(cr);
    // the dish opens to the right
    cairo_move_to(cr, 14, -16);
    cairo_curve_to(cr, 30, -14, 34, -6, 36, 0);
    cairo_curve_to(cr, 34, 6, 30, 14, 14, 16);
    cairo_curve_to(cr, 24, 8, 26, -8, 14, -16);
    cairo_close_path(cr);
    Hull(cr, 1);
    // Three prongs fan from the dish lip at (36, 0) to y = -9, 0 and 9 at x = 50; the glow marks
    // the tip at x = 52, and the pivot disc goes last.
    for (int i = 0; i < 3; i++) {
        cairo_move_to(cr, 36, 0);
        cairo_line_to(cr, 50, (i - 1) * 9);
    }
    SetRGB(cr, 0.7, 0.7, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    GlowDot(cr, 52, 0, 10, 1, 1, 1, 1);
    cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
    Hull(cr, 0.95);
}

static void KamiBody(cairo_t *cr, double scale)
{
    // save/restore keeps the scale local to the drone.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    const int spikes = 8;
    for (int i = 0; i < spikes; i++) {
        // Each spike is a triangle with base corners at radius 8, 0.25 rad either side, and its
        // tip at radius 18. i = 0 points along +x and reaches 34.
        double a = i * 2 * M_PI / spikes;
        double len = i == 0 ? 34 : 18; // the forward spike leads the charge
        cairo_move_to(cr, cos(a + 0.25) * 8, sin(a + 0.25) * 8);
        cairo_line_to(cr, cos(a) * len, sin(a) * len);
        cairo_line_to(cr, cos(a - 0.25) * 8, sin(a - 0.25) * 8);
        cairo_close_path(cr);
    }
    SolidFill(cr, 0.6, 0.6, 0.6);
    NeonStroke(cr, 0.95, 0.95, 0.95, 1, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
    Hull(cr, 1);
    GlowDot(cr, 0, 0, 7, 1, 1, 1, 1);
    cairo_restore(cr);
}

static void KamiFront(cairo_t *cr) { KamiBody(cr, 1); }

void DrawUnitBack(cairo_t *cr, int kind)
{
    // Handles kinds 1 to 5; any other value draws nothing. Kind 2 has no back part of its own and
    // draws its body at 0.6 scale.
    switch (kind) {
    case 1: MitraBack(cr); break;
    case 2: KamiBody(cr, 0.6); break;
    case 3: TankBack(cr); break;
    case 4: SniperBack(cr); break;
    case 5: LaserBack(cr); break;
    }
}

void DrawUnitFront(cairo_t *cr, int kind)
{
    // Kind 2 and unknown kinds draw nothing here; Front and Intel draw kind 2 through KamiBody.
    switch (kind) {
    case 1: MitraFront(cr); break;
    case 3: TankFront(cr); break;
    case 4: SniperFront(cr); break;
    case 5: LaserFront(cr); break;
    }
}

template <int KIND> static void Back(cairo_t *cr, int w, int h)
{
    // The back sprite is drawn around the picture centre.
    cairo_translate(cr, w / 2.0, h / 2.0);
    DrawUnitBack(cr, KIND);
}

// The front sprites carry their pivot as a fixed handle.
template <int KIND, int PX, int PY> static void Front(cairo_t *cr, int, int)
{
    // The pivot is a fixed point, not derived from w and h. Front<1, 25, 23> puts the turret
    // centre at (25, 23), so the barrels reach x = 77.
    cairo_translate(cr, PX, PY);
    if (KIND == 2)
        KamiFront(cr);
    else
        DrawUnitFront(cr, KIND);
}

static void KamiBack(cairo_t *cr, int w, int h)
{
    // a faint shadow ring under the drone
    cairo_arc(cr, w / 2.0, h / 2.0, 9, 0, 2 * M_PI);
    NeonStroke(cr, 0.5, 0.5, 0.5, 1, 3);
}

static void Track(cairo_t *cr, int w, int h)
{
    for (int i = 0; i < 3; i++) {
        // Three 2-pixel bars at x = 1, 4 and 7, each stopping 1 pixel short of the top and bottom.
        cairo_rectangle(cr, 1 + i * 3, 1, 2, h - 2);
        SetRGB(cr, 0.35, 0.35, 0.35);
        cairo_fill(cr);
    }
    (void)w;
}

void IconFrame(cairo_t *cr, int w, int h)
{
    // A rounded frame 3 pixels in, darkening toward the bottom.
    RoundRect(cr, 3, 3, w - 6, h - 6, 7);
    GradientFill(cr, 0, 0, 0, h, 0.16, 0.16, 0.16, 0.04, 0.04, 0.04);
    NeonStroke(cr, 0.75, 0.75, 0.75, 1.2, 3);
    cairo_new_path(cr);
}

template <int KIND> static void Intel(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    // Moves the centre 8 left and 8 down, scales everything to 0.62 and turns it -45 degrees, so
    // the right-facing gun points up and to the right.
    cairo_translate(cr, w / 2.0 - 8, h / 2.0 + 8);
    cairo_scale(cr, 0.62, 0.62); // gun and body both inside the frame
    cairo_rotate(cr, -M_PI / 4); // shown driving up and to the right
    cairo_save(cr);
    // The body gets a further half turn because bodies face left; save/restore keeps that turn off
    // the gun. Kind 2 draws its body again at 1.3, about 0.81 after the 0.62 scale.
    cairo_rotate(cr, M_PI);
    DrawUnitBack(cr, KIND);
    cairo_restore(cr);
    if (KIND == 2)
        KamiBody(cr, 1.3);
    else
        DrawUnitFront(cr, KIND);
}

// Front entries carry their pivot in the template arguments; the all-null entry ends the list.
const TArt unitart[] = {
    {"mitraback.bmp", Back<1>, nullptr, nullptr},
    {"mitrafront.bmp", Front<1, 25, 23>, nullptr, nullptr},
    {"tankback.bmp", Back<3>, nullptr, nullptr},
    {"tankfront.bmp", Front<3, 25, 22>, nullptr, nullptr},
    {"sniperback.bmp", Back<4>, nullptr, nullptr},
    {"sniperfront.bmp", Front<4, 28, 22>, nullptr, nullptr},
    {"laserback.bmp", Back<5>, nullptr, nullptr},
    {"laserfront.bmp", Front<5, 28, 22>, nullptr, nullptr},
    {"kamifront.bmp", Front<2, 28, 23>, nullptr, nullptr},
    {"kamiback.bmp", KamiBack, nullptr, nullptr},
    {"track.bmp", Track, nullptr, nullptr},
    {"mitraintel.bmp", Intel<1>, nullptr, nullptr},
    {"kamikazeintel.bmp", Intel<2>, nullptr, nullptr},
    {"tankintel.bmp", Intel<3>, nullptr, nullptr},
    {"sniperintel.bmp", Intel<4>, nullptr, nullptr},
    {"laserintel.bmp", Intel<5>, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

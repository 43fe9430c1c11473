// Buildings, their icons and the rings around them, in white and greys so
// the owner's tint colours them.
#include <algorithm>
#include <cmath>

#include "art.h"

// Fills the path the caller has just built with a radial shade, centred on the origin, so Centre
// must run first; grey 0.8 shades from 0.64 at the middle to 0.2 at radius 40.
static void Plate(cairo_t *cr, double grey)
{
    cairo_pattern_t *pat = cairo_pattern_create_radial(0, 0, 2, 0, 0, 40);
    cairo_pattern_add_color_stop_rgb(pat, 0, grey * 0.8, grey * 0.8, grey * 0.8);
    cairo_pattern_add_color_stop_rgb(pat, 1, grey * 0.25, grey * 0.25, grey * 0.25);
    cairo_set_source(cr, pat);
    // fill_preserve keeps the path so the outline below traces the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
    NeonStroke(cr, 0.85, 0.85, 0.85, 1.3, 3);
    // Clears the path so the caller's next shape does not pick up this one.
    cairo_new_path(cr);
}

// Every drawer after this call works about 0,0; a 60 by 60 picture puts the origin at (30, 30).
static void Centre(cairo_t *cr, int w, int h) { cairo_translate(cr, w / 2.0, h / 2.0); }

// Builds a closed regular polygon with its first corner at angle turn; sides 4 with turn π/4 gives
// an axis-aligned square whose half-side is radius/√2, about 5.66 for radius 8.
static void Regular(cairo_t *cr, int sides, double radius, double turn)
{
    for (int i = 0; i < sides; i++) {
        double a = turn + i * 2 * M_PI / sides;
        if (i == 0)
            cairo_move_to(cr, cos(a) * radius, sin(a) * radius);
        else
            cairo_line_to(cr, cos(a) * radius, sin(a) * radius);
    }
    cairo_close_path(cr);
}

// Square fortress: four corner towers, walls, a lit court and a gate.
static void Baracks(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // Outer wall, 56 wide, then the 34-wide dark court on top of it.
    cairo_rectangle(cr, -28, -28, 56, 56);
    Plate(cr, 0.8);
    cairo_rectangle(cr, -17, -17, 34, 34);
    SolidFill(cr, 0.1, 0.1, 0.1);
    NeonStroke(cr, 0.7, 0.7, 0.7, 1, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 4; i++) {
        // Bit 0 of i picks x and bit 1 picks y, so i = 0..3 gives the corners (-28,-28), (28,-28),
        // (-28,28), (28,28); the towers are drawn after the walls so they cover the wall corners.
        double x = (i & 1) ? 28 : -28, y = (i & 2) ? 28 : -28;
        cairo_rectangle(cr, x - 9, y - 9, 18, 18);
        Plate(cr, 1);
        GlowDot(cr, x, y, 5, 1, 1, 1, 0.8);
    }
    // Spans y 17 to 28, the band of bottom wall between court and outer edge.
    cairo_rectangle(cr, -7, 17, 14, 11); // gate
    SolidFill(cr, 0.05, 0.05, 0.05);
    NeonStroke(cr, 1, 1, 1, 1, 2);
    cairo_new_path(cr);
    Regular(cr, 4, 8, M_PI / 4);
    NeonStroke(cr, 1, 1, 1, 1.5, 4);
    cairo_new_path(cr);
}

// Collector station: a hexagonal rig with three arms over its mine.
static void Factory(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    for (int i = 0; i < 3; i++) {
        // The arms point at 30°, 150° and 270°, the last straight up since cairo's y grows
        // downward; each ends in a pad of radius 4 at distance 24.
        double a = i * 2 * M_PI / 3 + M_PI / 6;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, cos(a) * 26, sin(a) * 26);
        NeonStroke(cr, 0.8, 0.8, 0.8, 3, 3);
        cairo_new_path(cr);
        cairo_arc(cr, cos(a) * 24, sin(a) * 24, 4, 0, 2 * M_PI);
        Plate(cr, 1);
    }
    // Outer hexagon with a corner at angle 0, then an inner one turned 30° so its corners face the
    // outer one's edges.
    Regular(cr, 6, 17, 0);
    Plate(cr, 0.9);
    Regular(cr, 6, 9, M_PI / 6);
    SolidFill(cr, 0.15, 0.15, 0.15);
    NeonStroke(cr, 1, 1, 1, 1, 2);
    cairo_new_path(cr);
    GlowDot(cr, 0, 0, 8, 1, 1, 1, 1);
}

static void TowerBack(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // Turned by π/8 so the octagon's flat sides face the axes; its inner radius is 25·cos 22.5°,
    // about 23.1, which keeps the rivets at radius 20 inside it.
    Regular(cr, 8, 25, M_PI / 8);
    Plate(cr, 0.7);
    for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        cairo_arc(cr, cos(a) * 20, sin(a) * 20, 1.6, 0, 2 * M_PI);
        SolidFill(cr, 0.9, 0.9, 0.9);
        cairo_new_path(cr);
    }
    cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
    SolidFill(cr, 0.12, 0.12, 0.12);
    NeonStroke(cr, 0.6, 0.6, 0.6, 1, 2);
    cairo_new_path(cr);
}

// The turning gun, pointing right about the picture's centre.
static void Tower(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // s = -1 and 1 give two barrels at y = ±4, each 3.6 thick, running from x 4 to 28 with a glow
    // at the muzzle.
    for (int s = -1; s <= 1; s += 2) {
        cairo_rectangle(cr, 4, s * 4 - 1.8, 24, 3.6);
        SolidFill(cr, 0.6, 0.6, 0.6);
        NeonStroke(cr, 1, 1, 1, 0.8, 2);
        cairo_new_path(cr);
        GlowDot(cr, 28, s * 4, 3.5, 1, 1, 1, 0.7);
    }
    // The hub is drawn after the barrels so it covers their roots.
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    Plate(cr, 1);
    cairo_rectangle(cr, -4, -4, 8, 8);
    NeonStroke(cr, 1, 1, 1, 1, 2);
    cairo_new_path(cr);
}

static void GeneratorFront(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // Axis-aligned square of half-side about 11.3, just outside the ring of radius 11.
    Regular(cr, 4, 16, M_PI / 4);
    Plate(cr, 0.6);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    NeonStroke(cr, 1, 1, 1, 1.5, 4);
    cairo_new_path(cr);
    GlowDot(cr, 0, 0, 12, 1, 1, 1, 1);
    GlowDot(cr, 0, 0, 5, 1, 1, 1, 1);
}

// The glowing ring around a generator; also the lamp of map lights.
static void GeneratorBack(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // The outer glow reaches radius 39, so this needs a picture about 80 wide; the building
    // assembly strip draws it at 80.
    GlowDot(cr, 0, 0, 39, 0.6, 0.6, 0.6, 0.5);
    cairo_arc(cr, 0, 0, 27, 0, 2 * M_PI);
    NeonStroke(cr, 0.9, 0.9, 0.9, 2, 8);
    cairo_new_path(cr);
    // Twelve ticks every 30°, from radius 31 to 35, gathered into one path and stroked together.
    for (int i = 0; i < 12; i++) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cos(a) * 31, sin(a) * 31);
        cairo_line_to(cr, cos(a) * 35, sin(a) * 35);
    }
    NeonStroke(cr, 0.7, 0.7, 0.7, 1.2, 2);
    cairo_new_path(cr);
}

static void UpgFront(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // Turn 0 puts the square's corners on the axes, and the four spokes below run along those same
    // directions.
    Regular(cr, 4, 15, 0);
    Plate(cr, 1);
    for (int i = 0; i < 4; i++) {
        double a = i * M_PI / 2;
        cairo_move_to(cr, cos(a) * 6, sin(a) * 6);
        cairo_line_to(cr, cos(a) * 12, sin(a) * 12);
    }
    NeonStroke(cr, 1, 1, 1, 1, 2);
    cairo_new_path(cr);
    GlowDot(cr, 0, 0, 7, 1, 1, 1, 1);
}

// The frame the game wobbles around the upgrade core.
static void UpgBack(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    for (int i = 0; i < 4; i++) {
        // Save and restore stop the quarter turns from adding up; each bracket is stroked while
        // its rotation is still in force.
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 2);
        // One L bracket at the top-left corner; rotating it by i·90° places a copy at each corner.
        cairo_move_to(cr, -24, -12);
        cairo_line_to(cr, -24, -24);
        cairo_line_to(cr, -12, -24);
        NeonStroke(cr, 0.85, 0.85, 0.85, 2.5, 4);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_rectangle(cr, -20, -20, 40, 40);
    NeonStroke(cr, 0.4, 0.4, 0.4, 1, 2);
    cairo_new_path(cr);
}

static void Towrem(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    // The base is drawn inside save/restore so the gun's turn below starts from the icon's plain
    // transform.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, 0.75, 0.75);
    // Shifting by -30 undoes the +30 that TowerBack and Tower apply for a 60-wide picture, so
    // their centre lands on the icon centre at 0.75 scale.
    cairo_translate(cr, -30, -30);
    TowerBack(cr, 60, 60);
    cairo_restore(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, 0.75, 0.75);
    // Turns the right-facing gun by -π/4 so it points up and to the right.
    cairo_rotate(cr, -M_PI / 4);
    cairo_translate(cr, -30, -30);
    Tower(cr, 60, 60);
}

static void Upi(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    cairo_translate(cr, w / 2.0, h / 2.0);
    for (int i = 0; i < 2; i++) {
        // i = 0 gives the chevron (-12,-2), (0,-14), (12,-2); i = 1 is the same shape 9 lower.
        cairo_move_to(cr, -12, 4 + i * 9 - 6);
        cairo_line_to(cr, 0, -8 + i * 9 - 6);
        cairo_line_to(cr, 12, 4 + i * 9 - 6);
        NeonStroke(cr, 1, 1, 1, 3, 5);
        cairo_new_path(cr);
    }
}

// A money mine: a cluster of bright crystals.
static void Mine(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    GlowDot(cr, 0, 0, 24, 0.9, 0.75, 0.2, 0.5);
    // Each row is an x, y offset and a rotation in radians for one crystal.
    const double shards[][3] = {{-8, 4, 0.35}, {7, 5, -0.3}, {0, -2, 0}, {-3, 9, 0.9}, {10, -4, -0.8}};
    for (auto &s : shards) {
        cairo_save(cr);
        cairo_translate(cr, s[0], s[1]);
        cairo_rotate(cr, s[2]);
        // Five points taken pairwise: the tip at (0,-15), shoulders at y -5 and a flat base at y
        // 8.
        double shard[] = {0, -15, 5, -5, 3, 8, -3, 8, -5, -5};
        Polygon(cr, shard, 5);
        SolidFill(cr, 0.5, 0.4, 0.1);
        NeonStroke(cr, 1, 0.85, 0.3, 1, 2);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
}

static void Ring(cairo_t *cr, int w, int h, double grey)
{
    Centre(cr, w, h);
    // Stays 6 inside the picture edge; a 60-wide picture gives radius 24.
    double r = w / 2.0 - 6;
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    NeonStroke(cr, grey * 0.6, grey * 0.6, grey * 0.6, 1, 3);
    cairo_new_path(cr);
    for (int i = 0; i < 4; i++) {
        // Four brighter arcs of ±0.3 rad centred on the diagonals, 45°, 135°, 225° and 315°.
        double a = i * M_PI / 2 + M_PI / 4;
        cairo_arc(cr, 0, 0, r, a - 0.3, a + 0.3);
        NeonStroke(cr, grey, grey, grey, 2.2, 3);
        cairo_new_path(cr);
    }
}

static void Selection1(cairo_t *cr, int w, int h) { Ring(cr, w, h, 1); }
static void Selection2(cairo_t *cr, int w, int h) { Ring(cr, w, h, 1); }

static void Grid(cairo_t *cr, int w, int h)
{
    // The half-pixel offset puts the rectangle edges on pixel centres, and w - 11 keeps the same
    // 5.5 margin on the far side.
    cairo_rectangle(cr, 5.5, 5.5, w - 11, h - 11);
    SolidFill(cr, 0.12, 0.12, 0.12);
    NeonStroke(cr, 0.55, 0.55, 0.55, 1, 2);
    cairo_new_path(cr);
}

static void Shield(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // Clear up to radius 10, alpha 0.35 at 85% of the span (about radius 25.3) and 0.9 at 28; the
    // disc stops at 27, so the last stop is never fully reached.
    cairo_pattern_t *pat = cairo_pattern_create_radial(0, 0, 10, 0, 0, 28);
    cairo_pattern_add_color_stop_rgba(pat, 0, 0.6, 0.6, 0.6, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.85, 0.6, 0.6, 0.6, 0.35);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.9, 0.9, 0.9, 0.9);
    cairo_arc(cr, 0, 0, 27, 0, 2 * M_PI);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

// The big ring around a collector station's reach.
static void Cerc(cairo_t *cr, int w, int h)
{
    Centre(cr, w, h);
    // Radius 104 needs a picture about 210 wide or more.
    cairo_arc(cr, 0, 0, 104, 0, 2 * M_PI);
    NeonStroke(cr, 0.55, 0.55, 0.55, 1.2, 5);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 96, 0, 2 * M_PI);
    NeonStroke(cr, 0.2, 0.2, 0.2, 0.6, 1);
    cairo_new_path(cr);
    for (int i = 0; i < 36; i++) {
        // Ticks every 10°; every third one (0°, 30°, 60°, …) starts at 92 and the rest at 99, all
        // ending at 104.
        double a = i * M_PI / 18, in = i % 3 ? 99 : 92;
        cairo_move_to(cr, cos(a) * in, sin(a) * in);
        cairo_line_to(cr, cos(a) * 104, sin(a) * 104);
    }
    NeonStroke(cr, 0.5, 0.5, 0.5, 1, 1);
    cairo_new_path(cr);
}

template <int R, int G, int B> static void Glow(cairo_t *cr, int w, int h)
{
    cairo_translate(cr, w / 2.0, h / 2.0);
    // Scaling by the half sizes makes a unit-radius glow fill the picture, as an ellipse if the
    // picture is not square; the template values are 0-255 channels turned into 0-1.
    cairo_scale(cr, w / 2.0, h / 2.0);
    GlowDot(cr, 0, 0, 1, R / 255.0, G / 255.0, B / 255.0);
}

// Upgrade buttons: a symbol of what the upgrade improves.
static void MitUpg(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    // The origin sits 20 in from the left at mid-height, and three arcs of radius 11, 22 and 33
    // spread ±0.7 rad to the right.
    cairo_translate(cr, 20, h / 2.0);
    for (int i = 1; i <= 3; i++) {
        cairo_arc(cr, 0, 0, i * 11, -0.7, 0.7);
        NeonStroke(cr, 1, 1, 1, 2, 3);
        cairo_new_path(cr);
    }
    GlowDot(cr, 0, 0, 6, 1, 1, 1);
}

static void LasUpg(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    // Six points in absolute icon coordinates, not about the centre; y runs from 12 to 58, so the
    // icon must be at least that tall.
    double bolt[] = {40, 12, 24, 37, 34, 37, 28, 58, 48, 30, 37, 30};
    Polygon(cr, bolt, 6);
    SolidFill(cr, 0.7, 0.7, 0.7);
    NeonStroke(cr, 1, 1, 1, 1.5, 4);
    cairo_new_path(cr);
    (void)w;
}

static void DmgUpg(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    Centre(cr, w, h);
    for (int i = 0; i < 8; i++) {
        // Eight rays every 45° from radius 5: even ones reach 22, odd ones 13.
        double a = i * M_PI / 4, len = i % 2 ? 13 : 22;
        cairo_move_to(cr, cos(a) * 5, sin(a) * 5);
        cairo_line_to(cr, cos(a) * len, sin(a) * len);
    }
    NeonStroke(cr, 1, 1, 1, 2.5, 4);
    cairo_new_path(cr);
    GlowDot(cr, 0, 0, 10, 1, 1, 1);
}

static void SpeedUpg(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    for (int i = 0; i < 3; i++) {
        // Chevrons at x 18, 30 and 42 pointing right, from y 22 to h - 22, with grey 0.5, 0.75 and
        // 1 so they brighten to the right.
        double x = 18 + i * 12;
        cairo_move_to(cr, x, 22);
        cairo_line_to(cr, x + 12, h / 2.0);
        cairo_line_to(cr, x, h - 22);
        NeonStroke(cr, 0.5 + i * 0.25, 0.5 + i * 0.25, 0.5 + i * 0.25, 3, 4);
        cairo_new_path(cr);
    }
}

static void LifeUpg(cairo_t *cr, int w, int h)
{
    IconFrame(cr, w, h);
    Centre(cr, w, h);
    // Twelve points of a plus sign whose arms are 12 wide and reach ±20.
    double cross[] = {-6, -20, 6, -20, 6, -6, 20, -6, 20, 6, 6, 6, 6, 20, -6, 20, -6, 6, -20, 6, -20, -6, -6, -6};
    Polygon(cr, cross, 12);
    SolidFill(cr, 0.6, 0.6, 0.6);
    NeonStroke(cr, 1, 1, 1, 1.5, 4);
    cairo_new_path(cr);
}

// Only the draw field is set here; the final all-null entry is what stops the search in art.cpp.
const TArt buildingart[] = {
    {"baracks.bmp", Baracks, nullptr, nullptr},
    {"factory.bmp", Factory, nullptr, nullptr},
    {"towerback.bmp", TowerBack, nullptr, nullptr},
    {"tower.bmp", Tower, nullptr, nullptr},
    {"generatorfront.bmp", GeneratorFront, nullptr, nullptr},
    {"generatorback.bmp", GeneratorBack, nullptr, nullptr},
    {"upgfront.bmp", UpgFront, nullptr, nullptr},
    {"upgback.bmp", UpgBack, nullptr, nullptr},
    {"towrem.bmp", Towrem, nullptr, nullptr},
    {"upi.bmp", Upi, nullptr, nullptr},
    {"mine.bmp", Mine, nullptr, nullptr},
    {"selection1.bmp", Selection1, nullptr, nullptr},
    {"selection2.bmp", Selection2, nullptr, nullptr},
    {"grid.bmp", Grid, nullptr, nullptr},
    {"shield.bmp", Shield, nullptr, nullptr},
    {"cerc.bmp", Cerc, nullptr, nullptr},
    {"lum.bmp", Glow<120, 160, 255>, nullptr, nullptr},
    {"light1.bmp", Glow<200, 200, 200>, nullptr, nullptr},
    {"light19.bmp", Glow<180, 180, 180>, nullptr, nullptr},
    {"mitupg.bmp", MitUpg, nullptr, nullptr},
    {"lasupg.bmp", LasUpg, nullptr, nullptr},
    {"dmgupg.bmp", DmgUpg, nullptr, nullptr},
    {"speedupg.bmp", SpeedUpg, nullptr, nullptr},
    {"lifeupg.bmp", LifeUpg, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

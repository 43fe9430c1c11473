// Pointers, bars, boxes, small symbols and the single-frame weapon pictures.
#include <algorithm>
#include <cmath>

#include "art.h"

// Fills the single pixel whose top-left corner is (x, y) with grey v; with integer coordinates the
// 1 x 1 rectangle covers exactly one pixel.
static void Pixel(cairo_t *cr, int x, int y, double v)
{
    cairo_rectangle(cr, x, y, 1, 1);
    SetRGB(cr, v, v, v);
    cairo_fill(cr);
}

// 4 x 11: a slim arrow whose tip is the top-left pixel.
static void Mouse(cairo_t *cr, int, int)
{
    // Each string is one row of four pixels: '#' is drawn white, '+' grey 0.55, and '.' is left
    // untouched. Row "#+#." gives white, grey, white, blank at x = 0 to 3.
    static const char *rows[] = {"#...", "##..", "#+#.", "#++#", "#++.", "#+#.", "##..", "#.#.", "..#.", "..#.", "...."};
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 4; x++)
            if (rows[y][x] != '.')
                Pixel(cr, x, y, rows[y][x] == '#' ? 1 : 0.55);
}

// Over an object: the arrow with a small target ring under it.
static void Mouse2(cairo_t *cr, int, int)
{
    // Seven x, y pairs, so Polygon gets 7 as its point count; the tip sits at (1, 1).
    double arrow[] = {1, 1, 1, 19, 6, 14, 10, 22, 13, 21, 9, 13, 15, 13};
    Polygon(cr, arrow, 7);
    SolidFill(cr, 0.4, 0.4, 0.4);
    NeonStroke(cr, 1, 1, 1, 1, 1.5);
    // Clears the stroked arrow path so the ring below starts a path of its own instead of adding
    // to the outline.
    cairo_new_path(cr);
    cairo_arc(cr, 15, 42, 9, 0, 2 * M_PI);
    NeonStroke(cr, 0.9, 0.9, 0.9, 1.2, 2);
    cairo_new_path(cr);
    GlowDot(cr, 15, 42, 3, 1, 1, 1);
}

// Attack-move crosshair.
static void Mouse3(cairo_t *cr, int w, int h)
{
    // Centred on the picture, so a 40 x 40 picture puts the crosshair at (20, 20).
    double cx = w / 2.0, cy = h / 2.0;
    cairo_arc(cr, cx, cy, 11, 0, 2 * M_PI);
    NeonStroke(cr, 1, 0.3, 0.25, 1.2, 2.5);
    cairo_new_path(cr);
    // Four spokes at 0, 90, 180 and 270 degrees run from radius 6 to 18, so each crosses the ring
    // of radius 11. For i = 1 the spoke goes from (cx, cy + 6) to (cx, cy + 18).
    for (int i = 0; i < 4; i++) {
        double a = i * M_PI / 2;
        cairo_move_to(cr, cx + cos(a) * 6, cy + sin(a) * 6);
        cairo_line_to(cr, cx + cos(a) * 18, cy + sin(a) * 18);
    }
    NeonStroke(cr, 1, 0.45, 0.4, 1.2, 2);
    cairo_new_path(cr);
}

// A soft horizontal band with a lit left edge (message lines, map bar).
static void Band(cairo_t *cr, int w, int h, double r, double g, double b)
{
    // The band leaves 3 pixels clear above and below. The gradient runs left to right, from 35% of
    // the colour to black at x = w.
    cairo_rectangle(cr, 0, 3, w, h - 6);
    GradientFill(cr, 0, 0, w, 0, r * 0.35, g * 0.35, b * 0.35, 0, 0, 0);
    cairo_new_path(cr);
    // A bright vertical stroke at x = 2 marks the lit left edge. A dim line then runs along the
    // top edge and stops at 70% of the width.
    cairo_move_to(cr, 2, 4);
    cairo_line_to(cr, 2, h - 4);
    NeonStroke(cr, r, g, b, 1.5, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 3.5);
    cairo_line_to(cr, w * 0.7, 3.5);
    NeonStroke(cr, r * 0.4, g * 0.4, b * 0.4, 0.8, 1);
    cairo_new_path(cr);
}

// The Band in light blue.
static void Bar(cairo_t *cr, int w, int h) { Band(cr, w, h, 0.3, 0.7, 1); }

static void Box(cairo_t *cr, int w, int h, double r, double g, double b, double inset)
{
    // The corner radius is h / 4 capped at 8, so a 20-pixel-high box gets 5 and anything 32 or
    // higher gets 8. The rectangle is inset by the same amount on every side.
    RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::min(8.0, h / 4.0));
    // The fill is the outline colour at 8%, and the last NeonStroke argument grows with the inset.
    SolidFill(cr, r * 0.08, g * 0.08, b * 0.08);
    NeonStroke(cr, r, g, b, 1.2, inset * 0.9);
    cairo_new_path(cr);
}

// Four boxes that differ only in outline colour, each with an inset of 4.
static void MapBar(cairo_t *cr, int w, int h) { Box(cr, w, h, 0.3, 0.6, 1, 4); }
static void MapName(cairo_t *cr, int w, int h) { Box(cr, w, h, 0.5, 0.9, 1, 4); }
static void PlayerInfo(cairo_t *cr, int w, int h) { Box(cr, w, h, 0.45, 0.45, 0.6, 4); }
static void Bat(cairo_t *cr, int w, int h) { Box(cr, w, h, 1, 0.5, 0.3, 4); }

static void MapInc(cairo_t *cr, int w, int h)
{
    // An inner frame 6 pixels in from every edge, with four corner brackets drawn over it.
    cairo_rectangle(cr, 6, 6, w - 12, h - 12);
    NeonStroke(cr, 0.3, 0.7, 1, 1.2, 4);
    cairo_new_path(cr);
    for (int i = 0; i < 4; i++) {
        // Bit 0 of i picks the right side and bit 1 the bottom, and the arms point 14 pixels
        // inward. So i = 3 puts the corner at (w - 3, h - 3), with arms ending at (w - 17, h - 3)
        // and (w - 3, h - 17).
        double x = (i & 1) ? w - 3.0 : 3, y = (i & 2) ? h - 3.0 : 3, dx = (i & 1) ? -14 : 14, dy = (i & 2) ? -14 : 14;
        cairo_move_to(cr, x + dx, y);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, y + dy);
    }
    NeonStroke(cr, 0.6, 0.9, 1, 2, 3);
    cairo_new_path(cr);
}

// Map editor tool panel: a frame split into the palette cells.
static void TileCor(cairo_t *cr, int w, int h)
{
    Box(cr, w, h, 0.3, 0.6, 0.9, 5);
    // Dividers fall every 50 pixels while x stays under w - 10, so a 210-wide panel gets them at
    // 50, 100 and 150. The 0.5 offset centres each line on a pixel column.
    for (int x = 50; x < w - 10; x += 50) {
        cairo_move_to(cr, x + 0.5, 14);
        cairo_line_to(cr, x + 0.5, h - 14);
    }
    // One horizontal divider at half height splits the cells into two rows; all dividers share one
    // stroke.
    cairo_move_to(cr, 14, h / 2.0 + 0.5);
    cairo_line_to(cr, w - 14, h / 2.0 + 0.5);
    NeonStroke(cr, 0.12, 0.25, 0.38, 0.8, 1);
    cairo_new_path(cr);
}

// Maps a hue in 0..1 to a fully saturated colour using three clamped piecewise-linear ramps. Hue 0
// gives (1, 0, 0), 1/3 gives (0, 1, 0) and 0.5 gives (0, 1, 1).
static void Hue(double hue, double &r, double &g, double &b)
{
    r = std::clamp(fabs(hue * 6 - 3) - 1, 0.0, 1.0);
    g = std::clamp(2 - fabs(hue * 6 - 2), 0.0, 1.0);
    b = std::clamp(2 - fabs(hue * 6 - 4), 0.0, 1.0);
}

// Colour picker: hues across, brightness down.
static void Colim(cairo_t *cr, int w, int h)
{
    // Fills one pixel at a time, so the cost is w * h fills.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // v darkens linearly from 1 at the top row toward 0 at the bottom.
            double r, g, b, v = 1 - (double)y / h;
            Hue((double)x / w, r, g, b);
            // The top 30% of rows get white added: 0.6 at y = 0, fading to none at y = 0.3h. With
            // h = 100 and y = 10, a red column becomes (min(1, 0.9 + 0.4), 0.4, 0.4) = (1, 0.4,
            // 0.4).
            double white = std::max(0.0, 0.3 - (double)y / h) * 2;
            cairo_rectangle(cr, x, y, 1, 1);
            SetRGB(cr, std::min(1.0, r * v + white), std::min(1.0, g * v + white), std::min(1.0, b * v + white));
            cairo_fill(cr);
        }
}

// Team colour bar: white, so the tint shows the colour itself.
static void PlayerColor(cairo_t *cr, int w, int h)
{
    // Inset 8 across and 12 down. The gradient spans the same band, from white at the top to 0.45
    // grey at the bottom.
    RoundRect(cr, 8, 12, w - 16, h - 24, 6);
    GradientFill(cr, 0, 12, 0, h - 12, 1, 1, 1, 0.45, 0.45, 0.45);
    NeonStroke(cr, 0.8, 0.8, 0.8, 1, 4);
    cairo_new_path(cr);
}

static void Blink(cairo_t *cr, int w, int h)
{
    // Moves the origin to the centre and scales x and y separately, so a radius of 1 reaches each
    // edge. The transform stays on cr after the call.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0); // an elliptical glow filling the picture
    GlowDot(cr, 0, 0, 1, 0.7, 0.7, 0.7, 0.8);
}

// The build bar at the bottom of the match screen.
static void BuiBar(cairo_t *cr, int w, int h)
{
    // A rounded panel 4 pixels in from the sides, 6 from the top and 2 from the bottom; the fill
    // darkens from top to bottom.
    RoundRect(cr, 4, 6, w - 8, h - 8, 10);
    GradientFill(cr, 0, 0, 0, h, 0.05, 0.08, 0.12, 0.01, 0.02, 0.03);
    NeonStroke(cr, 0.25, 0.5, 0.75, 1.2, 4);
    cairo_new_path(cr);
}

static void Close(cairo_t *cr, int w, int h)
{
    // The diagonals of the X stop 10 pixels short of every edge, inside the box's inset of 3.
    Box(cr, w, h, 1, 0.35, 0.35, 3);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, w - 10, h - 10);
    cairo_move_to(cr, w - 10, 10);
    cairo_line_to(cr, 10, h - 10);
    NeonStroke(cr, 1, 0.4, 0.4, 2, 3);
    cairo_new_path(cr);
}

static void Sign(cairo_t *cr, int w, int h, bool plus)
{
    // The horizontal bar is always drawn; plus adds the vertical one, and both go out in one
    // stroke. Each end keeps a 2.5-pixel margin.
    cairo_move_to(cr, 2.5, h / 2.0);
    cairo_line_to(cr, w - 2.5, h / 2.0);
    if (plus) {
        cairo_move_to(cr, w / 2.0, 2.5);
        cairo_line_to(cr, w / 2.0, h - 2.5);
    }
    NeonStroke(cr, 0.6, 1, 0.7, 1.6, 1.5);
    cairo_new_path(cr);
}

static void Plus(cairo_t *cr, int w, int h) { Sign(cr, w, h, true); }
static void Minus(cairo_t *cr, int w, int h) { Sign(cr, w, h, false); }

static void Bookmark(cairo_t *cr, int w, int h)
{
    // Five points with fixed coordinates, independent of w and h. The bottom edge is notched up to
    // (15.5, 20) between the two tails at y = 26.
    double flag[] = {9, 4, 22, 4, 22, 26, 15.5, 20, 9, 26};
    Polygon(cr, flag, 5);
    SolidFill(cr, 0.5, 0.35, 0.05);
    NeonStroke(cr, 1, 0.8, 0.3, 1.2, 2);
    cairo_new_path(cr);
    (void)w;
    (void)h;
}

// Start position marker: a ring with a centre dot and four ticks.
static void SpawnIm(cairo_t *cr, int w, int h)
{
    // Half the width is the x centre and half the height the y centre. The ticks run from radius
    // 11 to 14, just outside the ring of radius 9.
    double c = w / 2.0;
    cairo_arc(cr, c, h / 2.0, 9, 0, 2 * M_PI);
    NeonStroke(cr, 0.4, 1, 0.5, 1.5, 2.5);
    cairo_new_path(cr);
    for (int i = 0; i < 4; i++) {
        double a = i * M_PI / 2;
        cairo_move_to(cr, c + cos(a) * 11, h / 2.0 + sin(a) * 11);
        cairo_line_to(cr, c + cos(a) * 14, h / 2.0 + sin(a) * 14);
    }
    NeonStroke(cr, 0.4, 1, 0.5, 1.2, 1.5);
    cairo_new_path(cr);
    GlowDot(cr, c, h / 2.0, 4, 0.6, 1, 0.7);
}

// Map light tool: a lamp with its beam.
static void LightTrim(cairo_t *cr, int w, int h)
{
    // Drawn in the order box, glow, text, so the word lies on top of the glow.
    Box(cr, w, h, 0.8, 0.8, 0.5, 2);
    GlowDot(cr, w / 2.0, h / 2.0, 14, 1, 0.95, 0.7);
    NeonText(cr, "light", FACE_SANS, 10, w / 2.0, h / 2.0, 1, 1, 0.8, 0);
}

static void Stripe(cairo_t *cr, int w, int h)
{
    // Five diagonals 12 pixels apart run from lower left to upper right. Each extends 4 pixels
    // past the picture so the edges cut its ends; for example, i = 0 goes from (-4, h + 4) to (w +
    // 4, -4).
    for (int i = -2; i <= 2; i++) {
        cairo_move_to(cr, i * 12 - 4, h + 4.0);
        cairo_line_to(cr, i * 12 + w + 4, -4);
    }
    NeonStroke(cr, 0.6, 0.6, 0.6, 2, 3);
    cairo_new_path(cr);
}

static void Cap(cairo_t *cr, int w, int h, double v)
{
    // Fills the whole picture with a vertical ramp from v at the top to 0.45 v at the bottom.
    cairo_rectangle(cr, 0, 0, w, h);
    GradientFill(cr, 0, 0, 0, h, v, v, v, v * 0.45, v * 0.45, v * 0.45);
    cairo_new_path(cr);
}

// Life-bar pieces: upper (full) bright, middle and lower dimmer.
static void Ub(cairo_t *cr, int w, int h) { Cap(cr, w, h, 1); }
// Mb, Lb and TimerBar use the same ramp, peaking at 0.7, 0.4 and 0.9.
static void Mb(cairo_t *cr, int w, int h) { Cap(cr, w, h, 0.7); }
static void Lb(cairo_t *cr, int w, int h) { Cap(cr, w, h, 0.4); }
static void TimerBar(cairo_t *cr, int w, int h) { Cap(cr, w, h, 0.9); }

static void RemBarColor(cairo_t *cr, int w, int h)
{
    // The half-pixel inset keeps the rounded rectangle inside the w x h picture.
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    SolidFill(cr, 0.8, 0.8, 0.8);
    cairo_new_path(cr);
}

// A column of light with rising sparks.
static void Teleporting(cairo_t *cr, int w, int h)
{
    // The gradient spans the full width, but the column is drawn only from x = 8 to w - 8. So its
    // edges are faint but not fully clear, and the middle peaks at alpha 0.8.
    cairo_pattern_t *pat = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0, 0.3, 0.8, 1, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.5, 0.6, 0.95, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.3, 0.8, 1, 0);
    cairo_rectangle(cr, 8, 0, w - 16, h);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    // Uses a fixed seed. The 14 sparks stay 10 pixels from the sides and 4 from the top and
    // bottom.
    TRng rng(7);
    for (int i = 0; i < 14; i++)
        GlowDot(cr, rng.Range(10, w - 10), rng.Range(4, h - 4), 2.5, 0.8, 1, 1);
}

static void Star(cairo_t *cr, int w, int h)
{
    // Half the width serves as the centre on both axes, so the cross and dot are centred only on a
    // square picture.
    double c = w / 2.0;
    cairo_move_to(cr, c, 1);
    cairo_line_to(cr, c, h - 1);
    cairo_move_to(cr, 1, c);
    cairo_line_to(cr, w - 1, c);
    NeonStroke(cr, 0.8, 0.85, 1, 0.8, 1.5);
    cairo_new_path(cr);
    GlowDot(cr, c, c, 4, 1, 1, 1);
}

// Arrows pointing up: a chevron and a long streak.
static void Sag(cairo_t *cr, int w, int h)
{
    // An open chevron: strokes from the lower corners, 8 pixels in and 12 up, meet at the apex (w
    // / 2, 10).
    cairo_move_to(cr, 8, h - 12.0);
    cairo_line_to(cr, w / 2.0, 10);
    cairo_line_to(cr, w - 8, h - 12.0);
    NeonStroke(cr, 0.4, 1, 0.5, 3, 3);
    cairo_new_path(cr);
}

static void Sag2(cairo_t *cr, int w, int h)
{
    // A vertical ramp from opaque white at the top to transparent blue at y = h, so the shaft
    // fades toward its foot.
    cairo_pattern_t *pat = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.3, 0.6, 1, 0);
    // The outline goes tip, right barb, shaft top, shaft foot and back. The shaft is 4 pixels wide
    // at y = 12 and 3 at the bottom.
    cairo_move_to(cr, w / 2.0, 2);
    cairo_line_to(cr, w - 3.0, 14);
    cairo_line_to(cr, w / 2.0 + 2, 12);
    cairo_line_to(cr, w / 2.0 + 1.5, h);
    cairo_line_to(cr, w / 2.0 - 1.5, h);
    cairo_line_to(cr, w / 2.0 - 2, 12);
    cairo_line_to(cr, 3, 14);
    cairo_close_path(cr);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

// Fire ball flying up: a white-hot head, a flame tail trailing down.
static void Rock2(cairo_t *cr, int w, int h)
{
    // The head centre sits 30 pixels down. The two curves leave its sides at x ± 9 and meet at (x,
    // h - 4).
    double x = w / 2.0, y = 30;
    cairo_move_to(cr, x - 9, y);
    cairo_curve_to(cr, x - 8, y + 30, x - 2, y + 50, x, h - 4.0);
    cairo_curve_to(cr, x + 2, y + 50, x + 8, y + 30, x + 9, y);
    cairo_close_path(cr);
    cairo_pattern_t *pat = cairo_pattern_create_linear(0, y, 0, h);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.7, 0.2, 0.9);
    cairo_pattern_add_color_stop_rgba(pat, 0.5, 0.9, 0.25, 0.05, 0.5);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.5, 0.05, 0, 0);
    // ADD stays set for the two glows that follow, so the halo and core brighten the flame where
    // they overlap instead of covering it.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    // A wide orange halo, then a smaller near-white core on the same centre.
    GlowDot(cr, x, y, 24, 1, 0.45, 0.1, 0.8);
    GlowDot(cr, x, y, 10, 1, 0.95, 0.7, 1);
}

// Tower shot: a streak from the centre to the right edge.
static void Bam(cairo_t *cr, int w, int h)
{
    double cx = w / 2.0, cy = h / 2.0;
    // The ramp runs from the centre (opaque white) to the right edge (faint blue).
    cairo_pattern_t *pat = cairo_pattern_create_linear(cx, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.5, 0.7, 1, 0.15);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // Three strips have half-heights 1, 4 and 7. Clipping to each strip and painting with alpha
    // lets the two wider ones add at 0.3, so under ADD the centre line sums to 1 + 0.3 + 0.3.
    // save/restore drops each clip before the next strip.
    for (int i = 0; i < 3; i++) {
        double half = 1 + i * 3;
        cairo_rectangle(cr, cx, cy - half, w - cx, half * 2);
        cairo_set_source(cr, pat);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, i == 0 ? 1 : 0.3);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(pat);
    GlowDot(cr, cx, cy, 18, 1, 1, 1, 0.9);
}

// A 5 x 15 slice of beam, brightest on its middle row; stretched along x.
static void LaserBeam(cairo_t *cr, int w, int h)
{
    for (int y = 0; y < h; y++) {
        // d is the distance from the middle row, scaled to 0..1, so h must be at least 2. For h =
        // 5, row 2 gets v = 1, rows 1 and 3 get 0.5^2.2 ≈ 0.22, and rows 0 and 4 get 0.
        double d = fabs(y - (h - 1) / 2.0) / ((h - 1) / 2.0);
        double v = pow(1 - d, 2.2);
        cairo_rectangle(cr, 0, y, w, 1);
        SetRGB(cr, v, v, v);
        cairo_fill(cr);
    }
}

// Pairs each output file name with its draw function; the all-null entry ends the list.
const TArt interfaceart[] = {
    {"mouse.bmp", Mouse, nullptr, nullptr},
    {"mouse2.bmp", Mouse2, nullptr, nullptr},
    {"mouse3.bmp", Mouse3, nullptr, nullptr},
    {"bar.bmp", Bar, nullptr, nullptr},
    {"mapbar.bmp", MapBar, nullptr, nullptr},
    {"mapname.bmp", MapName, nullptr, nullptr},
    {"playerinfo.bmp", PlayerInfo, nullptr, nullptr},
    {"bat.bmp", Bat, nullptr, nullptr},
    {"mapinc.bmp", MapInc, nullptr, nullptr},
    {"tilecor.bmp", TileCor, nullptr, nullptr},
    {"colim.bmp", Colim, nullptr, nullptr},
    {"playercolor.bmp", PlayerColor, nullptr, nullptr},
    {"blink.bmp", Blink, nullptr, nullptr},
    {"buibar.bmp", BuiBar, nullptr, nullptr},
    {"close.bmp", Close, nullptr, nullptr},
    {"plus.bmp", Plus, nullptr, nullptr},
    {"minus.bmp", Minus, nullptr, nullptr},
    {"bookmark.bmp", Bookmark, nullptr, nullptr},
    {"spawnim.bmp", SpawnIm, nullptr, nullptr},
    {"lighttrim.bmp", LightTrim, nullptr, nullptr},
    {"stripe.bmp", Stripe, nullptr, nullptr},
    {"ub.bmp", Ub, nullptr, nullptr},
    {"mb.bmp", Mb, nullptr, nullptr},
    {"lb.bmp", Lb, nullptr, nullptr},
    {"timerbar.bmp", TimerBar, nullptr, nullptr},
    {"rembarcolor.bmp", RemBarColor, nullptr, nullptr},
    {"teleporting.bmp", Teleporting, nullptr, nullptr},
    {"star.bmp", Star, nullptr, nullptr},
    {"sag.bmp", Sag, nullptr, nullptr},
    {"sag2.bmp", Sag2, nullptr, nullptr},
    {"rock2.bmp", Rock2, nullptr, nullptr},
    {"bam.bmp", Bam, nullptr, nullptr},
    {"laserbeam.bmp", LaserBeam, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

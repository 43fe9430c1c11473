// Drawing helpers shared by every picture: neon strokes, glows, text.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <algorithm>

#include "gen.h"

// Shared by every picture. LoadFaces fills it, and UseFace reads it.
static FT_Library ftlib;
static cairo_font_face_t *faces[NOFACES];

// The same files the game embeds, so pictures and game text match.
bool LoadFaces(const std::string &fontdir)
{
    // The order must follow FACE_SANS, FACE_MONO and FACE_BOLD. The names are the ones CopyFonts
    // writes.
    static const char *files[NOFACES] = {"ca.ttf", "font.ttf", "font33.ttf"};
    if (FT_Init_FreeType(&ftlib))
        return false;
    // Returns false at the first face that fails. Faces loaded before it stay loaded. The FT_Face
    // objects are never released.
    for (int i = 0; i < NOFACES; i++) {
        FT_Face face;
        if (FT_New_Face(ftlib, (fontdir + "/" + files[i]).c_str(), 0, &face))
            return false;
        faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return true;
}

void UseFace(cairo_t *cr, int face, double size)
{
    // An out-of-range or unloaded face leaves the current face alone, but the size is still
    // applied.
    if (face >= 0 && face < NOFACES && faces[face])
        cairo_set_font_face(cr, faces[face]);
    cairo_set_font_size(cr, size);
}

void SetRGB(cairo_t *cr, double r, double g, double b, double a)
{
    cairo_set_source_rgba(cr, r, g, b, a);
}

void NeonStroke(cairo_t *cr, double r, double g, double b, double width, double glow)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const int layers = 4;
    // The layers go from widest and faintest to narrowest. With width 2 and glow 3, the widths are
    // 5, 4.25, 3.5 and 2.75, at alpha 0.10, 0.15, 0.20 and 0.25. Under ADD they add up toward the
    // core.
    for (int i = layers; i >= 1; i--) {
        double t = (double)i / layers;
        cairo_set_line_width(cr, width + glow * t);
        SetRGB(cr, r, g, b, 0.10 + 0.05 * (layers - i));
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, width);
    SetRGB(cr, r, g, b, 1);
    cairo_stroke_preserve(cr);
    // a whiter core sells the neon look
    cairo_set_line_width(cr, std::max(0.5, width * 0.4));
    SetRGB(cr, (1 + r) / 2, (1 + g) / 2, (1 + b) / 2, 0.6);
    cairo_stroke_preserve(cr);
    // Restoring undoes the operator, caps, joins, width and source. The preserved path stays for
    // the caller.
    cairo_restore(cr);
}

void SolidFill(cairo_t *cr, double r, double g, double b, double a)
{
    SetRGB(cr, r, g, b, a);
    cairo_fill_preserve(cr);
}

void GradientFill(cairo_t *cr, double x0, double y0, double x1, double y1, double r0, double g0, double b0,
                  double r1, double g1, double b1)
{
    cairo_pattern_t *pat = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(pat, 0, r0, g0, b0);
    cairo_pattern_add_color_stop_rgb(pat, 1, r1, g1, b1);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
}

void GlowDot(cairo_t *cr, double x, double y, double radius, double r, double g, double b, double a)
{
    // A radius or alpha of zero or less draws nothing.
    if (radius <= 0 || a <= 0)
        return;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_pattern_t *pat = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(pat, 0, r, g, b, a);
    // The glow keeps 45% of its alpha at 35% of the radius, then fades to nothing at the edge.
    cairo_pattern_add_color_stop_rgba(pat, 0.35, r, g, b, a * 0.45);
    cairo_pattern_add_color_stop_rgba(pat, 1, r, g, b, 0);
    cairo_set_source(cr, pat);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    // The fill uses up the current path, including anything the caller had left on it.
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

void NeonText(cairo_t *cr, const char *text, int face, double size, double x, double y, double r,
              double g, double b, double glow)
{
    cairo_save(cr);
    UseFace(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Centres the ink box, not the advance. With width 20 and x_bearing 1 at x = 32, the start is
    // 21 and the ink spans 22 to 42.
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text);
    if (glow > 0)
        NeonStroke(cr, r * 0.6, g * 0.6, b * 0.6, 0.5, glow);
    // The fill is added over the halo, in a colour halfway to white.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    SolidFill(cr, (r + 1) / 2, (g + 1) / 2, (b + 1) / 2);
    // Clears the text path so it does not carry over to the caller's next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void RoundRect(cairo_t *cr, double x, double y, double w, double h, double rad)
{
    // The new sub-path stops a line joining from any earlier current point. The corners go
    // clockwise from the top right.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - rad, y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, x + rad, y + h - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, x + rad, y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t *cr, const double *xy, int points)
{
    // Reads 2 * points doubles as x,y pairs, so points must be at least 1.
    cairo_move_to(cr, xy[0], xy[1]);
    for (int i = 1; i < points; i++)
        cairo_line_to(cr, xy[i * 2], xy[i * 2 + 1]);
    cairo_close_path(cr);
}

void Button(cairo_t *cr, int w, int h, const char *label, double r, double g, double b)
{
    // For a 200 by 60 button, the inset is 8.4, the frame is 183.2 by 43.2 and the corner radius
    // is 13.2.
    double inset = std::min(w, h) * 0.14;
    RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, h * 0.22);
    GradientFill(cr, 0, inset, 0, h - inset, r * 0.22, g * 0.22, b * 0.22, r * 0.05, g * 0.05, b * 0.05);
    NeonStroke(cr, r, g, b, 1.5, inset * 1.2);
    cairo_new_path(cr);
    // the label fills the height unless that makes it wider than the button
    double size = h * 0.42;
    cairo_text_extents_t ext;
    UseFace(cr, FACE_BOLD, size);
    cairo_text_extents(cr, label, &ext);
    double room = w - 4 * inset;
    // For 200 by 60, the size is 25.2 and the room is 166.4. A label measuring 200 wide shrinks to
    // about 20.97.
    if (ext.width > room)
        size *= room / ext.width;
    NeonText(cr, label, FACE_BOLD, size, w / 2.0, h / 2.0, r, g, b, 2.5);
}

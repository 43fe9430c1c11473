// The desktop icons (48, 64, 128 and 256 px): the title's neon on a dark
// rounded tile, with see-through corners. Not embedded; installed.
#include <filesystem>
#include <string>

#include "gen.h"

static const int iconsizes[] = {48, 64, 128, 256};

static void DrawIcon(cairo_t *cr, int size)
{
    double s = size / 64.0; // drawn on a 64-unit grid
    cairo_scale(cr, s, s);
    RoundRect(cr, 3, 3, 58, 58, 12);
    SolidFill(cr, 0.03, 0.02, 0.08);
    NeonStroke(cr, 0.9, 0.2, 0.8, 2, 3);
    cairo_new_path(cr);
    // a ring behind the letter, as the menu's pulsing title glow
    cairo_arc(cr, 32, 33, 19, 0, 6.283185307);
    NeonStroke(cr, 0.2, 0.85, 1, 1.2, 3);
    cairo_new_path(cr);
    NeonText(cr, "V", FACE_BOLD, 34, 32, 32, 0.2, 0.85, 1, 4);
}

bool GenerateIcons(const std::string &dir)
{
    std::error_code err;
    std::filesystem::create_directories(dir, err);
    for (int size : iconsizes) {
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t *cr = cairo_create(surface);
        DrawIcon(cr, size);
        cairo_destroy(cr);
        std::string path = dir + "/vexidor-" + std::to_string(size) + ".png";
        cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            return false;
    }
    return true;
}

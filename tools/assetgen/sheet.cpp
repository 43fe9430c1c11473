// The review sheet: every picture and a spread of frames of every strip on
// one PNG with their names, so the whole art set can be judged at a glance.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "gen.h"

namespace {

// Builds one review PNG from pictures and animation strips. SheetAdd turns each into a Cairo
// surface, sampling eight frames side by side for a strip, and appends it to a shared list.
// SheetWrite then sorts the list by order and lays pictures out in a ten-column grid, with strips
// two per row below them. It frees every surface, clears the list and writes the file.
struct Thumb {
    int order;
    std::string name;
    bool strip;
    cairo_surface_t *pic; // images: the picture; strips: frames side by side
    int srcw, srch;
};

std::mutex lock;
std::vector<Thumb> thumbs;

constexpr int COLS = 10, TILE = 128, TILEH = 150, STRIPFRAMES = 8, FRAMEW = 80, WIDTH = COLS * TILE;

// Copies rows y0..y0+h-1 of the picture into a new RGB24 surface. mark_dirty tells Cairo its
// pixels were written directly.
cairo_surface_t *ToSurface(const TPicture &p, int y0, int h)
{
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.w, h);
    uint8_t *data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < p.w; x++) {
            const uint8_t *c = &p.rgb[((size_t)(y0 + y) * p.w + x) * 3];
            ((uint32_t *)(data + y * stride))[x] = c[0] << 16 | c[1] << 8 | c[2];
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// Draws `src` scaled to fit a box, centred, pixels kept sharp when enlarged.
void Fit(cairo_t *cr, cairo_surface_t *src, int sw, int sh, double x, double y, double bw, double bh)
{
    // Enlargement is rounded down to a whole factor of at most 8, so pixels stay square. A
    // 32-pixel picture in a 120-pixel box draws at 3x, 96 pixels wide, offset 12.
    double scale = std::min(bw / sw, bh / sh);
    if (scale > 1)
        scale = std::min(floor(scale), 8.0);
    cairo_save(cr);
    cairo_translate(cr, x + (bw - sw * scale) / 2, y + (bh - sh * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Label(cairo_t *cr, const std::string &text, double x, double y)
{
    UseFace(cr, FACE_SANS, 11);
    SetRGB(cr, 0.75, 0.8, 0.85);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

} // namespace

void SheetAdd(int order, const char *name, const TPicture &p, int cellh, int frames)
{
    Thumb t{order, name, frames > 1, nullptr, p.w, cellh};
    if (!t.strip) {
        t.pic = ToSurface(p, 0, p.h);
    } else {
        t.pic = cairo_image_surface_create(CAIRO_FORMAT_RGB24, FRAMEW * STRIPFRAMES, FRAMEW);
        cairo_t *cr = cairo_create(t.pic);
        for (int i = 0; i < STRIPFRAMES; i++) {
            // Spreads the eight samples from the first frame to the last. With 20 frames, sample 1
            // is round(19/7) = 3 and sample 7 is frame 19.
            int k = (int)lround((double)i * (frames - 1) / (STRIPFRAMES - 1));
            cairo_surface_t *cell = ToSurface(p, k * cellh, cellh);
            Fit(cr, cell, p.w, cellh, i * FRAMEW, 0, FRAMEW - 2, FRAMEW - 2);
            cairo_surface_destroy(cell);
        }
        cairo_destroy(cr);
    }
    // Only the append is locked; the drawing above runs outside the lock.
    std::lock_guard<std::mutex> hold(lock);
    thumbs.push_back(t);
}

bool SheetWrite(const std::string &path)
{
    // Takes no lock while it reads the list, destroys its surfaces and clears it.
    std::sort(thumbs.begin(), thumbs.end(), [](const Thumb &a, const Thumb &b) { return a.order < b.order; });
    int images = 0, strips = 0;
    for (auto &t : thumbs)
        (t.strip ? strips : images)++;
    int striprows = (strips + 1) / 2;
    // Image rows are 150 high to leave room for the label, and strip rows are 80 plus 24. For 23
    // images and 5 strips: 3*150 + 3*104 + 20 = 782.
    int height = ((images + COLS - 1) / COLS) * TILEH + striprows * (FRAMEW + 24) + 20;
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, height);
    cairo_t *cr = cairo_create(s);
    SetRGB(cr, 0.07, 0.07, 0.09);
    cairo_paint(cr);
    int i = 0, j = 0;
    int stripy = ((images + COLS - 1) / COLS) * TILEH + 10;
    for (auto &t : thumbs) {
        if (!t.strip) {
            double x = (i % COLS) * TILE, y = (i / COLS) * TILEH;
            SetRGB(cr, 0, 0, 0);
            cairo_rectangle(cr, x + 2, y + 2, TILE - 4, TILE - 4);
            cairo_fill(cr);
            Fit(cr, t.pic, t.srcw, t.srch, x + 4, y + 4, TILE - 8, TILE - 8);
            Label(cr, t.name, x + 4, y + TILE + 12);
            i++;
        } else {
            // A strip thumbnail is 640 wide, exactly half the sheet, so two fit per row.
            double x = (j % 2) * (WIDTH / 2), y = stripy + (j / 2) * (FRAMEW + 24);
            cairo_set_source_surface(cr, t.pic, x, y);
            cairo_paint(cr);
            Label(cr, t.name, x + 2, y + FRAMEW + 14);
            j++;
        }
        cairo_surface_destroy(t.pic);
    }
    thumbs.clear();
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

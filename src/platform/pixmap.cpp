// Pixmaps: RGB pictures in memory (blue, green, red bytes), screen grabs and
// PNG screenshots.
#include "platform/draw_internal.h"
#include "platform/replay.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

// Zero or negative sizes give a 0 by 0 pixmap with no pixels, which pixmapok rejects, so the other
// functions ignore it. The pixels start black, 3 bytes each.
std::shared_ptr<TPixmap> CreatePixmap(int w, int h)
{
    auto p = std::make_shared<TPixmap>();
    p->width = w > 0 ? w : 0;
    p->height = h > 0 ? h : 0;
    p->pixels.assign(size_t(p->width) * p->height * 3, 0);
    return p;
}

// Also requires the pixel vector to match width * height * 3, so indexing by width and height
// stays inside the vector.
static bool pixmapok(const TPixmap *p)
{
    return p && p->width > 0 && p->height > 0 && p->pixels.size() == size_t(p->width) * p->height * 3;
}

void ClearPixels(const std::shared_ptr<TPixmap> &p, uint32_t rgb)
{
    if (!pixmapok(p.get()))
        return;
    // 0xRRGGBB is stored blue first; 0x112233 fills each pixel with 0x33, 0x22, 0x11.
    uint8_t bgr[3] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)};
    for (size_t i = 0; i < p->pixels.size(); i++)
        p->pixels[i] = bgr[i % 3];
}

uint8_t *PixelPtr(const std::shared_ptr<TPixmap> &p, int x, int y)
{
    if (!pixmapok(p.get()) || x < 0 || y < 0 || x >= p->width || y >= p->height)
        return nullptr;
    // The offset is (y * width + x) * 3; x = 2, y = 1 in a 4-wide pixmap gives byte 18, the blue
    // byte of that pixel.
    return &p->pixels[(size_t(y) * p->width + x) * 3];
}

void DrawPixmap(const std::shared_ptr<TPixmap> &p, float x, float y)
{
    if (!pixmapok(p.get()))
        return;
    DrawRecord rec;
    // EndRecord is called only when BeginRecord returned true.
    if (BeginRecord(rec, "pixmap", x, y)) {
        rec.w = float(p->width);
        rec.h = float(p->height);
        EndRecord(rec);
    }
    // The backend texture takes red, green, blue, alpha, so each pixel's bytes are reversed and
    // alpha is set to opaque.
    std::vector<uint8_t> rgba(size_t(p->width) * p->height * 4);
    for (size_t i = 0, n = size_t(p->width) * p->height; i < n; i++) {
        rgba[i * 4] = p->pixels[i * 3 + 2];
        rgba[i * 4 + 1] = p->pixels[i * 3 + 1];
        rgba[i * 4 + 2] = p->pixels[i * 3];
        rgba[i * 4 + 3] = 255;
    }
    Backend &be = CurrentBackend();
    // A texture is created and deleted on every call. A non-positive id means creation failed, and
    // nothing is drawn.
    int id = be.CreateTexture(rgba.data(), p->width, p->height, false);
    if (id <= 0)
        return;
    // unscaled and unrotated whatever the drawing state says
    Vertex v[6];
    float ox = drawstate.originx, oy = drawstate.originy;
    // Two triangles cover the unit square, which is scaled to the pixel size; u and v run 0 to 1
    // across the whole texture. Only the drawing origin is applied.
    float pts[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; i++) {
        v[i].x = x + ox + pts[i][0] * p->width;
        v[i].y = y + oy + pts[i][1] * p->height;
        v[i].u = pts[i][0];
        v[i].v = pts[i][1];
        v[i].r = v[i].g = v[i].b = v[i].a = 255;
    }
    be.DrawTriangles(id, BLEND_SOLID, v, 6);
    be.DeleteTexture(id);
}

std::shared_ptr<TPixmap> GrabScreen(int x, int y, int w, int h)
{
    auto p = CreatePixmap(w, h);
    Backend &be = CurrentBackend();
    // only the part that lies on the display is read; the rest stays black
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Example: x = -10, w = 50 on a display 30 wide gives x0 = 0, x1 = 30 and cw = 30; the rows
    // land at column x0 - x = 10 of the pixmap.
    int x1 = std::min(x + p->width, be.DisplayWidth()), y1 = std::min(y + p->height, be.DisplayHeight());
    if (x1 <= x0 || y1 <= y0)
        return p;
    int cw = x1 - x0, ch = y1 - y0;
    std::vector<uint8_t> part(size_t(cw) * ch * 3);
    // Rows in part are cw * 3 bytes apart, as the copy below reads them.
    be.ReadPixels(x0, y0, cw, ch, part.data());
    for (int row = 0; row < ch; row++)
        std::copy(&part[size_t(row) * cw * 3], &part[size_t(row + 1) * cw * 3],
                  &p->pixels[(size_t(row + y0 - y) * p->width + (x0 - x)) * 3]);
    return p;
}

static bool writepng(FILE *f, const TPixmap &p, std::vector<uint8_t> &rgb)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // On a libpng error, control returns here through longjmp, and the structs are destroyed
    // before false is returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // Eight-bit RGB without interlacing; rgb already holds red, green, blue order.
    png_set_IHDR(png, info, p.width, p.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; y++)
        png_write_row(png, &rgb[size_t(y) * p.width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

static bool savepng(const std::shared_ptr<TPixmap> &p, const std::string &path);

// A playback writes no screenshot: the answer is the one the recording got.
bool SavePNG(const std::shared_ptr<TPixmap> &p, const std::string &path)
{
    // During playback, nothing is written and the recorded result is returned. Otherwise, the live
    // result is logged to the files stream.
    if (ReplayMode() == REPLAY_PLAY)
        return ReplayInt(RS_FILES, 0) != 0;
    return ReplayInt(RS_FILES, savepng(p, path)) != 0;
}

static bool savepng(const std::shared_ptr<TPixmap> &p, const std::string &path)
{
    if (!pixmapok(p.get()))
        return false;
    // The pixmap's blue, green, red bytes are reordered to red, green, blue for the PNG rows.
    std::vector<uint8_t> rgb(p->pixels.size());
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = p->pixels[i + 2];
        rgb[i + 1] = p->pixels[i + 1];
        rgb[i + 2] = p->pixels[i];
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = writepng(f, *p, rgb);
    // A failing fclose also counts as failure, and any failed write deletes the partial file.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

// Rendering to pixels and writing BMP, PNG and WAV files.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gen.h"

// Turns Cairo drawings into RGB pictures and writes them out. Render and RenderStrip draw on black
// ARGB32 surfaces, and Grab copies those into a TPicture's packed RGB bytes. WriteBMP8 and the
// palette form of WritePNG first pass the picture through Quantise. BMP and WAV files are built in
// memory with little-endian Put16 and Put32 and saved through WriteFile.
static void Grab(cairo_surface_t *s, TPicture &p, int y0)
{
    cairo_surface_flush(s);
    const uint8_t *data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; y++) {
        const uint32_t *row = (const uint32_t *)(data + y * stride);
        // Copies the surface into the picture starting at row y0. Each native 32-bit pixel holds
        // red in bits 16-23, green in 8-15 and blue in 0-7.
        uint8_t *out = &p.rgb[((size_t)(y0 + y) * p.w) * 3];
        for (int x = 0; x < w; x++) {
            uint32_t v = row[x]; // opaque: premultiplied equals plain
            out[x * 3] = (v >> 16) & 255;
            out[x * 3 + 1] = (v >> 8) & 255;
            out[x * 3 + 2] = v & 255;
        }
    }
}

static cairo_t *Blank(cairo_surface_t *s)
{
    cairo_t *cr = cairo_create(s);
    // Opaque black is the background every drawing starts from, and Quantise keeps it at palette
    // entry 0.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    return cr;
}

TPicture Render(DrawFn draw, int w, int h)
{
    TPicture p;
    p.w = w;
    p.h = h;
    p.rgb.assign((size_t)w * h * 3, 0);
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *cr = Blank(s);
    // With no draw function, the picture stays black.
    if (draw)
        draw(cr, w, h);
    cairo_destroy(cr);
    Grab(s, p, 0);
    cairo_surface_destroy(s);
    return p;
}

TPicture RenderStrip(FrameFn frame, int cell, int frames, int sheeth)
{
    TPicture p;
    p.w = cell;
    p.h = sheeth;
    p.rgb.assign((size_t)cell * sheeth * 3, 0); // cells past the last frame stay black
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell, cell);
    // One cell-sized surface is reused for every frame and blanked each time. Frames that would
    // not fit are dropped: with cell 64 and sheeth 300, frames 0 to 3 are drawn and rows 256 to
    // 299 stay black.
    for (int k = 0; k < frames && (k + 1) * cell <= sheeth; k++) {
        cairo_t *cr = Blank(s);
        if (frame)
            frame(cr, cell, k, frames);
        cairo_destroy(cr);
        Grab(s, p, k * cell);
    }
    cairo_surface_destroy(s);
    return p;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Success needs both a full write and a successful close, since buffered data is flushed at
    // close.
    return fclose(f) == 0 && ok;
}

bool ReadFile(const std::string &path, std::vector<uint8_t> &bytes)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Cleared only after the open succeeds, so a missing file leaves bytes untouched.
    bytes.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    return true;
}

static void Put16(std::vector<uint8_t> &b, int v)
{
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}

static void Put32(std::vector<uint8_t> &b, uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

static void BmpHeaders(std::vector<uint8_t> &b, int w, int h, int bits, int colours)
{
    // Rows are padded to a multiple of 4 bytes; 10 pixels at 24 bits is 30 bytes, stored as 32.
    int stride = ((w * bits / 8) + 3) & ~3;
    // 14-byte file header, 40-byte info header, then 4 bytes per palette entry.
    uint32_t offset = 14 + 40 + colours * 4;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + stride * h);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h); // positive: rows bottom-up
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0); // no compression
    Put32(b, stride * h);
    Put32(b, 2835); // 72 dpi
    Put32(b, 2835);
    Put32(b, colours);
    Put32(b, 0);
}

bool WriteBMP8(const std::string &path, const TPicture &p)
{
    std::vector<uint8_t> pal, idx;
    Quantise(p, pal, idx);
    std::vector<uint8_t> b;
    BmpHeaders(b, p.w, p.h, 8, 256);
    for (int i = 0; i < 256; i++) { // palette entries are blue, green, red, 0
        b.push_back(pal[i * 3 + 2]);
        b.push_back(pal[i * 3 + 1]);
        b.push_back(pal[i * 3]);
        b.push_back(0);
    }
    int pad = ((p.w + 3) & ~3) - p.w;
    // Rows go out bottom first, to match the positive height in the header.
    for (int y = p.h - 1; y >= 0; y--) {
        b.insert(b.end(), idx.begin() + (size_t)y * p.w, idx.begin() + (size_t)(y + 1) * p.w);
        b.insert(b.end(), pad, 0);
    }
    return WriteFile(path, b);
}

bool WriteBMP24(const std::string &path, const TPicture &p)
{
    std::vector<uint8_t> b;
    BmpHeaders(b, p.w, p.h, 24, 0);
    int pad = ((p.w * 3 + 3) & ~3) - p.w * 3;
    for (int y = p.h - 1; y >= 0; y--) {
        const uint8_t *row = &p.rgb[(size_t)y * p.w * 3];
        for (int x = 0; x < p.w; x++) {
            b.push_back(row[x * 3 + 2]);
            b.push_back(row[x * 3 + 1]);
            b.push_back(row[x * 3]);
        }
        b.insert(b.end(), pad, 0);
    }
    return WriteFile(path, b);
}

bool WritePNG(const std::string &path, const TPicture &p, bool palette)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any later error, and this branch frees its structures and closes
    // the file.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    std::vector<uint8_t> pal, idx;
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    if (palette) {
        Quantise(p, pal, idx);
        png_set_IHDR(png, info, p.w, p.h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[256];
        for (int i = 0; i < 256; i++)
            colours[i] = {pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]};
        png_set_PLTE(png, info, colours, 256);
    } else {
        png_set_IHDR(png, info, p.w, p.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
    }
    png_write_info(png, info);
    for (int y = 0; y < p.h; y++) {
        // The palette path writes one index byte per pixel, the RGB path three bytes.
        const uint8_t *row = palette ? &idx[(size_t)y * p.w] : &p.rgb[(size_t)y * p.w * 3];
        png_write_row(png, (png_const_bytep)row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

bool WriteWAV(const std::string &path, const std::vector<float> &samples)
{
    std::vector<uint8_t> b;
    uint32_t bytes = samples.size() * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the samples.
    Put32(b, 36 + bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, RATE);
    // Byte rate and block align for 16-bit mono, at 2 bytes per sample.
    Put32(b, RATE * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, bytes);
    for (float s : samples) {
        // Clamped to [-1, 1] and scaled by 32767. Negative values keep their two's-complement low
        // 16 bits.
        int v = (int)lrint(std::clamp(s, -1.0f, 1.0f) * 32767);
        Put16(b, v & 0xffff);
    }
    return WriteFile(path, b);
}

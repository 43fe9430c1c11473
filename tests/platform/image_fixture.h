// Tiny pictures made in memory, in each file format the game reads, and a
// headless display to draw them on.
#pragma once
#include "platform/draw.h"
#include "platform/display.h"
#include "platform/embedded.h"
#include "platform/headless/headless.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// Damaged copies of a file's bytes for the refusal tests.
inline std::vector<uint8_t> WithByte(std::vector<uint8_t> b, size_t at, uint8_t v)
{
    // Takes a copy, so the caller's bytes stay intact. An index past the end leaves the copy
    // unchanged.
    if (at < b.size())
        b[at] = v;
    return b;
}

inline std::vector<uint8_t> CutBytes(std::vector<uint8_t> b, size_t n)
{
    // A length at or beyond the size returns the bytes whole.
    if (n < b.size())
        b.resize(n);
    return b;
}

struct Rgba {
    uint8_t r, g, b, a;
};
using Picture = std::vector<std::vector<Rgba>>; // [y][x]

// Returns h rows of w pixels each, indexed as [y][x].
inline Picture SolidPicture(int w, int h, Rgba c) { return Picture(size_t(h), std::vector<Rgba>(size_t(w), c)); }

// Writes the low byte first, and Put32 writes the low half first. So 0x12345678 becomes 78 56 34
// 12.
inline void Put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t> &b, uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// bpp 8 (palette of the picture's distinct colours), 24 or 32; bottom-up rows.
inline std::vector<uint8_t> MakeBMP(const Picture &pic, int bpp)
{
    // Width is taken from the first row, so the picture needs at least one row.
    int h = int(pic.size()), w = int(pic[0].size());
    std::vector<Rgba> pal;
    // The palette holds the distinct RGB colours in first-seen order. Alpha is ignored, because
    // BMP pixels here carry none.
    if (bpp == 8)
        for (auto &row : pic)
            for (auto c : row) {
                bool found = false;
                for (auto p : pal)
                    found = found || (p.r == c.r && p.g == c.g && p.b == c.b);
                if (!found)
                    pal.push_back(c);
            }
    // Each row is rounded up to a multiple of 4 bytes. For example, w = 3 at 24 bpp gives (72 +
    // 31) / 32 × 4 = 12 bytes: 9 of pixels and 3 of padding.
    uint32_t stride = ((w * bpp + 31) / 32) * 4;
    // Pixel data starts after the 14-byte file header and the 40-byte info header, plus 4 bytes
    // per palette entry.
    uint32_t off = 54 + uint32_t(pal.size()) * 4;
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, off + stride * h);
    Put32(b, 0);
    Put32(b, off);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    // A positive height tells readers the rows are stored bottom-up.
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, uint32_t(bpp));
    Put32(b, 0);
    Put32(b, stride * h);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(pal.size()));
    Put32(b, 0);
    // Palette entries are written as blue, green, red and a zero byte.
    for (auto p : pal) {
        b.push_back(p.b);
        b.push_back(p.g);
        b.push_back(p.r);
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; y--) {
        size_t start = b.size();
        for (auto c : pic[y]) {
            if (bpp == 8) {
                size_t i = 0;
                // This lookup always ends, because the palette was built from this same picture.
                while (pal[i].r != c.r || pal[i].g != c.g || pal[i].b != c.b)
                    i++;
                b.push_back(uint8_t(i));
            } else {
                b.push_back(c.b);
                b.push_back(c.g);
                b.push_back(c.r);
                if (bpp == 32)
                    b.push_back(0);
            }
        }
        // Each row is padded with zeros up to the stride.
        b.resize(start + stride, 0);
    }
    return b;
}

// libpng's write callback appends each chunk of output to the vector passed as the io pointer.
inline void PngWriteBytes(png_structp png, png_bytep data, png_size_t n)
{
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Nothing is buffered, so a flush has nothing to do.
inline void PngFlush(png_structp) {}

// The order must match the types array in MakePNG, which is indexed by these values.
enum PngKind { PNG_RGB, PNG_RGBA, PNG_GREY, PNG_PALETTE, PNG_GREY_ALPHA };

// Palette pictures keep alpha through a tRNS chunk.
inline std::vector<uint8_t> MakePNG(const Picture &pic, PngKind kind, bool interlaced = false)
{
    int h = int(pic.size()), w = int(pic[0].size());
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On any libpng error, control jumps back here and an empty vector is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWriteBytes, PngFlush);
    int types[] = {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_PALETTE,
                   PNG_COLOR_TYPE_GRAY_ALPHA};
    // Every kind is written at 8 bits per sample.
    png_set_IHDR(png, info, w, h, 8, types[kind], interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<Rgba> pal;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; y++)
        for (auto c : pic[y]) {
            auto &row = rows[y];
            if (kind == PNG_PALETTE) {
                size_t i = 0;
                // Colours are compared on all four bytes, so equal colours with different alpha
                // get separate palette entries.
                while (i < pal.size() && std::memcmp(&pal[i], &c, 4))
                    i++;
                if (i == pal.size())
                    pal.push_back(c);
                row.push_back(uint8_t(i));
            } else if (kind == PNG_GREY || kind == PNG_GREY_ALPHA) {
                // Grey kinds take only the red channel as the grey value.
                row.push_back(c.r);
                if (kind == PNG_GREY_ALPHA)
                    row.push_back(c.a);
            } else {
                row.insert(row.end(), {c.r, c.g, c.b});
                if (kind == PNG_RGBA)
                    row.push_back(c.a);
            }
        }
    // The fixed arrays hold 256 entries, so a palette picture may use at most 256 distinct RGBA
    // values.
    png_color colours[256];
    png_byte alphas[256];
    for (size_t i = 0; i < pal.size(); i++) {
        colours[i] = {pal[i].r, pal[i].g, pal[i].b};
        alphas[i] = pal[i].a;
    }
    if (kind == PNG_PALETTE) {
        png_set_PLTE(png, info, colours, int(pal.size()));
        // The tRNS chunk gives each palette entry its own alpha.
        png_set_tRNS(png, info, alphas, int(pal.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto &row : rows)
        pointers.push_back(row.data());
    // Interlace handling must be set before png_write_image, so that libpng writes the seven
    // passes from whole rows.
    if (interlaced)
        png_set_interlace_handling(png);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Registered files must outlive their use, so the fixture keeps the bytes.
inline void RegisterBytes(const std::string &name, const std::vector<uint8_t> &bytes)
{
    // The static deque lives for the whole program and never moves stored elements on push_back.
    // The pointer handed to RegisterFile therefore stays valid.
    static std::deque<std::vector<uint8_t>> keep;
    keep.push_back(bytes);
    RegisterFile(name, keep.back().data(), keep.back().size());
}

// A fresh headless display of w x h cleared to black, default drawing state.
inline void FreshDisplay(int w = 64, int h = 64)
{
    // The draw state is reset before opening, so colour, blend, alpha and scale from an earlier
    // test do not carry over.
    UseBackend(BackendKind::Headless);
    ResetDrawState();
    OpenDisplay(w, h, 0, 60);
    SetClsColor(0, 0, 0);
    Cls();
}

struct Pixel {
    int r, g, b;
};
// Reorders the grabbed pixel's BGR bytes into RGB.
inline Pixel ScreenPixel(int x, int y)
{
    auto p = GrabScreen(x, y, 1, 1);
    const uint8_t *px = PixelPtr(p, 0, 0);
    return {px[2], px[1], px[0]};
}

// PNG through libpng, read from memory. libpng reports errors by longjmp, so
// the reading function keeps every C++ object outside the jump's reach.
#include "platform/decode.h"

#include <png.h>

#include <cstring>

namespace {

struct MemRead {
    const uint8_t *data;
    size_t size, pos;
};

void readbytes(png_structp png, png_bytep dst, png_size_t n)
{
    auto *m = static_cast<MemRead *>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap; a short read raises a libpng error,
    // which jumps back to readpng's setjmp.
    if (n > m->size - m->pos)
        png_error(png, "truncated");
    std::memcpy(dst, m->data + m->pos, n);
    m->pos += n;
}

void quietwarning(png_structp, png_const_charp) {}
// Jumps back instead of printing; libpng requires that an error handler never return.
[[noreturn]] void quieterror(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What one pass of libpng reads: the header alone, the whole picture into
// `rows`, or row by row through `rowbuf` into `sink`.
struct PngRead {
    MemRead src;
    int w = 0, h = 0;
    bool interlaced = false;
    png_bytep *rows = nullptr;
    const RowSink *sink = nullptr;
    uint8_t *rowbuf = nullptr;
};

// Brings every colour type to 8-bit RGBA: palette and grey become RGB, depths under 8 are
// expanded, a tRNS chunk becomes alpha, 16-bit samples are cut to 8, and a 0xff alpha is added
// where none exists.
void settransforms(png_structp png, png_infop info)
{
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
}

// With `header` true, reads only the size and interlacing, then stops. Otherwise reads the pixels,
// into `rows` when that is set, else row by row into `sink`. Both passes start again from byte 0.
bool readpng(PngRead &r, bool header)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quieterror, quietwarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    r.src.pos = 0;
    png_set_read_fn(png, &r.src, readbytes);
    png_set_user_limits(png, DECODE_MAX_SIDE, DECODE_MAX_SIDE);
    // No single chunk may make libpng allocate more than 8 MiB.
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_read_info(png, info);
    png_uint_32 pw = png_get_image_width(png, info), ph = png_get_image_height(png, info);
    if (header) {
        r.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        png_destroy_read_struct(&png, &info, nullptr);
        r.w = int(pw);
        r.h = int(ph);
        // Oversized pictures are refused here, before any caller allocates for them.
        return DecodeSizeOk(pw, ph);
    }
    // The buffers were sized from the header pass; a different size would overrun them.
    if (int(pw) != r.w || int(ph) != r.h)
        png_error(png, "size changed");
    settransforms(png, info);
    // Interlace handling only in whole-picture mode; the row mode is reached only for
    // non-interlaced files.
    if (r.rows)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Every buffer holds exactly w * 4 bytes per row: a 100-pixel-wide picture must give 400.
    if (png_get_rowbytes(png, info) != size_t(r.w) * 4)
        png_error(png, "unexpected row size");
    if (r.rows)
        png_read_image(png, r.rows);
    // One buffer is reused, so the sink must take each row before the next read overwrites it.
    for (int y = 0; !r.rows && y < r.h; y++) {
        png_read_row(png, r.rowbuf, nullptr);
        r.sink->row(y, r.rowbuf);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool DecodePNG(const uint8_t *data, size_t size, RawImage &out)
{
    PngRead r;
    r.src = MemRead{data, size, 0};
    if (!readpng(r, true))
        return false;
    // Allocated outside readpng, so a longjmp out of libpng never skips its destructor.
    std::vector<uint8_t> pixels(size_t(r.w) * size_t(r.h) * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(r.h));
    for (int y = 0; y < r.h; y++)
        rows[y] = &pixels[size_t(y) * size_t(r.w) * 4];
    r.rows = rows.data();
    if (!readpng(r, false))
        return false;
    out.width = r.w;
    out.height = r.h;
    out.rgba.swap(pixels);
    return true;
}

bool DecodePNGRows(const uint8_t *data, size_t size, const RowSink &sink)
{
    PngRead r;
    r.src = MemRead{data, size, 0};
    if (!readpng(r, true))
        return false;
    if (r.interlaced) { // the passes need the whole picture
        RawImage raw;
        return DecodePNG(data, size, raw) && FeedRows(raw, sink);
    }
    // The sink learns the size only once the header is validated and the picture is not
    // interlaced.
    if (!sink.begin(r.w, r.h))
        return false;
    std::vector<uint8_t> row(size_t(r.w) * 4);
    r.sink = &sink;
    r.rowbuf = row.data();
    return readpng(r, false);
}

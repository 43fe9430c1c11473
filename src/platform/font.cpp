// Fonts: FreeType renders the Latin-1 glyphs of one size once into an atlas
// texture; text is then a run of textured quads from that atlas.
#include "platform/draw_internal.h"
#include "platform/embedded.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

// Metrics of one rendered glyph. The texture coordinates hold atlas pixels until buildatlas
// divides them by the atlas size.
struct TGlyph {
    int w = 0, h = 0, left = 0, top = 0; // bitmap size and bearing
    float advance = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// One font at one pixel size, with glyphs indexed by byte value.
struct TFont {
    std::string name;
    int size = 0;
    int ascender = 0, lineheight = 0;
    int texture = 0;
    // The backend generation the texture was made in; the destructor deletes the texture only
    // while that generation is current.
    int generation = 0;
    TGlyph glyphs[256];
    ~TFont()
    {
        if (texture > 0 && generation == BackendGeneration())
            CurrentBackend().DeleteTexture(texture);
    }
};

// Wide enough that even the largest size stays well inside a 4096 texture.
enum { FONT_MAX_SIZE = 128 };
// Sixteen pixels per size step, clamped: size 8 gives 256, 40 gives 640, and 128 gives 2048.
static int atlaswidth(int size) { return std::clamp(size * 16, 256, 2048); }

static FT_Library ftlibrary()
{
    static FT_Library lib;
    static bool tried;
    // The first call's result, null on failure, is kept, and later calls never retry.
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib))
            lib = nullptr;
    }
    return lib;
}

// Renders every glyph, packing them in rows into a white atlas whose alpha
// is the coverage.
static bool buildatlas(FT_Face face, TFont &font, bool smooth, std::vector<uint8_t> &atlas, int &atlash)
{
    const int ATLAS_WIDTH = atlaswidth(font.size);
    // Without smoothing, FreeType renders 1-bit bitmaps, which are unpacked below.
    int32_t loadflags = FT_LOAD_RENDER | (smooth ? 0 : FT_LOAD_TARGET_MONO);
    std::vector<uint8_t> cover; // ATLAS_WIDTH-wide alpha rows, grown as needed
    // Glyphs start one pixel in from the edge and stay one pixel apart.
    int penx = 1, peny = 1, rowh = 0;
    for (int c = 32; c < 256; c++) {
        // Codes 127 to 159 are skipped; codes below 32 are never loaded.
        if (c >= 127 && c < 160)
            continue;
        if (FT_Load_Char(face, FT_ULong(c), loadflags))
            continue;
        FT_GlyphSlot slot = face->glyph;
        FT_Bitmap &bm = slot->bitmap;
        TGlyph &g = font.glyphs[c];
        // The advance is kept even for glyphs with no bitmap or one too wide, so a space still
        // moves the pen.
        g.advance = slot->advance.x / 64.0f;
        int w = int(bm.width), h = int(bm.rows);
        if (w <= 0 || h <= 0 || w > ATLAS_WIDTH - 2)
            continue;
        // When a glyph overflows the row, the next row starts below the tallest glyph so far plus
        // a one-pixel gap.
        if (penx + w + 1 > ATLAS_WIDTH) {
            penx = 1;
            peny += rowh + 1;
            rowh = 0;
        }
        if (cover.size() < size_t(peny + h + 1) * ATLAS_WIDTH)
            cover.resize(size_t(peny + h + 1) * ATLAS_WIDTH, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const uint8_t *row = bm.buffer + y * bm.pitch;
                // A mono row packs eight pixels per byte, highest bit first: x 10 reads byte 1,
                // bit 5.
                uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
                cover[size_t(peny + y) * ATLAS_WIDTH + penx + x] = a;
            }
        g.w = w;
        g.h = h;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.u0 = float(penx);
        g.v0 = float(peny);
        penx += w + 1;
        rowh = std::max(rowh, h);
    }
    // The height covers the last row plus its gap, and is never below one.
    atlash = std::max(1, peny + rowh + 1);
    cover.resize(size_t(atlash) * ATLAS_WIDTH, 0);
    // Every pixel is white and the alpha holds the coverage, so the vertex colour tints the text.
    atlas.assign(cover.size() * 4, 255);
    for (size_t i = 0; i < cover.size(); i++)
        atlas[i * 4 + 3] = cover[i];
    // All 256 entries are scaled; unplaced glyphs keep zero width and are never drawn.
    for (auto &g : font.glyphs) {
        // A glyph at x 1, 10 wide, in a 256-wide atlas gets u0 1/256 and u1 11/256.
        g.u1 = (g.u0 + g.w) / ATLAS_WIDTH;
        g.v1 = (g.v0 + g.h) / atlash;
        g.u0 /= ATLAS_WIDTH;
        g.v0 /= atlash;
    }
    return true;
}

std::shared_ptr<TFont> LoadFont(const std::string &name, int size, int style)
{
    EmbeddedFile f = FindFile(name);
    FT_Library lib = ftlibrary();
    // The name must be a registered embedded file, and the size must be 1 to FONT_MAX_SIZE.
    if (!f.data || !lib || size <= 0 || size > FONT_MAX_SIZE)
        return nullptr;
    FT_Face face;
    // The face reads the embedded bytes in place.
    if (FT_New_Memory_Face(lib, f.data, FT_Long(f.size), 0, &face))
        return nullptr;
    auto font = std::make_shared<TFont>();
    font->name = name;
    font->size = size;
    std::vector<uint8_t> atlas;
    int atlash = 0;
    // Under the Unicode charmap, byte values 0 to 255 are the Latin-1 code points.
    bool ok = !FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) && !FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (ok) {
        font->ascender = int(std::lround(face->size->metrics.ascender / 64.0));
        // The descender is negative, so subtracting it adds the depth below the baseline.
        font->lineheight = int(std::lround((face->size->metrics.ascender - face->size->metrics.descender) / 64.0));
        ok = buildatlas(face, *font, (style & FONT_SMOOTH) != 0, atlas, atlash);
    }
    FT_Done_Face(face);
    if (!ok)
        return nullptr;
    font->texture = CurrentBackend().CreateTexture(atlas.data(), atlaswidth(size), atlash, false);
    font->generation = BackendGeneration();
    // A texture the backend refuses (id 0) makes the whole load fail.
    return font->texture > 0 ? font : nullptr;
}

// Without a font the game still lays text out with a plain fixed pitch.
enum { NOFONT_ADVANCE = 7, NOFONT_HEIGHT = 12 };

int StringWidth(const std::string &text)
{
    const TFont *font = drawstate.font.get();
    // Without a font every byte is 7 pixels wide, so "abc" is 21.
    if (!font)
        return int(text.size()) * NOFONT_ADVANCE;
    float w = 0;
    for (unsigned char c : text)
        w += font->glyphs[c].advance;
    // The advances are summed unrounded and rounded once, so the rounding does not build up per
    // character.
    return int(std::lround(w));
}

int StringHeight(const std::string &) { return drawstate.font ? drawstate.font->lineheight : NOFONT_HEIGHT; }

void DrawString(const std::string &text, float x, float y)
{
    DrawRecord rec;
    // The record is made even when no font is set or the font is stale, and nothing is then drawn.
    if (BeginRecord(rec, "text", x, y)) {
        rec.name = drawstate.font ? drawstate.font->name : "";
        rec.text = text;
        rec.w = float(StringWidth(text));
        rec.h = float(StringHeight(text));
        EndRecord(rec);
    }
    const TFont *font = drawstate.font.get();
    // A font from an earlier backend generation has a texture id that is not valid now, so nothing
    // is drawn.
    if (!font || font->generation != BackendGeneration())
        return;
    std::vector<Vertex> v;
    v.reserve(text.size() * 6);
    float pen = 0;
    for (unsigned char c : text) {
        const TGlyph &g = font->glyphs[c];
        if (g.w > 0) {
            // whole-pixel glyph placement keeps the nearest-sampled atlas crisp
            float gx = std::floor(pen + 0.5f) + g.left, gy = float(font->ascender - g.top);
            v.resize(v.size() + 6);
            // The string's position goes in as x, y, so rotation and scale turn the whole string
            // about its start.
            QuadVertices(&v[v.size() - 6], gx, gy, gx + g.w, gy + g.h, x, y, g.u0, g.v0, g.u1, g.v1);
        }
        pen += g.advance;
    }
    // The whole string is submitted as one batch on the atlas texture.
    SubmitTriangles(font->texture, v.data(), v.size());
}

// The files the generator writes and the game embeds: every catalogue entry
// present or absent as listed, in its format, size and frame grid; strips
// that fade out, a seamless mine loop, clean sounds, and byte-identical
// output on a second run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "assets/catalogue.h"
#include "platform/decode.h"
#include "platform/embedded.h"

namespace {

// format stays FMT_NONE when no known magic matches. It becomes -1 for a recognised container
// whose contents are unsupported.
struct Header {
    int format = FMT_NONE;
    int width = 0, height = 0;
};

// BMP and WAV fields are little-endian, while PNG and TrueType fields are big-endian, hence the
// two 32-bit readers.
int U16(const uint8_t *p) { return p[0] | p[1] << 8; }
uint32_t U32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint32_t B32(const uint8_t *p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Reads only the magic bytes and header fields, independent of the loaders.
Header Sniff(const EmbeddedFile &f)
{
    Header h;
    const uint8_t *d = f.data;
    // BMP: width at offset 18, height at 22 and bit count at 28 of the 54-byte headers. Only 8 and
    // 24 bits map to a format.
    if (f.size >= 54 && d[0] == 'B' && d[1] == 'M') {
        int bits = U16(d + 28);
        h.format = bits == 8 ? FMT_BMP8 : bits == 24 ? FMT_BMP24 : -1;
        h.width = (int)U32(d + 18);
        h.height = (int)U32(d + 22);
    } else if (f.size >= 33 && memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(d + 12, "IHDR", 4) == 0) {
        h.format = d[25] == 3 ? FMT_PNGPAL : d[25] == 2 ? FMT_PNGRGB : -1;
        h.width = (int)B32(d + 16);
        h.height = (int)B32(d + 20);
        if (d[24] != 8)
            h.format = -1;
    } else if (f.size >= 44 && memcmp(d, "RIFF", 4) == 0 && memcmp(d + 8, "WAVEfmt ", 8) == 0) {
        // Only mono 16-bit PCM at 44100 Hz counts as FMT_WAV.
        bool pcm = U16(d + 20) == 1 && U16(d + 22) == 1 && U32(d + 24) == 44100 && U16(d + 34) == 16;
        h.format = pcm ? FMT_WAV : -1;
    } else if (f.size >= 12 && B32(d) == 0x00010000) {
        h.format = FMT_TTF;
    }
    return h;
}

class AssetFiles : public ::testing::Test {
protected:
    // Re-registering before each test and clearing after it keeps every test on the same embedded
    // file set.
    void SetUp() override
    {
        ClearFiles();
        registerembeddedfiles();
    }
    void TearDown() override { ClearFiles(); }
};

// Failures are reported without aborting, and an empty image is returned, so callers check its
// height.
RawImage Decode(const char *name)
{
    RawImage img;
    EmbeddedFile f = FindFile(name);
    EXPECT_TRUE(f.data) << name;
    if (f.data) {
        EXPECT_TRUE(DecodeImage(f.data, f.size, img)) << name;
    }
    return img;
}

// Brightest channel value and mean brightness of one cell of a strip.
void CellLight(const RawImage &img, int cell, int k, int &peak, double &mean)
{
    // Cell k spans rows k*cell to (k+1)*cell-1 across the whole width, and alpha is skipped. A
    // 100x100 cell averages 30000 values.
    peak = 0;
    double sum = 0;
    for (int y = k * cell; y < (k + 1) * cell; y++)
        for (int x = 0; x < img.width; x++)
            for (int c = 0; c < 3; c++) {
                int v = img.rgba[((size_t)y * img.width + x) * 4 + c];
                peak = std::max(peak, v);
                sum += v;
            }
    mean = sum / (cell * img.width * 3.0);
}

std::vector<int16_t> Samples(const char *name)
{
    // Skips the fixed 44-byte header and reads little-endian 16-bit pairs. A trailing odd byte is
    // dropped, and a missing or short file gives an empty vector.
    EmbeddedFile f = FindFile(name);
    std::vector<int16_t> s;
    if (!f.data || f.size < 44)
        return s;
    for (size_t i = 44; i + 1 < f.size; i += 2)
        s.push_back((int16_t)U16(f.data + i));
    return s;
}

} // namespace

TEST_F(AssetFiles, EveryEntryIsPresentOrAbsentInItsFormatAndSize)
{
    std::set<std::string> distinct;
    // The catalogue counts from 1 to NOASSETS, and each entry's order must equal its index.
    // Entries not embedded must not be findable.
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.order, i);
        EmbeddedFile f = FindFile(a.name);
        if (!AssetEmbedded(a)) {
            EXPECT_FALSE(f.data);
            continue;
        }
        ASSERT_TRUE(f.data);
        distinct.insert(a.name);
        Header h = Sniff(f);
        EXPECT_EQ(h.format, a.format);
        if (a.kind == ASSET_IMAGE || a.kind == ASSET_STRIP) {
            EXPECT_EQ(h.width, a.width);
            EXPECT_EQ(h.height, a.height);
        }
        if (a.kind == ASSET_STRIP) {
            EXPECT_EQ(a.width, a.cellw);
            // Strips are one cell wide, in whole cells, with room for at least frames+1 cells. For
            // example, texp.bmp has 30 frames of 100, so 3100 rows.
            EXPECT_GE(a.height, (a.frames + 1) * a.cellh); // one spare cell at least
            EXPECT_EQ(a.height % a.cellh, 0);
        }
    }
    // Counts names, so an entry listed twice counts once.
    EXPECT_EQ(distinct.size(), 158u);
}

TEST_F(AssetFiles, CatalogueFactsTheDrawingCodeRelyOn)
{
    struct Case {
        const char *name;
        int cell, frames, sheeth, hx, hy;
    } cases[] = {
        {"minei.bmp", 100, 625, 62600, -1, -1},
        {"buyetxp1.bmp", 200, 420, 84200, -1, -1},
        {"buyetxp2.bmp", 200, 420, 84200, -1, -1},
        {"texp.bmp", 100, 30, 3100, 50, 65},
        {"lexp.bmp", 100, 60, 12100, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TAsset *a = FindAsset(c.name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->kind, ASSET_STRIP);
        EXPECT_EQ(a->cellh, c.cell);
        EXPECT_EQ(a->frames, c.frames);
        EXPECT_EQ(a->height, c.sheeth);
        EXPECT_EQ(a->handlex, c.hx);
        EXPECT_EQ(a->handley, c.hy);
    }
    // Sounds with any nonzero flags form the loop set.
    std::set<std::string> loops;
    for (int i = 1; i <= NOASSETS; i++)
        if (catalogue[i].kind == ASSET_SOUND && catalogue[i].flags)
            loops.insert(catalogue[i].name);
    EXPECT_EQ(loops, (std::set<std::string>{"mittr.wav", "lastexp.wav"}));
    EXPECT_EQ(FindAsset("bkg2.png")->flags, 3);
    // FindAsset returns null for an unknown name and for a null name.
    EXPECT_FALSE(FindAsset("nosuch.bmp"));
    EXPECT_FALSE(FindAsset(nullptr));
}

TEST_F(AssetFiles, EffectStripsFadeToBlackByTheirLastFrame)
{
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.kind != ASSET_STRIP || !AssetEmbedded(a) || strcmp(a.name, "minei.bmp") == 0)
            continue;
        SCOPED_TRACE(a.name);
        RawImage img = Decode(a.name);
        ASSERT_EQ(img.height, a.height);
        int peak, lastpeak;
        double mean, lastmean, maxmean = 0;
        // Samples about ten frames evenly, with a step of at least 1. For 30 frames that is 0, 3,
        // ..., 27.
        for (int k = 0; k < a.frames; k += std::max(1, a.frames / 10)) {
            CellLight(img, a.cellh, k, peak, mean);
            maxmean = std::max(maxmean, mean);
        }
        CellLight(img, a.cellh, a.frames - 1, lastpeak, lastmean);
        EXPECT_GT(maxmean, 0.5); // something is shown along the way
        EXPECT_LE(lastpeak, 24); // and it is dark at the end
    }
}

TEST_F(AssetFiles, MineLoopIsSeamless)
{
    RawImage img = Decode("minei.bmp");
    // 625 frames plus a spare cell: 626 cells of 100 rows.
    ASSERT_EQ(img.height, 62600);
    // Mean absolute RGB difference per channel between two 100x100 RGBA cells of 40000 bytes each.
    auto diff = [&](int a, int b) {
        double sum = 0;
        size_t cell = (size_t)100 * 100 * 4;
        for (size_t i = 0; i < cell; i++)
            if (i % 4 != 3)
                sum += std::abs(img.rgba[a * cell + i] - img.rgba[b * cell + i]);
        return sum / (100 * 100 * 3);
    };
    // Frame 624 is the last, so it wraps to 0. Frame 312 is about half way through the loop.
    double seam = diff(624, 0), step = diff(0, 1), apart = diff(0, 312);
    EXPECT_LE(seam, step * 1.5 + 0.5); // the wrap is no bigger a jump than any other frame
    EXPECT_GT(apart, seam);            // and the strip does move
}

TEST_F(AssetFiles, SoundsAreCleanAndTheLaserHumLoops)
{
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.kind != ASSET_SOUND)
            continue;
        SCOPED_TRACE(a.name);
        std::vector<int16_t> s = Samples(a.name);
        // A sound missing from the embedded files gives no samples and fails here.
        ASSERT_GT(s.size(), 1000u);
        double sum = 0;
        int peak = 0;
        for (int16_t v : s) {
            sum += v;
            peak = std::max(peak, std::abs((int)v));
        }
        EXPECT_LT(peak, 32767);                     // no clipping
        // Peak above a third of full scale, about 10922.
        EXPECT_GT(peak, 32767 / 3);                 // normalised, audible
        EXPECT_LT(std::fabs(sum / s.size()), 80.0); // no DC offset
    }
    for (const char *loop : {"lastexp.wav", "mittr.wav"}) {
        SCOPED_TRACE(loop);
        std::vector<int16_t> s = Samples(loop);
        ASSERT_GT(s.size(), 2u);
        int maxstep = 0;
        for (size_t i = 1; i < s.size(); i++)
            maxstep = std::max(maxstep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), maxstep); // the seam is like any other step
    }
}

// A second run of the generator writes the same bytes.
TEST_F(AssetFiles, GenerationIsDeterministic)
{
    // A relative path, so the test skips unless it is run from the directory that holds the
    // generator.
    const char *gen = "tools/assetgen/vexidor-assetgen";
    if (!std::filesystem::exists(gen))
        GTEST_SKIP() << "generator not found from " << std::filesystem::current_path();
    // The process id keeps concurrent runs from writing into the same directory.
    std::filesystem::path out = std::filesystem::temp_directory_path() / ("vexidor-assetgen-" + std::to_string(getpid()));
    const char *names[] = {"minei.bmp", "bexp.png", "baracks.bmp", "bkg2.png", "title.bmp", "block7.bmp", "deny.wav", "lastexp.wav"};
    std::string cmd = std::string(gen) + " --only " + out.string();
    for (const char *n : names)
        cmd += std::string(" ") + n;
    ASSERT_EQ(system(cmd.c_str()), 0);
    for (const char *n : names) {
        SCOPED_TRACE(n);
        EmbeddedFile f = FindFile(n);
        ASSERT_TRUE(f.data);
        FILE *file = fopen((out / n).c_str(), "rb");
        ASSERT_TRUE(file);
        // Reading one byte past the expected size makes a longer file show up as got != f.size.
        std::vector<uint8_t> bytes(f.size + 1);
        size_t got = fread(bytes.data(), 1, bytes.size(), file);
        fclose(file);
        EXPECT_EQ(got, f.size);
        EXPECT_EQ(memcmp(bytes.data(), f.data, std::min(got, f.size)), 0);
    }
    std::filesystem::remove_all(out);
}

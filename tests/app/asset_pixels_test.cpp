// Every picture the game carries decodes to the pixels it always had: a
// checksum of each asset's RGBA, recorded from the decoder the game started
// with, against today's decoder; and every frame as the loader stores it in
// its atlas pages (trimmed to what is lit) against the decoded cell. A
// faster decoder or a new loading path must keep the pictures as they are;
// a redrawn asset must update its line here.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstring>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "assets/catalogue.h"
#include "platform/decode.h"
#include "platform/embedded.h"
#include "platform/image.h"

namespace {

struct Recorded {
    const char *name;
    int width, height;
    uint64_t sum;
};

// Recorded with the libpng/BMP decoder as it loaded the game's pictures.
const Recorded recorded[] = {
#include "asset_pixels_table.h"
};

// FNV-1a over the size and every byte of the RGBA rows.
uint64_t pixelsum(const RawImage &img)
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto eat = [&](uint8_t b) { h = (h ^ b) * 0x100000001b3ull; };
    for (int v : {img.width, img.height})
        for (int k = 0; k < 4; k++)
            eat(uint8_t(v >> (8 * k)));
    for (uint8_t b : img.rgba)
        eat(b);
    return h;
}

const Recorded *findrecorded(const char *name)
{
    for (const Recorded &r : recorded)
        if (std::string(r.name) == name)
            return &r;
    return nullptr;
}

} // namespace

TEST(AssetPixels, EveryPictureDecodesAsRecorded)
{
    ClearFiles();
    registerembeddedfiles();
    int seen = 0;
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if ((a.kind != ASSET_IMAGE && a.kind != ASSET_STRIP) || !AssetEmbedded(a) || FindAsset(a.name) != &a)
            continue;
        SCOPED_TRACE(a.name);
        EmbeddedFile f = FindFile(a.name);
        ASSERT_NE(f.data, nullptr);
        RawImage img;
        ASSERT_TRUE(DecodeImage(f.data, f.size, img));
        uint64_t sum = pixelsum(img);
        const Recorded *r = findrecorded(a.name);
        char line[160];
        std::snprintf(line, sizeof line, "{\"%s\", %d, %d, 0x%016" PRIx64 "ull},", a.name, img.width, img.height, sum);
        if (!r) {
            ADD_FAILURE() << "not recorded; its line would be:\n" << line;
            continue;
        }
        EXPECT_EQ(img.width, r->width);
        EXPECT_EQ(img.height, r->height);
        EXPECT_EQ(sum, r->sum) << "now:\n" << line;
        seen++;
    }
    EXPECT_EQ(seen, int(sizeof recorded / sizeof recorded[0])); // no recorded picture went missing
    ClearFiles();
}

// Frame k of a trimmed strip put back together from its page: the stored
// part where the page holds it, the background alpha round it.
static std::vector<uint8_t> rebuiltcell(const TPageLayout &l, const std::vector<TPage> &pages, int k)
{
    for (const TPage &p : pages)
        for (const TPlacedFrame &f : p.placed) {
            if (f.frame != k)
                continue;
            std::vector<uint8_t> cell(size_t(l.cellw) * l.cellh * 4, 0);
            for (size_t i = 3; i < cell.size(); i += 4)
                cell[i] = f.rest;
            for (int y = 0; y < f.h; y++)
                std::memcpy(&cell[(size_t(f.oy + y) * l.cellw + f.ox) * 4], &p.rgba[(size_t(f.y + y) * p.w + f.x) * 4],
                            size_t(f.w) * 4);
            return cell;
        }
    return {};
}

TEST(AssetPixels, TrimmedFramesHoldEveryPixelOfTheirCells)
{
    ClearFiles();
    registerembeddedfiles();
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.kind != ASSET_STRIP || !AssetEmbedded(a))
            continue;
        SCOPED_TRACE(a.name);
        EmbeddedFile f = FindFile(a.name);
        RawImage sheet;
        ASSERT_TRUE(DecodeImage(f.data, f.size, sheet));
        TPageLayout l;
        std::vector<TPage> pages;
        size_t texels = 0;
        ASSERT_TRUE(CutPicture(f.data, f.size, a.cellw, a.cellh, 0, a.frames, a.flags, IMAGE_PAGE_SIDE, l,
                               [&](TPage &p) {
                                   texels += size_t(p.w) * p.h;
                                   pages.push_back(std::move(p));
                                   return true;
                               }));
        ASSERT_TRUE(l.trim);
        EXPECT_LT(texels, size_t(a.cellw) * a.cellh * a.frames); // the black is not stored
        for (int k = 0; k < a.frames; k++) {
            std::vector<uint8_t> cell = rebuiltcell(l, pages, k);
            ASSERT_EQ(cell.size(), size_t(a.cellw) * a.cellh * 4) << "frame " << k << " placed nowhere";
            const uint8_t *want = &sheet.rgba[size_t(k) * a.cellh * sheet.width * 4];
            ASSERT_EQ(std::memcmp(cell.data(), want, cell.size()), 0) << "frame " << k;
        }
    }
    ClearFiles();
}

// Image loading: formats by content, flags, strips, atlas pages and handles.
#include "image_fixture.h"
#include "platform/decode.h"
#include "platform/image.h"

#include <gtest/gtest.h>

// RED, BLACK and GREEN are fully opaque, so only the one half-transparent pixel in testpicture
// tests alpha handling.
static const Rgba RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255}, GREEN{0, 255, 0, 255};

// 4 x 2: red, black, green, half-transparent blue / a row of grey levels
static Picture testpicture()
{
    // Every pixel is overwritten below, so the fill colour passed here never shows.
    Picture p = SolidPicture(4, 2, RED);
    // The blue pixel at (3, 0) has alpha 128. Only formats with alpha may keep it; the others are
    // expected to read it as 255.
    p[0] = {RED, BLACK, GREEN, {0, 0, 255, 128}};
    // The four grey levels have r == g == b, so grey encodings should reproduce this row exactly.
    p[1] = {{10, 10, 10, 255}, {90, 90, 90, 255}, {170, 170, 170, 255}, {250, 250, 250, 255}};
    return p;
}

// Every encoding must decode to 4 x 2 RGBA, 4 bytes a pixel, row after row with no padding. The
// expected pixel is adjusted only for what the format cannot hold.
TEST(ImageDecode, EveryFormatDecodesToTheSamePixels)
{
    Picture pic = testpicture();
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        // alpha: the format keeps transparency, so the 128 must survive. grey: only one channel is
        // stored, so the red channel is expected in all three.
        bool alpha, grey;
    } cases[] = {
        {"bmp 8-bit", MakeBMP(pic, 8), false, false},   {"bmp 24-bit", MakeBMP(pic, 24), false, false},
        {"bmp 32-bit", MakeBMP(pic, 32), false, false}, {"png rgb", MakePNG(pic, PNG_RGB), false, false},
        {"png rgba", MakePNG(pic, PNG_RGBA), true, false}, {"png palette", MakePNG(pic, PNG_PALETTE), true, false},
        {"png grey", MakePNG(pic, PNG_GREY), false, true},
        {"png grey with alpha", MakePNG(pic, PNG_GREY_ALPHA), true, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RawImage raw;
        // ASSERT rather than EXPECT, because the size checks and the pixel reads below index into
        // raw.rgba.
        ASSERT_TRUE(DecodeImage(c.bytes.data(), c.bytes.size(), raw));
        ASSERT_EQ(raw.width, 4);
        ASSERT_EQ(raw.height, 2);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 4; x++) {
                // Row-major offset with 4 bytes per pixel. For example, pixel (3, 1) starts at (1
                // * 4 + 3) * 4 = 28.
                const uint8_t *px = &raw.rgba[(y * 4 + x) * 4];
                Rgba want = pic[y][x];
                // In grey formats red (255, 0, 0) is therefore expected as (255, 255, 255), and
                // green (0, 255, 0) as black.
                if (c.grey)
                    want.g = want.b = want.r;
                EXPECT_EQ(px[0], want.r) << x << "," << y;
                EXPECT_EQ(px[1], want.g) << x << "," << y;
                EXPECT_EQ(px[2], want.b) << x << "," << y;
                // The palette PNG counts as an alpha format in the table, so its blue pixel must
                // keep alpha 128.
                EXPECT_EQ(px[3], c.alpha ? want.a : 255) << x << "," << y;
            }
    }
}

// Each case either cuts a valid file short or changes one header byte; the case name says which
// field is affected. Both decoders must fail on every case.
TEST(ImageDecode, BrokenFilesGiveNothing)
{
    Picture pic = testpicture();
    // One valid file of each kind, so each broken case differs from a file known to decode.
    std::vector<uint8_t> bmp = MakeBMP(pic, 24), png = MakePNG(pic, PNG_RGB);
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"bmp header only", CutBytes(bmp, 54)},
        {"bmp rows cut short", CutBytes(bmp, bmp.size() - 3)},
        {"bmp 4-bit", WithByte(bmp, 28, 4)},
        {"bmp compressed", WithByte(bmp, 30, 1)},
        {"bmp huge width", WithByte(bmp, 21, 0x7f)},
        {"bmp pixels past the end", WithByte(bmp, 13, 0x40)},
        {"png cut in the header", CutBytes(png, 20)},
        {"png cut in the data", CutBytes(png, png.size() - 20)},
        {"png bad header crc", WithByte(png, 29, png[29] ^ 0xff)},
        {"png huge", WithByte(png, 17, 0x7f)},
    };
    RowSink sink;
    // This sink accepts any size and ignores the rows, so a failure of the row decoder can only
    // come from the bytes themselves.
    sink.begin = [](int, int) { return true; };
    sink.row = [](int, const uint8_t *) {};
    for (auto &c : cases) {
        RawImage raw;
        EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), raw)) << c.what;
        // A failed whole decode must leave no partial pixel buffer behind in raw.
        EXPECT_TRUE(raw.rgba.empty()) << c.what;
        EXPECT_FALSE(DecodeImageRows(c.bytes.data(), c.bytes.size(), sink)) << c.what;
    }
    RawImage raw;
    // A null buffer with a non-zero size must be refused rather than read.
    EXPECT_FALSE(DecodeImage(nullptr, 100, raw));
}

// Row by row gives the same pixels as the whole decode, once each, in order.
TEST(ImageDecode, RowsMatchTheWholeDecode)
{
    Picture pic = SolidPicture(5, 7, GREEN);
    // The channels vary with x and y, so a row delivered twice, swapped or shifted would show. The
    // largest values stay within a byte: r is 30 * 6 = 180, g is 50 * 4 = 200, and a is at least
    // 255 - 9 * 10 = 165.
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 5; x++)
            pic[y][x] = {uint8_t(30 * y), uint8_t(50 * x), uint8_t(x * y), uint8_t(255 - 9 * (x + y))};
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"bmp 8-bit", MakeBMP(pic, 8)},           {"bmp 24-bit", MakeBMP(pic, 24)},
        {"png rgb", MakePNG(pic, PNG_RGB)},       {"png rgba", MakePNG(pic, PNG_RGBA)},
        {"png palette", MakePNG(pic, PNG_PALETTE)}, {"png grey", MakePNG(pic, PNG_GREY)},
        {"png interlaced", MakePNG(pic, PNG_RGBA, true)},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RawImage whole;
        ASSERT_TRUE(DecodeImage(c.bytes.data(), c.bytes.size(), whole));
        std::vector<uint8_t> rows;
        // begun counts calls to begin, nexty is the row expected next, and w is the width reported
        // by begin, used to size each row copy.
        int begun = 0, nexty = 0, w = 0;
        RowSink sink;
        // begin must be called exactly once, before any row, with the full 5 x 7 size.
        sink.begin = [&](int bw, int bh) {
            begun++;
            w = bw;
            EXPECT_EQ(bw, 5);
            EXPECT_EQ(bh, 7);
            return true;
        };
        // Each row arrives as w RGBA pixels, which is 20 bytes here. The rows are appended so the
        // result can be compared byte for byte with the whole decode.
        sink.row = [&](int y, const uint8_t *rgba) {
            EXPECT_EQ(y, nexty++);
            rows.insert(rows.end(), rgba, rgba + w * 4);
        };
        ASSERT_TRUE(DecodeImageRows(c.bytes.data(), c.bytes.size(), sink));
        EXPECT_EQ(begun, 1);
        // Checks that rows 0 to 6 were all delivered, the interlaced PNG included.
        EXPECT_EQ(nexty, 7);
        EXPECT_EQ(rows, whole.rgba);
    }
    // A begin that returns false must make the row decode fail before any row is handed over.
    RowSink refuse;
    int got = 0;
    refuse.begin = [](int, int) { return false; };
    refuse.row = [&](int, const uint8_t *) { got++; };
    auto png = MakePNG(pic, PNG_RGB);
    EXPECT_FALSE(DecodeImageRows(png.data(), png.size(), refuse));
    EXPECT_EQ(got, 0);
}

// A page leaves as soon as its last cell is complete, so a tall strip never
// holds more than the pages of one row of cells.
TEST(ImagePages, PagesLeaveAsSoonAsTheirCellsAreComplete)
{
    struct Case {
        const char *what;
        int sheetcols, sheetrows, first, count, maxside;
        // A value of -1 means the page is only sent by FinishPages, because some of its cells lie
        // below the sheet and never get a row.
        std::vector<int> sentafter; // sheet row (y) after which each page arrives; -1: at the end
    } cases[] = {
        {"strip, two cells a page", 1, 6, 0, 6, 9, {3, 7, 11}},
        {"strip from a later cell", 1, 6, 1, 4, 9, {5, 9}},
        {"grid, a cell a page", 3, 2, 0, 6, 5, {1, 1, 1, 3, 3, 3}},
        {"cells past the sheet", 1, 3, 0, 5, 9, {3, -1, -1}},
        {"one page", 2, 2, 0, 4, 4096, {3}},
    };
    // For the 3 x 2 grid with maxside 5, each page holds one cell: the three pages of the top row
    // of cells leave after row 1, and the other three after row 3.
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        TPageLayout l;
        // The sheet is sized in whole cells, so cell row r covers sheet rows 2r and 2r + 1.
        ASSERT_TRUE(LayoutPages(l, 3 * c.sheetcols, 2 * c.sheetrows, 3, 2, c.first, c.count, 0, c.maxside));
        ASSERT_EQ(PageCount(l), int(c.sentafter.size()));
        // The pixel values do not matter here; only when each page becomes complete is measured.
        std::vector<uint8_t> row(size_t(l.sheetw) * 4, 200);
        std::vector<int> sentafter;
        int y = -1, index = 0;
        size_t openmax = 0;
        TPageCutter cut;
        // The callback checks that pages arrive with consecutive indices and a full w * h * 4
        // buffer. It records the current sheet row as the moment each page was sent.
        StartPages(cut, l, [&](TPage &p) {
            EXPECT_EQ(p.index, index++);
            EXPECT_EQ(p.rgba.size(), size_t(p.w) * p.h * 4);
            sentafter.push_back(y);
            return true;
        });
        for (y = 0; y < l.sheeth; y++) {
            CutRow(cut, y, row.data());
            // The largest number of pages open at once; it must never exceed one row of cells.
            openmax = std::max(openmax, cut.open.size());
        }
        // From here on, any page delivered is recorded as sent at the end, which is why y is reset
        // to -1.
        y = -1;
        EXPECT_TRUE(FinishPages(cut));
        EXPECT_EQ(sentafter, c.sentafter);
        EXPECT_LE(openmax, size_t(c.sheetcols));
    }
}

// The twelve-row sheet lays out as three pages of two cells, as in the strip case above. Refusing
// the second page must stop the cut and fail it.
TEST(ImagePages, ARefusedPageGivesNoImage)
{
    Picture pic = SolidPicture(3, 12, RED);
    auto png = MakePNG(pic, PNG_RGB);
    TPageLayout l;
    int calls = 0;
    // The callback returns true on the first call and false on the second.
    auto refusesecond = [&](TPage &) { return ++calls < 2; };
    EXPECT_FALSE(CutPicture(png.data(), png.size(), 3, 2, 0, 6, 0, 9, l, refusesecond));
    EXPECT_EQ(calls, 2); // nothing more is offered after a refusal
    FreshDisplay(8, 8);
    HeadlessSetMaxTextureSize(9);
    std::vector<uint8_t> rgba(3 * 12 * 4, 255);
    // With maxside 9 the pages fit the maximum texture size of 9 that the backend allows, so the
    // image builds.
    EXPECT_NE(BuildImage("ok", rgba.data(), 3, 12, 3, 2, 0, 6, 0, 9), nullptr);
    // With maxside 64 the pages are laid out larger than the backend's maximum texture size of 9,
    // so creating the texture fails and no image is returned.
    EXPECT_EQ(BuildImage("too big", rgba.data(), 3, 12, 3, 2, 0, 6, 0, 64), nullptr); // texture refused
}

TEST(ImageLoad, NameIsIgnoredAndUnknownNamesGiveNull)
{
    FreshDisplay();
    // The format is chosen from the bytes: a BMP registered under a .png name still loads.
    RegisterBytes("looks_like.png", MakeBMP(testpicture(), 24));
    // A BMP signature followed by too few bytes must fail to load rather than produce an image.
    RegisterBytes("garbage.bmp", {'B', 'M', 1, 2, 3});
    EXPECT_NE(LoadSprite("looks_like.png"), nullptr);
    EXPECT_EQ(LoadSprite("garbage.bmp"), nullptr);
    EXPECT_EQ(LoadSprite("never_registered.bmp"), nullptr);
    // A null sprite reports width 0.
    EXPECT_EQ(SpriteWidth(nullptr), 0);
    DrawSprite(nullptr, 1, 1); // harmless
}

TEST(ImageLoad, MaskedFlagMakesBlackTransparent)
{
    // drawn SOLID over grey: a transparent texel is still copied, so use MASK
    struct Case {
        // flags is passed to LoadSprite; blackshows tells whether the black texel at (1, 0) should
        // still cover the grey clear colour. The cases show that SPRITE_DEFAULT hides black, while
        // SPRITE_FILTERED on its own does not.
        int flags;
        bool blackshows;
    } cases[] = {{0, true}, {SPRITE_MASKED, false}, {SPRITE_FILTERED, true}, {SPRITE_DEFAULT, false}};
    RegisterBytes("mask.bmp", MakeBMP(testpicture(), 24));
    for (auto &c : cases) {
        FreshDisplay(8, 8);
        // The clear colour's red channel, 50, is what shows through wherever a texel is
        // transparent.
        SetClsColor(50, 50, 50);
        Cls();
        SetBlend(BLEND_MASK);
        auto img = LoadSprite("mask.bmp", c.flags);
        ASSERT_NE(img, nullptr);
        DrawSprite(img, 0, 0);
        Pixel black = ScreenPixel(1, 0), red = ScreenPixel(0, 0);
        EXPECT_EQ(black.r, c.blackshows ? 0 : 50) << "flags " << c.flags;
        // Red must be drawn in every case, so masking removes black only.
        EXPECT_EQ(red.r, 255) << "flags " << c.flags;
    }
}

TEST(ImageLoad, FilteredFlagSmoothsWhenScaled)
{
    // A 2 x 1 sprite, black then white. Scaled 8 times it covers x 0-15, and its edge lies between
    // x 7 and x 8.
    Picture pic = SolidPicture(2, 1, BLACK);
    pic[0][1] = {255, 255, 255, 255};
    RegisterBytes("edge.png", MakePNG(pic, PNG_RGB));
    int middle[2];
    for (int filtered = 0; filtered < 2; filtered++) {
        FreshDisplay(16, 4);
        SetBlend(BLEND_SOLID);
        SetDrawScale(8, 1);
        DrawSprite(LoadSprite("edge.png", filtered ? SPRITE_FILTERED : 0), 0, 0);
        // Pixel 7 is the last one of the black texel, so only filtering can lift it above 0.
        middle[filtered] = ScreenPixel(7, 0).r;
    }
    EXPECT_EQ(middle[0], 0);  // nearest: a hard edge at x = 8
    EXPECT_GT(middle[1], 60); // linear: already part way to white
    EXPECT_LT(middle[1], 200);
}

// A vertical strip of `n` cells of 3 x 2, cell k filled with grey level 10 * (k + 1).
static void registerstrip(const std::string &name, int n, int cols = 1)
{
    // Rows are rounded up. For example, 10 cells in 4 columns give 3 rows and a 12 x 6 sheet, with
    // cells 10 and 11 left black.
    int rows = (n + cols - 1) / cols;
    Picture pic = SolidPicture(3 * cols, 2 * rows, BLACK);
    for (int k = 0; k < n; k++)
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++) {
                uint8_t v = uint8_t(10 * (k + 1));
                // Cell k sits at column k % cols and row k / cols. For example, cell 9 of a
                // 4-column grid fills x 3-5, y 4-5 with level 100.
                pic[(k / cols) * 2 + y][(k % cols) * 3 + x] = {v, v, v, 255};
            }
    RegisterBytes(name, MakePNG(pic, PNG_RGB));
}

static int drawnlevel(const std::shared_ptr<TImage> &img, int frame)
{
    // The screen is cleared first, so a frame that draws nothing reads back as the clear colour,
    // which the tests expect to be 0.
    Cls();
    SetBlend(BLEND_SOLID);
    DrawSprite(img, 2, 2, frame);
    // With the default top-left handle, the 3 x 2 cell drawn at (2, 2) covers x 2-4 and y 2-3.
    // Both sampled pixels lie in it and must agree, so part of a neighbouring cell cannot pass.
    Pixel p = ScreenPixel(3, 3);
    Pixel corner = ScreenPixel(4, 3); // the cell is 3 wide: both inside
    EXPECT_EQ(p.r, corner.r);
    return p.r;
}

// Frame k of a strip must show cell first + k, whether the cells lie in one column or in a grid,
// and whether they share one texture or are split into pages.
TEST(ImageLoad, StripFrameKIsCellK)
{
    struct Case {
        const char *what;
        int cols, n, first, count, maxtexture;
    } cases[] = {
        {"vertical strip", 1, 6, 0, 6, 4096},
        {"from a later cell", 1, 6, 2, 3, 4096},
        {"grid of cells", 4, 10, 0, 10, 4096},
        {"split into pages", 1, 6, 0, 6, 9}, // two cells (with their borders) per page
        {"grid split into pages", 4, 10, 1, 9, 7},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        FreshDisplay(8, 8);
        // A small maximum texture size forces the cells onto several pages.
        HeadlessSetMaxTextureSize(c.maxtexture);
        registerstrip("strip.png", c.n, c.cols);
        auto img = LoadSpriteStrip("strip.png", 3, 2, c.first, c.count, 0);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(SpriteWidth(img), 3);
        EXPECT_EQ(SpriteHeight(img), 2);
        ASSERT_EQ(SpriteFrames(img), c.count);
        // For example, "from a later cell" starts at cell 2, so its frame 0 must show level 30.
        for (int k = 0; k < c.count; k++)
            EXPECT_EQ(drawnlevel(img, k), 10 * (c.first + k + 1)) << "frame " << k;
    }
}

TEST(ImageLoad, StripEdgeCases)
{
    FreshDisplay(8, 8);
    registerstrip("strip4.png", 4);
    // Cells 2 and 3 exist (levels 30 and 40). Cells 4 and 5 lie past the four-cell sheet, but the
    // frame count still follows the request.
    auto img = LoadSpriteStrip("strip4.png", 3, 2, 2, 4, 0); // asks for two cells too many
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(SpriteFrames(img), 4);
    EXPECT_EQ(drawnlevel(img, 1), 40);
    // Frame 2 maps to cell 4, which does not exist, so it draws as an empty frame.
    EXPECT_EQ(drawnlevel(img, 2), 0); // missing cells are empty, not garbage
    EXPECT_EQ(drawnlevel(img, 9), 0); // a frame past the end draws nothing
    // Negative frame numbers are handled like frames past the end.
    EXPECT_EQ(drawnlevel(img, -1), 0);
    // A zero cell width, a zero count, and a cell wider than the 3-pixel sheet each give null.
    EXPECT_EQ(LoadSpriteStrip("strip4.png", 0, 2, 0, 1, 0), nullptr);
    EXPECT_EQ(LoadSpriteStrip("strip4.png", 3, 2, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadSpriteStrip("strip4.png", 4, 2, 0, 1, 0), nullptr); // wider than the sheet
}

TEST(ImageLoad, HandlesPlaceTheSprite)
{
    RegisterBytes("box.png", MakePNG(SolidPicture(4, 6, RED), PNG_RGB));
    struct Case {
        const char *what;
        // autocentre is set only while loading, and is switched off again straight after, so it
        // cannot leak into the next case.
        bool autocentre;
        float hx, hy; // -1: leave the loaded handle
        float scale;
        // The expected top-left screen pixel equals the draw position minus the handle times the
        // scale. For example, auto-centred at scale 2 gives handle (2, 3) and 10 - 4 = 6, 10 - 6 =
        // 4.
        int left, top;
    } cases[] = {
        {"top-left by default", false, -1, -1, 1, 10, 10},
        {"auto-centred", true, -1, -1, 1, 8, 7},
        {"explicit handle", false, 1, 5, 1, 9, 5},
        {"scaled about the centre", true, -1, -1, 2, 6, 4},
        {"scaled about a handle", false, 1, 2, 3, 7, 4},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        FreshDisplay(32, 32);
        AutoCentreSprites(c.autocentre);
        auto img = LoadSprite("box.png", 0);
        AutoCentreSprites(false);
        // An explicit handle replaces whatever LoadSprite chose.
        if (c.hx >= 0)
            SetSpriteHandle(img, c.hx, c.hy);
        SetDrawScale(c.scale, c.scale);
        DrawSprite(img, 10, 10);
        // The last covered pixel is left + width * scale - 1. For example, at scale 3 with left 7:
        // 7 + 12 - 1 = 18.
        int right = c.left + int(4 * c.scale) - 1, bottom = c.top + int(6 * c.scale) - 1;
        // Each corner is checked from inside and one pixel outside, so the size and the offset are
        // both exact.
        EXPECT_EQ(ScreenPixel(c.left, c.top).r, 255);
        EXPECT_EQ(ScreenPixel(c.left - 1, c.top).r, 0);
        EXPECT_EQ(ScreenPixel(c.left, c.top - 1).r, 0);
        EXPECT_EQ(ScreenPixel(right, bottom).r, 255);
        EXPECT_EQ(ScreenPixel(right + 1, bottom).r, 0);
        EXPECT_EQ(ScreenPixel(right, bottom + 1).r, 0);
    }
}

TEST(ImageLoad, RotationTurnsAboutTheHandle)
{
    RegisterBytes("bar.png", MakePNG(SolidPicture(6, 2, RED), PNG_RGB));
    FreshDisplay(32, 32);
    auto img = LoadSprite("bar.png", 0);
    // The handle sits at the left end, at mid-height of the 2-pixel bar.
    SetSpriteHandle(img, 0, 1);
    SetDrawOrigin(4, 4);
    SetDrawRotation(90); // clockwise: the bar now hangs down from (16, 16)
    // The draw origin is added to the position, so the handle lands at (16, 16). Turned clockwise,
    // the bar covers columns 15-16 and rows 16-21.
    DrawSprite(img, 12, 12);
    EXPECT_EQ(ScreenPixel(15, 16).r, 255);
    EXPECT_EQ(ScreenPixel(16, 21).r, 255);
    EXPECT_EQ(ScreenPixel(16, 22).r, 0);
    EXPECT_EQ(ScreenPixel(17, 16).r, 0);
    EXPECT_EQ(ScreenPixel(16, 15).r, 0);
    // The draw list records the screen position after the origin was added, so r.x is 12 + 4.
    const DrawRecord &r = HeadlessDrawList().back();
    EXPECT_EQ(r.kind, "sprite");
    EXPECT_EQ(r.name, "bar.png");
    EXPECT_FLOAT_EQ(r.x, 16);
    EXPECT_FLOAT_EQ(r.rotation, 90);
}

TEST(ImageLoad, TexturesAreReleasedWithTheImage)
{
    FreshDisplay();
    // With a maximum texture size of 9, six 3 x 2 cells need three textures of two cells each.
    HeadlessSetMaxTextureSize(9);
    registerstrip("strip6.png", 6);
    int before = HeadlessTextureCount();
    {
        auto img = LoadSpriteStrip("strip6.png", 3, 2, 0, 6, 0);
        EXPECT_EQ(HeadlessTextureCount(), before + 3); // three pages of two cells
    }
    // Every page texture is freed when the last reference to the image goes away.
    EXPECT_EQ(HeadlessTextureCount(), before);
    auto kept = LoadSprite("strip6.png", 0);
    UseBackend(BackendKind::Headless); // a new backend: the old ids mean nothing there
    // The image was loaded under the previous backend. Freeing it must not change the texture
    // count on the new backend, which stays at 0.
    kept.reset();
    EXPECT_EQ(HeadlessTextureCount(), 0);
}

TEST(ImageLoad, FilteredFramesDoNotBleedIntoTheirNeighbours)
{
    // Two 2 x 2 frames, red above green.
    Picture pic = SolidPicture(2, 4, RED);
    for (int y = 2; y < 4; y++)
        pic[y] = {GREEN, GREEN};
    RegisterBytes("twoframes.png", MakePNG(pic, PNG_RGB));
    // A maximum texture size of 3 leaves no room for a border around a 2-pixel cell, and the
    // frames must still not bleed.
    for (int maxtexture : {4096, 3}) { // also when the border does not fit
        FreshDisplay(32, 32);
        HeadlessSetMaxTextureSize(maxtexture);
        auto img = LoadSpriteStrip("twoframes.png", 2, 2, 0, 2, SPRITE_FILTERED);
        ASSERT_NE(img, nullptr);
        SetBlend(BLEND_SOLID);
        SetDrawScale(8, 8);
        // Scaled 8 times, frame 0 covers x 0-15 and frame 1 covers x 16-31, both in rows 0-15.
        DrawSprite(img, 0, 0, 0);
        DrawSprite(img, 16, 0, 1);
        // the frames may sit side by side or one above the other in a page
        for (int i = 0; i < 16; i++) {
            // Green in red's right or bottom edge, or red in green's left or top edge, would mean
            // filtering sampled the neighbouring frame, whichever way the page arranged the two.
            EXPECT_EQ(ScreenPixel(15, i).g, 0) << maxtexture; // right edge of the red frame
            EXPECT_EQ(ScreenPixel(i, 15).g, 0) << maxtexture; // bottom edge
            EXPECT_EQ(ScreenPixel(16, i).r, 0) << maxtexture; // left edge of the green frame
            EXPECT_EQ(ScreenPixel(16 + i, 0).r, 0) << maxtexture; // top edge
        }
    }
}

// A strip keeps only the lit part of each frame; drawn, every frame must
// still show as its whole cell does, in every blend mode, turned and scaled.
TEST(ImageLoad, TrimmedFramesDrawAsTheirWholeCells)
{
    // Cell 0 has two lit pixels off the centre; cell 1 is all black; cell 2 has one lit pixel in
    // its corner.
    const Rgba GLOW{200, 120, 40, 255};
    Picture sheet = SolidPicture(8, 24, BLACK); // three 8 x 8 cells
    sheet[3][4] = sheet[4][5] = GLOW;           // a lit spot off the centre
    sheet[16][0] = GREEN;                       // a lit corner: kept whole
    // the middle cell stays black: nothing of it is stored
    for (int masked = 0; masked < 2; masked++) {
        FreshDisplay(32, 32);
        RegisterBytes("trim.png", MakePNG(sheet, PNG_RGB));
        auto strip = LoadSpriteStrip("trim.png", 8, 8, 0, 3, masked ? SPRITE_MASKED : 0);
        ASSERT_NE(strip, nullptr);
        int stored = 0;
        // Total texels kept across all three frames.
        for (const TImageFrame &f : strip->frames)
            stored += f.w * f.h;
        // Cell 0 keeps only its 2 x 2 lit area, cell 1 keeps nothing, and cell 2 keeps its whole 8
        // x 8.
        EXPECT_EQ(stored, 2 * 2 + 64);
        for (int k = 0; k < 3; k++) {
            // The 8 rows of cell k are saved as a separate BMP, giving an untrimmed sprite to
            // compare against.
            Picture cell(sheet.begin() + 8 * k, sheet.begin() + 8 * k + 8);
            std::string name = "cell" + std::to_string(k) + ".bmp";
            RegisterBytes(name, MakeBMP(cell, 24));
            auto whole = LoadSprite(name, masked ? SPRITE_MASKED : 0);
            ASSERT_NE(whole, nullptr);
            // Each blend mode, with alpha, rotation and scale applied, must give identical screens
            // for the trimmed frame and the whole cell.
            for (int blend : {BLEND_LIGHT, BLEND_ALPHA, BLEND_SOLID, BLEND_SHADE, BLEND_MASK}) {
                SCOPED_TRACE("frame " + std::to_string(k) + " blend " + std::to_string(blend) +
                             (masked ? " masked" : ""));
                std::vector<uint8_t> shown[2];
                // i = 0 draws the strip frame k, and i = 1 draws the whole-cell sprite. Both start
                // from the same clear colour and draw state.
                for (int i = 0; i < 2; i++) {
                    SetClsColor(90, 140, 60);
                    Cls();
                    SetBlend(blend);
                    SetAlpha(0.6f);
                    SetDrawTransform(30, 2, 1.5f);
                    DrawSprite(i ? whole : strip, 15, 14, i ? 0 : k);
                    // The draw state is reset, so the second pass and the next blend start from
                    // the same settings.
                    ResetDrawState();
                    auto p = GrabScreen(0, 0, 32, 32);
                    // The three colour bytes of every screen pixel are copied for a byte-for-byte
                    // comparison.
                    shown[i].assign(PixelPtr(p, 0, 0), PixelPtr(p, 0, 0) + 32 * 32 * 3);
                }
                EXPECT_EQ(shown[0], shown[1]);
            }
        }
    }
}

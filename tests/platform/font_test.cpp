// Fonts: loading from an embedded TTF, measuring and drawing.
#include "image_fixture.h"
#include "platform/files.h"

#include <gtest/gtest.h>

// The font is read from the system font folder. The tests that need it fail with this path in the
// message when it is absent.
static const char *FONTPATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The stream is static, so the file is read once and its bytes stay alive for every later
// RegisterFile that points into them. Returns false when the file could not be read.
static bool registerfont()
{
    static std::shared_ptr<TStream> bytes = ReadFile(FONTPATH);
    if (!bytes)
        return false;
    RegisterFile("sans.ttf", bytes->bytes.data(), bytes->bytes.size());
    return true;
}

TEST(Font, MeasuresGrowWithTextAndSize)
{
    FreshDisplay();
    ASSERT_TRUE(registerfont()) << FONTPATH;
    auto small = LoadFont("sans.ttf", 12), big = LoadFont("sans.ttf", 24);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    SetFont(small);
    int w1 = StringWidth("Vexidor"), h1 = StringHeight("Vexidor");
    EXPECT_EQ(StringWidth(""), 0);
    EXPECT_GT(w1, 30);
    EXPECT_LT(w1, 70);
    EXPECT_GE(h1, 12);
    EXPECT_LE(h1, 16);
    // The width of two words should equal twice one word plus a space, within 2 px.
    EXPECT_NEAR(StringWidth("Vexidor Vexidor"), w1 * 2 + StringWidth(" "), 2);
    EXPECT_GT(StringWidth("WWW"), StringWidth("iii"));
    SetFont(big);
    // Doubling the size roughly doubles the width, within 4 px.
    EXPECT_NEAR(StringWidth("Vexidor"), w1 * 2, 4);
    EXPECT_GE(StringHeight("x"), 24);
}

TEST(Font, DrawStringPutsInkBelowAndRightOfTheTopLeft)
{
    FreshDisplay(100, 40);
    ASSERT_TRUE(registerfont());
    SetFont(LoadFont("sans.ttf", 20));
    SetColor(255, 0, 0);
    DrawString("HI\xc9", 10, 5); // Latin-1 E acute too
    auto p = GrabScreen(0, 0, 100, 40);
    int minx = 100, maxx = -1, miny = 40, maxy = -1, greenish = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 100; x++) {
            const uint8_t *px = PixelPtr(p, x, y);
            // Screen bytes are in BGR order, so px[2] is red. Only the red channel marks ink here.
            if (px[2] > 0) {
                minx = std::min(minx, x), maxx = std::max(maxx, x);
                miny = std::min(miny, y), maxy = std::max(maxy, y);
            }
            greenish += px[1] > 0;
        }
    EXPECT_EQ(greenish, 0); // the colour tints the glyphs
    EXPECT_GE(minx, 10);
    EXPECT_LE(minx, 14);
    EXPECT_GE(miny, 5);
    EXPECT_LE(maxy, 5 + StringHeight("HI"));
    // The ink should end about one string width right of the start, within 3 px. This includes the
    // accented last character.
    EXPECT_NEAR(maxx, 10 + StringWidth("HI\xc9"), 3);
    // The headless backend also records each draw. The last record is this text, named by the
    // font's registered file.
    const DrawRecord &r = HeadlessDrawList().back();
    EXPECT_EQ(r.kind, "text");
    EXPECT_EQ(r.text, "HI\xc9");
    EXPECT_EQ(r.name, "sans.ttf");
}

TEST(Font, SmoothedGlyphsHavePartialCoverage)
{
    ASSERT_TRUE(registerfont());
    // Style 0 draws glyphs that are either fully on or off. FONT_SMOOTH must leave more than 10
    // screen bytes strictly between 0 and 255.
    for (int style : {0, int(FONT_SMOOTH)}) {
        FreshDisplay(60, 30);
        SetFont(LoadFont("sans.ttf", 16, style));
        SetBlend(BLEND_ALPHA);
        DrawString("Ox", 2, 2);
        auto p = GrabScreen(0, 0, 60, 30);
        int partial = 0;
        for (size_t i = 0; i < p->pixels.size(); i++)
            partial += p->pixels[i] > 0 && p->pixels[i] < 255;
        if (style)
            EXPECT_GT(partial, 10);
        else
            EXPECT_EQ(partial, 0);
    }
}

TEST(Font, BadFontsGiveNull)
{
    FreshDisplay();
    RegisterBytes("notafont.ttf", {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(LoadFont("notafont.ttf", 12), nullptr);
    EXPECT_EQ(LoadFont("missing.ttf", 12), nullptr);
    ASSERT_TRUE(registerfont());
    EXPECT_EQ(LoadFont("sans.ttf", 0), nullptr);
    EXPECT_EQ(LoadFont("sans.ttf", -5), nullptr);
    EXPECT_EQ(LoadFont("sans.ttf", 100000), nullptr);
    // Size 128 is accepted, while 100000 is refused.
    EXPECT_NE(LoadFont("sans.ttf", 128), nullptr); // the largest fits one texture
    SetFont(nullptr);
    // The text is recorded even though no font is set.
    DrawString("no font", 1, 1); // recorded, draws nothing
    EXPECT_EQ(HeadlessDrawList().back().text, "no font");
}

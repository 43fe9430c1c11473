// Pixmaps: pixel access, drawing, screen grabs and PNG screenshots.
#include "image_fixture.h"
#include "platform/decode.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Pixmap, ClearPixelsStoresBlueGreenRed)
{
    auto p = CreatePixmap(3, 2);
    // 0x112233 is read as 0xRRGGBB and stored blue first, so each pixel's bytes are 0x33, 0x22,
    // 0x11.
    ClearPixels(p, 0x112233);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) {
            uint8_t *px = PixelPtr(p, x, y);
            ASSERT_NE(px, nullptr);
            EXPECT_EQ(px[0], 0x33);
            EXPECT_EQ(px[1], 0x22);
            EXPECT_EQ(px[2], 0x11);
        }
}

TEST(Pixmap, PixelPtrRefusesOutsideAndNull)
{
    auto p = CreatePixmap(3, 2);
    struct {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {100000, 100000}};
    for (auto o : outside)
        EXPECT_EQ(PixelPtr(p, o.x, o.y), nullptr) << o.x << "," << o.y;
    // Pixels are 3 bytes in rows without padding: (2,1) in a 3-wide pixmap starts at byte
    // (1*3+2)*3 = 15.
    EXPECT_EQ(PixelPtr(p, 2, 1), &p->pixels[(1 * 3 + 2) * 3]);
    EXPECT_EQ(PixelPtr(nullptr, 0, 0), nullptr);
    // A negative size gives an empty 0-wide pixmap rather than null, and each call on it must do
    // nothing or fail.
    auto empty = CreatePixmap(-4, 5);
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(PixelPtr(empty, 0, 0), nullptr);
    ClearPixels(empty, 0xffffff); // harmless
    EXPECT_FALSE(SavePNG(empty, "never.png"));
}

TEST(Pixmap, DrawPixmapIsUnscaledAndGrabScreenReadsItBack)
{
    FreshDisplay(16, 16);
    auto p = CreatePixmap(2, 3);
    ClearPixels(p, 0x204060);
    // Byte 2 is red, by the blue, green, red order shown above.
    PixelPtr(p, 1, 2)[2] = 0xff; // bottom-right red
    SetDrawOrigin(1, 1);
    SetDrawScale(4, 4); // ignored by pixmaps
    // Rotation and blend are set as well, and the grab below still reads the pixmap's own
    // unrotated values.
    SetDrawRotation(30);
    SetBlend(BLEND_LIGHT);
    SetColor(0, 0, 0); // and so is the colour
    DrawPixmap(p, 4, 5);
    // The pixmap lands at 4,5 plus the origin 1,1, covering 5..6 by 6..8; the 3 by 4 grab takes
    // one column and one row beyond it.
    auto g = GrabScreen(5, 6, 3, 4);
    EXPECT_EQ(PixelPtr(g, 0, 0)[0], 0x60);
    EXPECT_EQ(PixelPtr(g, 1, 2)[2], 0xff);
    EXPECT_EQ(PixelPtr(g, 2, 0)[0], 0); // one past the right edge
    EXPECT_EQ(PixelPtr(g, 0, 3)[0], 0); // one past the bottom
    EXPECT_EQ(HeadlessDrawList().back().kind, "pixmap");
    EXPECT_EQ(HeadlessTextureCount(), 0); // its texture is gone again
}

TEST(Pixmap, SavePNGWritesWhatWasGrabbed)
{
    FreshDisplay(8, 4);
    SetColor(10, 200, 30);
    DrawRect(2, 1, 3, 2);
    auto g = GrabScreen(0, 0, 8, 4);
    // The pid keeps test runs in parallel from writing the same file.
    std::string path = "pixmap_test_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(SavePNG(g, path));
    auto bytes = ReadFile(path);
    DeleteFile(path);
    ASSERT_NE(bytes, nullptr);
    RawImage raw;
    ASSERT_TRUE(DecodeImage(bytes->bytes.data(), bytes->bytes.size(), raw));
    ASSERT_EQ(raw.width, 8);
    ASSERT_EQ(raw.height, 4);
    // in is pixel (2,1), inside the drawn rect, and out is (0,0), outside it; decoded rows hold 4
    // RGBA bytes a pixel.
    const uint8_t *in = &raw.rgba[(1 * 8 + 2) * 4], *out = &raw.rgba[0];
    EXPECT_EQ(in[0], 10);
    EXPECT_EQ(in[1], 200);
    EXPECT_EQ(in[2], 30);
    EXPECT_EQ(out[1], 0);
    // A path into a folder that does not exist makes SavePNG return false.
    EXPECT_FALSE(SavePNG(g, "/no/such/folder/shot.png"));
}

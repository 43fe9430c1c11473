// The OpenGL backend in a real window (run under Xvfb by tests/e2e/window_gl.sh).
#include "blend_cases.h"
#include "image_fixture.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_gl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fields are int so that pixel can return -1 for a failed grab.
struct Rgb {
    int r, g, b;
};

class GlBackend : public ::testing::Test {
protected:
    // One window serves the whole suite. The open result is kept so each test fails cleanly in
    // SetUp when no window exists, instead of drawing into nothing.
    static void SetUpTestSuite()
    {
        UseBackend(BackendKind::Sdl);
        opened = OpenDisplay(640, 480, 0, 60);
    }
    // Switching back to headless stops suites that run later from drawing into this window.
    static void TearDownTestSuite() { UseBackend(BackendKind::Headless); }
    void SetUp() override
    {
        ASSERT_EQ(opened, 1) << "no OpenGL window (is DISPLAY an X server?)";
        // Batching is on by default; SameTextureAndBlendShareOneDrawCall turns it off for one
        // case.
        SdlSetBatching(true);
        // a frame of its own: draw calls an earlier test left unshown do not count
        CurrentBackend().Present(0);
    }
    static int opened;
};
int GlBackend::opened = 0;

Backend &gl() { return CurrentBackend(); }

// Draws two triangles covering x to x+w and y to y+h, with texture coordinates 0 to 1. The colour
// defaults to white, and alpha is rounded to a byte: 0.5 gives 0.5 × 255 + 0.5 = 128.
void quad(int texture, int blend, float x, float y, float w, float h, const uint8_t rgb[3] = nullptr,
          float alpha = 1)
{
    uint8_t r = rgb ? rgb[0] : 255, g = rgb ? rgb[1] : 255, b = rgb ? rgb[2] : 255;
    uint8_t a = uint8_t(alpha * 255 + 0.5f);
    Vertex v[6] = {
        {x, y, 0, 0, r, g, b, a}, {x + w, y, 1, 0, r, g, b, a}, {x + w, y + h, 1, 1, r, g, b, a},
        {x, y, 0, 0, r, g, b, a}, {x + w, y + h, 1, 1, r, g, b, a}, {x, y + h, 0, 1, r, g, b, a},
    };
    gl().DrawTriangles(texture, blend, v, 6);
}

// Grabs a single pixel and reorders the screen's BGR bytes into RGB. Returns -1 in every channel
// when the grab yields no pixel.
Rgb pixel(int x, int y)
{
    auto p = GrabScreen(x, y, 1, 1);
    const uint8_t *bgr = PixelPtr(p, 0, 0);
    return bgr ? Rgb{bgr[2], bgr[1], bgr[0]} : Rgb{-1, -1, -1};
}

// The same drawing as the software renderer's test, through the game's API.
TEST_F(GlBackend, BlendModesByPixelValue)
{
    // Each case draws a 1×1 white texel with the case's alpha, scaled by 8 at (4, 4) so it covers
    // pixels 4 to 11. Pixel (8, 8) lies inside the quad and (1, 1) outside it.
    for (const BlendCase &c : blendcases) {
        SCOPED_TRACE(c.name);
        RegisterBytes("texel.png", MakePNG(SolidPicture(1, 1, {255, 255, 255, c.texel}), PNG_RGBA));
        auto texel = LoadSprite("texel.png", 0);
        ASSERT_NE(texel, nullptr);
        SetClsColor(c.dst[0], c.dst[1], c.dst[2]);
        Cls();
        SetBlend(c.blend);
        SetColor(c.src[0], c.src[1], c.src[2]);
        SetAlpha(c.alpha);
        SetDrawScale(8, 8);
        DrawSprite(texel, 4, 4);
        SetDrawScale(1, 1);
        Rgb in = pixel(8, 8), out = pixel(1, 1);
        EXPECT_NEAR(in.r, c.expect[0], BLEND_TOLERANCE);
        EXPECT_NEAR(in.g, c.expect[1], BLEND_TOLERANCE);
        EXPECT_NEAR(in.b, c.expect[2], BLEND_TOLERANCE);
        EXPECT_EQ(out.r, c.dst[0]); // outside stays
        EXPECT_EQ(out.g, c.dst[1]);
        EXPECT_EQ(out.b, c.dst[2]);
    }
    // The colour and alpha are reset so later tests draw in opaque white.
    SetAlpha(1);
    SetColor(255, 255, 255);
    ShowFrame(0);
}

TEST_F(GlBackend, ReadPixelsHasTopLeftOriginAndBgrOrder)
{
    static const uint8_t red[3] = {255, 0, 0};
    gl().Clear(0, 0, 255);
    quad(0, BLEND_SOLID, 0, 0, 10, 5, red);
    std::vector<uint8_t> bgr(640 * 480 * 3);
    gl().ReadPixels(0, 0, 640, 480, bgr.data());
    // Bytes are in BGR order, so the first pixel has blue 0 and red 255. That shows row 0 is the
    // top row.
    EXPECT_EQ(bgr[0], 0);   // top-left pixel: red
    EXPECT_EQ(bgr[2], 255);
    // The quad is 5 rows tall, so row 5, at byte 5 × 640 × 3 = 9600, is the first row of
    // background.
    size_t below = (size_t(5) * 640) * 3; // first row under the quad: blue
    EXPECT_EQ(bgr[below], 255);
    EXPECT_EQ(bgr[below + 2], 0);
    // The bottom-right pixel (639, 479) starts at byte (479 × 640 + 639) × 3 = 921597.
    size_t bottom = (size_t(479) * 640 + 639) * 3;
    EXPECT_EQ(bgr[bottom], 255);
    // Outside the screen reads as black rather than past the frame.
    uint8_t edge[2 * 3] = {9, 9, 9, 9, 9, 9};
    // A 2-pixel read from x = 639 gets one screen pixel and one beyond the edge. The off-screen
    // pixel's 9s must be overwritten with zeros.
    gl().ReadPixels(639, 0, 2, 1, edge);
    EXPECT_EQ(edge[0], 255);
    EXPECT_EQ(edge[3] + edge[4] + edge[5], 0);
    gl().Present(0);
}

TEST_F(GlBackend, SameTextureAndBlendShareOneDrawCall)
{
    static const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
    // Two textures with identical contents still count as different textures for batching.
    int a = gl().CreateTexture(white, 2, 2, false), b = gl().CreateTexture(white, 2, 2, false);
    struct {
        const char *name;
        bool batching;
        int textures[6], blends[6];
        int calls;
    } cases[] = {
        {"one run", true, {a, a, a, a, a, a}, {4, 4, 4, 4, 4, 4}, 1},
        {"texture changes", true, {a, a, b, b, a, a}, {4, 4, 4, 4, 4, 4}, 3},
        {"blend changes", true, {a, a, a, a, a, a}, {4, 4, 3, 3, 4, 4}, 3},
        {"batching off", false, {a, a, a, a, a, a}, {4, 4, 4, 4, 4, 4}, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SdlSetBatching(c.batching);
        gl().Clear(0, 0, 0);
        for (int i = 0; i < 6; i++)
            quad(c.textures[i], c.blends[i], i * 20, 0, 10, 10);
        gl().Present(0);
        // Clear flushes the previous frame's leftovers, so only the quads count.
        EXPECT_EQ(SdlDrawCallsLastFrame(), c.calls);
    }
    gl().DeleteTexture(a);
    gl().DeleteTexture(b);
}

TEST_F(GlBackend, FilteredTexturesBlendNeighboursOthersDoNot)
{
    static const uint8_t blackwhite[2 * 4] = {0, 0, 0, 255, 255, 255, 255, 255};
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "nearest");
        // A 2×1 black-and-white texture is stretched to 200 px. Pixel 99 samples texel coordinate
        // 0.995, so nearest filtering gives black, while linear filtering gives about 0.495 × 255
        // ≈ 126. Pixel 10 is black either way.
        int tex = gl().CreateTexture(blackwhite, 2, 1, filtered);
        gl().Clear(0, 0, 0);
        quad(tex, BLEND_SOLID, 0, 0, 200, 10);
        int mid = pixel(99, 5).r, left = pixel(10, 5).r;
        EXPECT_EQ(left, 0);
        if (filtered)
            EXPECT_NEAR(mid, 127, 8);
        else
            EXPECT_EQ(mid, 0);
        gl().DeleteTexture(tex);
    }
    gl().Present(0);
}

TEST_F(GlBackend, BadTexturesAndCountsDrawNothing)
{
    EXPECT_GE(gl().MaxTextureSize(), 1024);
    uint8_t rgba[4] = {255, 255, 255, 255};
    // A missing picture, zero width or a size above the maximum gives id 0 instead of a texture.
    EXPECT_EQ(gl().CreateTexture(nullptr, 1, 1, false), 0);
    EXPECT_EQ(gl().CreateTexture(rgba, 0, 1, false), 0);
    EXPECT_EQ(gl().CreateTexture(rgba, gl().MaxTextureSize() + 1, 1, false), 0);
    int tex = gl().CreateTexture(rgba, 1, 1, false);
    gl().DeleteTexture(tex);
    gl().DeleteTexture(tex); // twice is harmless
    gl().DeleteTexture(-5);
    gl().DeleteTexture(1 << 20);
    gl().Clear(10, 20, 30);
    // Deleted, negative and unknown ids draw nothing. Id 0 is not among them, because it draws
    // untextured colour (as in ReadPixelsHasTopLeftOriginAndBgrOrder).
    for (int id : {tex, -1, 1 << 20})
        quad(id, BLEND_SOLID, 0, 0, 50, 50);
    Vertex two[2] = {};
    gl().DrawTriangles(0, BLEND_SOLID, two, 2); // not a whole triangle
    gl().DrawTriangles(0, BLEND_SOLID, nullptr, 6);
    Rgb p = pixel(10, 10);
    EXPECT_EQ(p.r, 10);
    EXPECT_EQ(p.g, 20);
    EXPECT_EQ(p.b, 30);
    gl().Present(0);
}

TEST_F(GlBackend, FreedTextureIdsAreReused)
{
    uint8_t rgba[4] = {255, 255, 255, 255};
    int a = gl().CreateTexture(rgba, 1, 1, false);
    gl().DeleteTexture(a);
    int b = gl().CreateTexture(rgba, 1, 1, false);
    // Creating a texture right after a delete hands back the freed id.
    EXPECT_EQ(a, b);
    gl().DeleteTexture(b);
}

TEST_F(GlBackend, ManyQuadsInOneRunAllLand)
{
    // More vertices than one upload holds: the batch splits, nothing is lost.
    gl().Clear(0, 0, 0);
    // The 9000 one-pixel quads fill rows left to right, 54000 vertices in all.
    for (int i = 0; i < 9000; i++)
        quad(0, BLEND_SOLID, float(i % 640), float(i / 640), 1, 1);
    // Quad 8999 lands at (39, 14), while (40, 14), where quad 9000 would go, must stay black.
    Rgb last = pixel(8999 % 640, 8999 / 640), after = pixel(9000 % 640, 9000 / 640);
    EXPECT_EQ(last.r, 255);
    EXPECT_EQ(after.r, 0);
    gl().Present(0);
    // The run must be split into a few calls, but not one call per quad.
    EXPECT_GE(SdlDrawCallsLastFrame(), 2);
    EXPECT_LE(SdlDrawCallsLastFrame(), 4);
}

// The picture keeps the gfx quality's colour depth whatever the screen's:
// 16 draws in 5-6-5 colour, 32 (and a window) in full colour.
TEST_F(GlBackend, PictureDepthIsTheGfxQuality)
{
    const uint8_t colour[3] = {201, 101, 3};
    // Depth 0 asks for a window and must draw in full colour like depth 32.
    for (int depth : {32, 16, 0}) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(ChangeDisplayMode(640, 480, depth, 60), 1);
        gl().Clear(0, 0, 0);
        quad(0, BLEND_SOLID, 10, 10, 4, 4, colour);
        Rgb p = pixel(11, 11);
        bool exact = p.r == colour[0] && p.g == colour[1] && p.b == colour[2];
        // At depth 16 the colour must come back inexact. The tolerances of 8, 4 and 8 match the
        // step sizes of 5, 6 and 5 bits per channel.
        EXPECT_EQ(exact, depth != 16) << p.r << " " << p.g << " " << p.b;
        EXPECT_NEAR(p.r, colour[0], 8);
        EXPECT_NEAR(p.g, colour[1], 4);
        EXPECT_NEAR(p.b, colour[2], 8);
    }
}

} // namespace

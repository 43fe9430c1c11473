/*
 * Rasterises textured triangles in software into a blue-green-red byte buffer. Vertices snap to
 * 1/256-pixel fixed point, and each triangle is reordered to a positive winding. A pixel is drawn
 * when its centre lies inside by the integer edge functions, with a top-left rule for points
 * exactly on an edge. Colour, alpha and texture coordinates are interpolated from the edge values,
 * and the sample is combined with the destination by the blend mode. SoftResize and SoftClear
 * prepare the target, and SoftTriangles draws into it.
 */
#include "platform/headless/raster.h"
#include "platform/draw.h"

#include <algorithm>
#include <cmath>

void SoftResize(SoftTarget &t, int w, int h)
{
    // Negative sizes become 0, and the buffer starts black.
    t.width = std::max(w, 0);
    t.height = std::max(h, 0);
    t.bgr.assign(size_t(t.width) * t.height * 3, 0);
}

void SoftClear(SoftTarget &t, int r, int g, int b)
{
    // The channels are stored in reverse order to match the blue-green-red layout.
    uint8_t c[3] = {uint8_t(std::clamp(b, 0, 255)), uint8_t(std::clamp(g, 0, 255)), uint8_t(std::clamp(r, 0, 255))};
    if (t.bgr.size() < 3)
        return;
    std::copy(c, c + 3, t.bgr.begin());
    // Each pass copies the filled prefix onto what follows it: for 9 bytes, 3 are copied to fill
    // 6, then 3 more to fill 9.
    for (size_t done = 3; done < t.bgr.size(); done *= 2) // doubling copies: fast on a big screen
        std::copy_n(t.bgr.begin(), std::min(done, t.bgr.size() - done), t.bgr.begin() + done);
}

namespace {

static const int SUB = 256; // sub-pixel steps: vertices snap to 1/256 pixel

struct Fixed {
    int64_t x, y;
};

Fixed snap(const Vertex &v)
{
    // far-off vertices are pulled in so the integer edge maths cannot overflow
    float x = std::clamp(v.x, -32768.0f, 32768.0f), y = std::clamp(v.y, -32768.0f, 32768.0f);
    // 1.5 pixels becomes 384. The clamp keeps coordinates within 2^23, so edge products stay near
    // 2^48, well inside int64.
    return {int64_t(std::lround(x * SUB)), int64_t(std::lround(y * SUB))};
}

// Twice the signed area of (a, b, p) in 1/256-pixel units; its sign tells which side of a to b the
// point lies.
int64_t edge(Fixed a, Fixed b, int64_t px, int64_t py) { return (px - a.x) * (b.y - a.y) - (py - a.y) * (b.x - a.x); }

// With the winding made positive, left edges run down and top edges run left.
bool topleft(Fixed a, Fixed b) { return b.y > a.y || (b.y == a.y && b.x < a.x); }

void texel(const SoftTexture &tex, int x, int y, float *out)
{
    // Coordinates outside the texture repeat its border texels.
    x = std::clamp(x, 0, tex.width - 1);
    y = std::clamp(y, 0, tex.height - 1);
    const uint8_t *p = &tex.rgba[(size_t(y) * tex.width + x) * 4];
    for (int i = 0; i < 4; i++)
        out[i] = p[i];
}

void sample(const SoftTexture &tex, float u, float v, float *out)
{
    if (!tex.filtered) {
        // Nearest texel: u 0.5 on a 4-wide texture picks texel 2.
        texel(tex, int(std::floor(u * tex.width)), int(std::floor(v * tex.height)), out);
        return;
    }
    // Texel centres lie at half steps: u 0.5 on a 4-wide texture gives fx 1.5, an equal mix of
    // texels 1 and 2.
    float fx = u * tex.width - 0.5f, fy = v * tex.height - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    float c[4][4];
    texel(tex, x0, y0, c[0]);
    texel(tex, x0 + 1, y0, c[1]);
    texel(tex, x0, y0 + 1, c[2]);
    texel(tex, x0 + 1, y0 + 1, c[3]);
    for (int i = 0; i < 4; i++)
        out[i] = (c[0][i] * (1 - ax) + c[1][i] * ax) * (1 - ay) + (c[2][i] * (1 - ax) + c[3][i] * ax) * ay;
}

// Rounds halves up and saturates at 0 and 255.
uint8_t clampbyte(float v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(int(v + 0.5f)); }

// src is straight colour 0..255 with alpha 0..1; dst is blue, green, red.
void blendpixel(uint8_t *dst, const float *src, float a, int blend)
{
    for (int i = 0; i < 3; i++) {
        // Destination index 0 is blue, and it takes source index 2, which is blue.
        float s = src[2 - i], d = dst[i], r;
        switch (blend) {
        case BLEND_MASK:
            // Below half alpha the pixel is left as it was, all three channels untouched.
            if (a < 0.5f)
                return;
            r = s;
            break;
        case BLEND_SOLID:
            r = s;
            break;
        case BLEND_ALPHA:
            r = s * a + d * (1 - a);
            break;
        case BLEND_SHADE:
            // Multiplies and ignores alpha: source 128 over 200 gives 100.
            r = s * d / 255;
            break;
        default: // BLEND_LIGHT
            // Adds the weighted source and saturates at 255.
            r = s * a + d;
            break;
        }
        dst[i] = clampbyte(r);
    }
}

void triangle(SoftTarget &t, const SoftTexture &tex, int blend, const Vertex *vin)
{
    const Vertex *v[3] = {&vin[0], &vin[1], &vin[2]};
    for (const Vertex *k : v)
        if (!std::isfinite(k->x) || !std::isfinite(k->y) || !std::isfinite(k->u) || !std::isfinite(k->v))
            return; // a broken transform draws nothing rather than garbage
    Fixed p[3] = {snap(*v[0]), snap(*v[1]), snap(*v[2])};
    int64_t area = edge(p[0], p[1], p[2].x, p[2].y);
    // A triangle with no area is skipped.
    if (area == 0)
        return;
    // Points and vertex pointers are swapped together, so each point keeps its colour and texture
    // coordinates.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    int64_t minx = std::min({p[0].x, p[1].x, p[2].x}), maxx = std::max({p[0].x, p[1].x, p[2].x});
    int64_t miny = std::min({p[0].y, p[1].y, p[2].y}), maxy = std::max({p[0].y, p[1].y, p[2].y});
    // The box is widened by a pixel, which covers division truncating toward zero for negative
    // coordinates, and clipped to the target.
    int x0 = int(std::max<int64_t>(0, minx / SUB - 1)), x1 = int(std::min<int64_t>(t.width - 1, maxx / SUB + 1));
    int y0 = int(std::max<int64_t>(0, miny / SUB - 1)), y1 = int(std::min<int64_t>(t.height - 1, maxy / SUB + 1));
    double invarea = 1.0 / double(area);
    // Edge i lies opposite vertex i, so w[i] is the weight of vertex i times the area.
    bool tl[3] = {topleft(p[1], p[2]), topleft(p[2], p[0]), topleft(p[0], p[1])};
    Fixed a[3] = {p[1], p[2], p[0]}, b[3] = {p[2], p[0], p[1]};
    int64_t stepx[3];
    for (int i = 0; i < 3; i++)
        stepx[i] = (b[i].y - a[i].y) * SUB; // the edge functions grow linearly along a row
    for (int y = y0; y <= y1; y++) {
        // Each pixel is tested at its centre.
        int64_t py = int64_t(y) * SUB + SUB / 2, px = int64_t(x0) * SUB + SUB / 2;
        int64_t w[3];
        for (int i = 0; i < 3; i++)
            w[i] = edge(a[i], b[i], px, py);
        bool seen = false;
        for (int x = x0; x <= x1; x++, w[0] += stepx[0], w[1] += stepx[1], w[2] += stepx[2]) {
            bool inside = true;
            for (int i = 0; i < 3; i++)
                if (w[i] < 0 || (w[i] == 0 && !tl[i]))
                    inside = false;
            if (!inside) {
                // A triangle is convex, so once its run on a row ends, no later pixel on that row
                // is inside.
                if (seen)
                    break; // a triangle meets a row in one run
                continue;
            }
            seen = true;
            float b0 = float(double(w[0]) * invarea), b1 = float(double(w[1]) * invarea), b2 = 1 - b0 - b1;
            float tx[4] = {255, 255, 255, 255};
            // A 1x1 texture, such as plain white, needs no interpolation.
            if (tex.width > 1 || tex.height > 1) {
                float u = v[0]->u * b0 + v[1]->u * b1 + v[2]->u * b2;
                float tv = v[0]->v * b0 + v[1]->v * b1 + v[2]->v * b2;
                sample(tex, u, tv, tx);
            } else {
                texel(tex, 0, 0, tx);
            }
            float src[3] = {tx[0] * (v[0]->r * b0 + v[1]->r * b1 + v[2]->r * b2) / 255,
                            tx[1] * (v[0]->g * b0 + v[1]->g * b1 + v[2]->g * b2) / 255,
                            tx[2] * (v[0]->b * b0 + v[1]->b * b1 + v[2]->b * b2) / 255};
            // Texture alpha times vertex alpha, each scaled to 0..1: 255 and 128 give about 0.5.
            float alpha = tx[3] / 255 * (v[0]->a * b0 + v[1]->a * b1 + v[2]->a * b2) / 255;
            blendpixel(&t.bgr[(size_t(y) * t.width + x) * 3], src, alpha, blend);
        }
    }
}

} // namespace

void SoftTriangles(SoftTarget &t, const SoftTexture &tex, int blend, const Vertex *v, size_t count)
{
    // Nothing is drawn on an empty target or when the texture holds fewer bytes than its stated
    // size.
    if (!v || t.width <= 0 || t.height <= 0 || tex.rgba.size() < size_t(tex.width) * tex.height * 4)
        return;
    // Trailing vertices that do not make a whole triangle are ignored.
    for (size_t i = 0; i + 3 <= count; i += 3)
        triangle(t, tex, blend, v + i);
}

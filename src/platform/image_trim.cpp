// Trimmed strips: each frame keeps only the rectangle of its cell that
// differs from the black around it, packed onto shelves of a page as soon as
// its row of cells is complete. Explosion sheets are mostly black, so this
// saves most of their memory and of the pixels a frame costs to draw.
#include "platform/image.h"

#include <algorithm>
#include <cstring>

namespace {

struct Rect {
    int x0, y0, x1, y1; // x1, y1 exclusive; empty when x1 <= x0
};

uint32_t pixel(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The black around a cell is its corner pixel, when that is black and fully
// opaque or fully clear; -1 when the cell is not trimmed.
int backgroundalpha(const uint8_t *corner)
{
    if (corner[0] || corner[1] || corner[2])
        return -1;
    return corner[3] == 0 || corner[3] == 255 ? corner[3] : -1;
}

// Bounding box of the pixels that differ from the background `bg`.
Rect litrect(const uint8_t *cell, size_t stride, int w, int h, uint32_t bg)
{
    Rect r{w, h, 0, 0};
    for (int y = 0; y < h; y++) {
        const uint8_t *row = cell + y * stride;
        int x0 = 0, x1 = w - 1;
        while (x0 < w && pixel(row + 4 * x0) == bg)
            x0++;
        if (x0 == w)
            continue;
        while (pixel(row + 4 * x1) == bg)
            x1--;
        r.x0 = std::min(r.x0, x0);
        r.x1 = std::max(r.x1, x1 + 1);
        r.y0 = std::min(r.y0, y);
        r.y1 = y + 1;
    }
    return r;
}

TPage &shelfpage(TPageCutter &c)
{
    if (c.open.empty()) {
        TPage p;
        p.index = c.sent;
        p.w = std::max(c.l.slotw, std::min(c.l.maxside, c.l.count * c.l.slotw));
        p.rgba.reserve(size_t(p.w) * std::max(c.l.maxside, c.l.sloth) * 4); // grows in place
        c.open.push_back(std::move(p));
        c.shelfx = c.shelfy = c.shelfh = 0;
    }
    return c.open.front();
}

void sendshelfpage(TPageCutter &c)
{
    TPage &p = c.open.front();
    if (p.h == 0) { // only frames with nothing lit: one clear row
        p.h = 1;
        p.rgba.assign(size_t(p.w) * 4, 0);
    }
    if (!c.failed && !c.done(p))
        c.failed = true;
    c.open.pop_front();
    c.sent++;
}

// A slot of sw x sh: on the current shelf, a new shelf, or a new page.
TPage &findslot(TPageCutter &c, int sw, int sh, int &px, int &py)
{
    TPage *p = &shelfpage(c);
    if (c.shelfx + sw > p->w) {
        c.shelfy += c.shelfh;
        c.shelfx = c.shelfh = 0;
    }
    if (c.shelfy > 0 && c.shelfy + sh > c.l.maxside) {
        sendshelfpage(c);
        p = &shelfpage(c);
    }
    px = c.shelfx;
    py = c.shelfy;
    c.shelfx += sw;
    c.shelfh = std::max(c.shelfh, sh);
    if (p->h < py + sh) {
        p->h = py + sh;
        p->rgba.resize(size_t(p->w) * p->h * 4, 0);
    }
    return *p;
}

// The stored part of a cell with a border of `g` pixels that repeats what
// lies around it in the cell (or the cell's edge), so filtering at the
// frame's edge sees what it would have seen in the whole cell.
void copyframe(TPage &p, int px, int py, int g, const uint8_t *cell, size_t stride, const TPageLayout &l,
               const Rect &r)
{
    int w = r.x1 - r.x0, h = r.y1 - r.y0;
    for (int yy = -g; yy < h + g; yy++) {
        int sy = std::clamp(r.y0 + yy, 0, l.cellh - 1);
        const uint8_t *src = cell + sy * stride;
        uint8_t *dst = &p.rgba[(size_t(py + g + yy) * p.w + px) * 4];
        for (int xx = -g; xx < w + g; xx++) {
            int sx = std::clamp(r.x0 + xx, 0, l.cellw - 1);
            std::memcpy(dst + (xx + g) * 4, src + sx * 4, 4);
        }
    }
}

void placeframe(TPageCutter &c, int frame, const uint8_t *cell, size_t stride)
{
    const TPageLayout &l = c.l;
    int a = backgroundalpha(cell);
    Rect r = a < 0 ? Rect{0, 0, l.cellw, l.cellh} : litrect(cell, stride, l.cellw, l.cellh, uint32_t(a) << 24);
    TPlacedFrame f;
    f.frame = frame;
    f.rest = uint8_t(std::max(a, 0));
    if (r.x1 <= r.x0) {
        shelfpage(c).placed.push_back(f); // nothing lit: only its background is told
        return;
    }
    int g = l.gutter, px = 0, py = 0;
    f.ox = r.x0, f.oy = r.y0, f.w = r.x1 - r.x0, f.h = r.y1 - r.y0;
    TPage &p = findslot(c, f.w + 2 * g, f.h + 2 * g, px, py);
    copyframe(p, px, py, g, cell, stride, l, r);
    f.x = px + g;
    f.y = py + g;
    p.placed.push_back(f);
}

} // namespace

void MaskRow(uint8_t *rgba, int pixels)
{
    for (uint8_t *d = rgba, *end = rgba + size_t(pixels) * 4; d < end; d += 4)
        if (!d[0] && !d[1] && !d[2])
            d[3] = 0;
}

void TrimRow(TPageCutter &c, int y, const uint8_t *rgba)
{
    const TPageLayout &l = c.l;
    size_t stride = size_t(l.sheetw) * 4;
    int cy = y % l.cellh, sheetcols = l.sheetw / l.cellw;
    if (c.cellrow.empty())
        c.cellrow.resize(stride * l.cellh);
    uint8_t *row = &c.cellrow[stride * cy];
    std::memcpy(row, rgba, stride);
    if (l.flags & SPRITE_MASKED)
        MaskRow(row, l.sheetw);
    if (cy != l.cellh - 1)
        return;
    for (int col = 0; col < sheetcols; col++) {
        int cell = (y / l.cellh) * sheetcols + col - l.first;
        if (cell >= 0 && cell < l.count)
            placeframe(c, cell, &c.cellrow[size_t(col) * l.cellw * 4], stride);
    }
}

bool FinishTrimmed(TPageCutter &c)
{
    if (c.sent == 0)
        shelfpage(c); // an image with nothing lit still gets its page
    while (!c.open.empty())
        sendshelfpage(c);
    return !c.failed;
}

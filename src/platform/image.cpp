#include "platform/image.h"
#include "platform/decode.h"
#include "platform/draw_internal.h"
#include "platform/embedded.h"

#include <algorithm>

TImage::~TImage()
{
    if (generation != BackendGeneration())
        return;
    for (int id : pages)
        if (id > 0)
            CurrentBackend().DeleteTexture(id);
}

// Copies cell `cell` of the sheet to (px, py) of the page, repeating its
// outer pixels `gutter` pixels outward so that filtered sampling at a frame's
// edge never picks up the neighbouring frame.
static void copycell(std::vector<uint8_t> &page, int pagew, int px, int py, int gutter, const uint8_t *rgba,
                     int sheetw, int sheeth, int cell, int cellw, int cellh, bool masked)
{
    int cols = sheetw / cellw;
    int rows = sheeth / cellh;
    if (cell < 0 || cols <= 0 || cell >= cols * rows)
        return;
    int sx = (cell % cols) * cellw, sy = (cell / cols) * cellh;
    for (int y = -gutter; y < cellh + gutter; y++) {
        int cy = std::clamp(y, 0, cellh - 1);
        uint8_t *dst = &page[(size_t(py + y) * pagew + (px - gutter)) * 4];
        for (int x = -gutter; x < cellw + gutter; x++, dst += 4) {
            int cx = std::clamp(x, 0, cellw - 1);
            const uint8_t *src = rgba + (size_t(sy + cy) * sheetw + sx + cx) * 4;
            dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = src[3];
            if (masked && !src[0] && !src[1] && !src[2])
                dst[3] = 0;
        }
    }
}

std::shared_ptr<TImage> BuildImage(const std::string &name, const uint8_t *rgba, int sheetw, int sheeth, int cellw,
                                   int cellh, int first, int count, int flags, int maxside)
{
    if (!rgba || cellw <= 0 || cellh <= 0 || count <= 0 || first < 0 || cellw > sheetw || cellh > sheeth)
        return nullptr;
    if (flags < 0)
        flags = SPRITE_MASKED | SPRITE_FILTERED;
    // Cells per page; a cell larger than the limit still gets a page of its own.
    int gutter = count > 1 && cellw + 2 <= maxside && cellh + 2 <= maxside ? 1 : 0;
    int slotw = cellw + 2 * gutter, sloth = cellh + 2 * gutter;
    int cols = std::max(1, std::min(count, maxside / slotw));
    int rows = std::max(1, maxside / sloth);
    int perpage = cols * rows;
    auto img = std::make_shared<TImage>();
    img->name = name;
    img->width = cellw;
    img->height = cellh;
    img->generation = BackendGeneration();
    if (drawstate.autocentre) {
        img->hx = cellw * 0.5f;
        img->hy = cellh * 0.5f;
    }
    Backend &be = CurrentBackend();
    for (int start = 0; start < count; start += perpage) {
        int n = std::min(perpage, count - start);
        int pcols = std::min(cols, n), prows = (n + cols - 1) / cols;
        int pagew = pcols * slotw, pageh = prows * sloth;
        std::vector<uint8_t> page(size_t(pagew) * pageh * 4, 0);
        for (int i = 0; i < n; i++) {
            int px = (i % cols) * slotw + gutter, py = (i / cols) * sloth + gutter;
            copycell(page, pagew, px, py, gutter, rgba, sheetw, sheeth, first + start + i, cellw, cellh,
                     flags & SPRITE_MASKED);
            TImageFrame f;
            f.page = int(img->pages.size());
            f.u0 = float(px) / pagew;
            f.v0 = float(py) / pageh;
            f.u1 = float(px + cellw) / pagew;
            f.v1 = float(py + cellh) / pageh;
            img->frames.push_back(f);
        }
        int id = be.CreateTexture(page.data(), pagew, pageh, flags & SPRITE_FILTERED);
        if (id <= 0)
            return nullptr;
        img->pages.push_back(id);
    }
    return img;
}

static std::shared_ptr<TImage> loadimage(const std::string &name, int cellw, int cellh, int first, int count,
                                         int flags)
{
    EmbeddedFile f = FindFile(name);
    RawImage raw;
    if (!f.data || !DecodeImage(f.data, f.size, raw))
        return nullptr;
    if (cellw <= 0 || cellh <= 0) {
        cellw = raw.width;
        cellh = raw.height;
    }
    return BuildImage(name, raw.rgba.data(), raw.width, raw.height, cellw, cellh, first, count, flags,
                      CurrentBackend().MaxTextureSize());
}

std::shared_ptr<TImage> LoadSprite(const std::string &name, int flags) { return loadimage(name, 0, 0, 0, 1, flags); }

std::shared_ptr<TImage> LoadSpriteStrip(const std::string &name, int cellw, int cellh, int first, int count,
                                        int flags)
{
    if (cellw <= 0 || cellh <= 0)
        return nullptr;
    return loadimage(name, cellw, cellh, first, count, flags);
}

void AutoCentreSprites(bool on) { drawstate.autocentre = on; }

void SetSpriteHandle(const std::shared_ptr<TImage> &img, float x, float y)
{
    if (!img)
        return;
    img->hx = x;
    img->hy = y;
}

int SpriteWidth(const std::shared_ptr<TImage> &img) { return img ? img->width : 0; }
int SpriteHeight(const std::shared_ptr<TImage> &img) { return img ? img->height : 0; }
int SpriteFrames(const std::shared_ptr<TImage> &img) { return img ? int(img->frames.size()) : 0; }
float SpriteHandleX(const std::shared_ptr<TImage> &img) { return img ? img->hx : 0; }
float SpriteHandleY(const std::shared_ptr<TImage> &img) { return img ? img->hy : 0; }

void DrawSprite(const std::shared_ptr<TImage> &img, float x, float y, int frame)
{
    if (!img || frame < 0 || frame >= int(img->frames.size()))
        return;
    DrawRecord rec;
    if (BeginRecord(rec, "sprite", x, y)) {
        rec.name = img->name;
        rec.frame = frame;
        rec.w = float(img->width);
        rec.h = float(img->height);
        EndRecord(rec);
    }
    const TImageFrame &f = img->frames[frame];
    if (img->generation != BackendGeneration() || f.page >= int(img->pages.size()))
        return;
    Vertex v[6];
    QuadVertices(v, -img->hx, -img->hy, img->width - img->hx, img->height - img->hy, x, y, f.u0, f.v0, f.u1, f.v1);
    SubmitTriangles(img->pages[f.page], v, 6);
}

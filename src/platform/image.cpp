/*
 * Builds and draws multi-frame sprites whose frames sit on atlas pages, one backend texture per
 * page. NewImage lays out the frames from a TPageLayout: grid coordinates for plain layouts, or
 * empty placeholders for trimmed ones. UploadPage is the callback the page cutter calls as each
 * page completes; it turns the page into a texture and, for trimmed layouts, records where each
 * frame landed. BuildImage feeds an in-memory sheet row by row, while loadimage lets CutPicture
 * decode an embedded file and creates the image on the first page. Pages must arrive in index
 * order, and textures belong to the backend generation that made them.
 */
#include "platform/image.h"
#include "platform/decode.h"
#include "platform/draw_internal.h"
#include "platform/embedded.h"

#include <algorithm>

// Ids from an earlier backend generation are left alone, and ids of 0 or below were never created,
// so only live textures of the current backend are deleted.
TImage::~TImage()
{
    if (generation != BackendGeneration())
        return;
    for (int id : pages)
        if (id > 0)
            CurrentBackend().DeleteTexture(id);
}

// The smaller of the backend's limit and IMAGE_PAGE_SIDE; a backend reporting 512 gives 512-pixel
// pages.
int PageSide() { return std::min<int>(CurrentBackend().MaxTextureSize(), IMAGE_PAGE_SIDE); }

void AutoCentre(TImage &img)
{
    // With autocentre on, a 64 x 32 frame gets the handle (32, 16); otherwise the handle is the
    // top-left corner.
    img.hx = drawstate.autocentre ? img.width * 0.5f : 0;
    img.hy = drawstate.autocentre ? img.height * 0.5f : 0;
}

std::shared_ptr<TImage> NewImage(const std::string &name, const TPageLayout &l)
{
    auto img = std::make_shared<TImage>();
    img->name = name;
    img->width = l.cellw;
    img->height = l.cellh;
    img->generation = BackendGeneration();
    AutoCentre(*img);
    int pages = PageCount(l);
    // Trimmed frames start with page -1 and get their UVs, offsets and size from UploadPage as
    // pages arrive.
    if (l.trim) { // the pages say where each frame went
        TImageFrame f;
        f.trimmed = true;
        img->frames.assign(size_t(l.count), f);
        return img;
    }
    // Frame i sits in slot i % perpage of page i / perpage. With cells of 30 x 30 and gutter 1
    // (slots 32 x 32, 4 columns), slot 5 is column 1, row 1, so its pixels start at (33, 33). UVs
    // divide by each page's own size, because the last page may be smaller.
    for (int i = 0; i < l.count; i++) {
        int p = i / l.perpage, slot = i % l.perpage;
        int pw = 0, ph = 0;
        PageSize(l, p, pw, ph);
        float pagew = float(pw), pageh = float(ph);
        int px = (slot % l.cols) * l.slotw + l.gutter, py = (slot / l.cols) * l.sloth + l.gutter;
        TImageFrame f;
        f.page = p;
        f.u0 = px / pagew;
        f.v0 = py / pageh;
        f.u1 = (px + l.cellw) / pagew;
        f.v1 = (py + l.cellh) / pageh;
        f.w = l.cellw;
        f.h = l.cellh;
        img->frames.push_back(f);
    }
    img->pages.reserve(pages);
    return img;
}

bool UploadPage(TImage &img, const TPageLayout &l, const TPage &p)
{
    // Each page must be the next one expected, so pages[k] always holds page k's texture; a stale
    // generation or an out-of-order page returns false, which makes the cutter record a failure.
    if (img.generation != BackendGeneration() || p.index != int(img.pages.size()))
        return false;
    int id = CurrentBackend().CreateTexture(p.rgba.data(), p.w, p.h, l.flags & SPRITE_FILTERED);
    if (id <= 0)
        return false;
    img.pages.push_back(id);
    float pagew = float(p.w), pageh = float(p.h);
    // Only trimmed pages carry placed entries; out-of-range frame numbers are skipped. A frame
    // with nothing lit (w 0) gets page -1, so DrawSprite draws only its rest.
    for (const TPlacedFrame &pf : p.placed) {
        if (pf.frame < 0 || pf.frame >= int(img.frames.size()))
            continue;
        TImageFrame &f = img.frames[pf.frame];
        f.page = pf.w > 0 ? p.index : -1;
        f.u0 = pf.x / pagew;
        f.v0 = pf.y / pageh;
        f.u1 = (pf.x + pf.w) / pagew;
        f.v1 = (pf.y + pf.h) / pageh;
        f.ox = pf.ox, f.oy = pf.oy, f.w = pf.w, f.h = pf.h;
        f.rest = pf.rest;
    }
    return true;
}

std::shared_ptr<TImage> BuildImage(const std::string &name, const uint8_t *rgba, int sheetw, int sheeth, int cellw,
                                   int cellh, int first, int count, int flags, int maxside)
{
    TPageLayout l;
    // LayoutPages resets the layout, so trim stays false and a sheet built here is never trimmed.
    // Null pixels or an invalid layout give nullptr.
    if (!rgba || !LayoutPages(l, sheetw, sheeth, cellw, cellh, first, count, flags, maxside))
        return nullptr;
    auto img = NewImage(name, l);
    TPageCutter c;
    StartPages(c, l, [&](TPage &p) { return UploadPage(*img, l, p); });
    for (int y = 0; y < sheeth; y++)
        CutRow(c, y, rgba + size_t(y) * sheetw * 4);
    // The image is returned only if every page was accepted; a refused page gives nullptr even
    // though earlier pages were uploaded.
    return FinishPages(c) ? img : nullptr;
}

// Decoded straight into pages, each uploaded as soon as it is full.
static std::shared_ptr<TImage> loadimage(const std::string &name, int cellw, int cellh, int first, int count,
                                         int flags)
{
    EmbeddedFile f = FindFile(name);
    if (!f.data)
        return nullptr;
    TPageLayout l;
    std::shared_ptr<TImage> img;
    // The image is created lazily, because `l` is filled in only once the decoder reports the
    // picture's size.
    auto upload = [&](TPage &p) {
        if (!img)
            img = NewImage(name, l);
        return UploadPage(*img, l, p);
    };
    if (!CutPicture(f.data, f.size, cellw, cellh, first, count, flags, PageSide(), l, upload))
        return nullptr;
    return img;
}

// A cell size of 0 makes CutPicture take the whole picture as a single cell.
std::shared_ptr<TImage> LoadSprite(const std::string &name, int flags) { return loadimage(name, 0, 0, 0, 1, flags); }

std::shared_ptr<TImage> LoadSpriteStrip(const std::string &name, int cellw, int cellh, int first, int count,
                                        int flags)
{
    // These are rejected because 0 would silently mean the whole picture in CutPicture.
    if (cellw <= 0 || cellh <= 0)
        return nullptr;
    return loadimage(name, cellw, cellh, first, count, flags);
}

// The black a trimmed frame left out, for the blend modes where black shows:
// the eight cells of a 3 x 3 grid round the stored part, of the white texel.
// Neighbours share whole edges, so no pixel is covered twice or missed.
static void drawtrimmedrest(const TImage &img, const TImageFrame &f, float x, float y)
{
    int blend = drawstate.blend;
    // Nothing is drawn in BLEND_LIGHT, in BLEND_MASK when rest is below 128, or in BLEND_ALPHA
    // when rest is 0.
    if (blend == BLEND_LIGHT || (blend == BLEND_MASK && f.rest < 128) || (blend == BLEND_ALPHA && f.rest == 0))
        return;
    // Grid edges: for an image 64 wide with ox 10 and w 20, the columns are 0-10, 10-30 and 30-64.
    // A frame with nothing lit has xs {0, 0, 0, 64}, so only the last column survives and one
    // full-size quad covers the cell.
    const int xs[4] = {0, f.ox, f.ox + f.w, img.width}, ys[4] = {0, f.oy, f.oy + f.h, img.height};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            if ((i == 1 && j == 1 && f.w > 0) || xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j])
                continue;
            Vertex v[6];
            // The quads use texture 0 with UVs 0..1, and are placed relative to the handle like
            // the stored part.
            QuadVertices(v, xs[i] - img.hx, ys[j] - img.hy, xs[i + 1] - img.hx, ys[j + 1] - img.hy, x, y, 0, 0, 1, 1);
            for (Vertex &k : v) {
                k.r = k.g = k.b = 0;
                // Rest is either 0 or 255 (see backgroundalpha), so alpha is kept for opaque black
                // and zeroed for clear black.
                k.a = f.rest ? k.a : 0;
            }
            SubmitTriangles(0, v, 6);
        }
}

static std::function<void()> loadstep, loadfinish, loadbegin;

// Any of the three may be empty; each Begin/Step/Finish call checks before calling.
void SetImageLoader(std::function<void()> step, std::function<void()> finish, std::function<void()> begin)
{
    loadstep = std::move(step);
    loadfinish = std::move(finish);
    loadbegin = std::move(begin);
}

void BeginImageLoads()
{
    if (auto begin = loadbegin)
        begin();
}

void StepImageLoads()
{
    if (auto step = loadstep) // the loader may unregister itself as it ends
        step();
}

void FinishImageLoads()
{
    if (auto finish = loadfinish) // the loader may unregister itself as it ends
        finish();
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
    // A frame may still be waiting for its page, so all pending loads are finished before the
    // frames are read.
    if (img && img->loading)
        FinishImageLoads();
    if (!img || frame < 0 || frame >= int(img->frames.size()))
        return;
    DrawRecord rec;
    // The record is made before the generation check, so stale images are still recorded.
    if (BeginRecord(rec, "sprite", x, y)) {
        rec.name = img->name;
        rec.frame = frame;
        rec.w = float(img->width);
        rec.h = float(img->height);
        EndRecord(rec);
    }
    const TImageFrame &f = img->frames[frame];
    // Stale textures, or a page not yet uploaded, draw nothing, not even the trimmed rest.
    if (img->generation != BackendGeneration() || f.page >= int(img->pages.size()))
        return;
    if (f.page >= 0 && f.w > 0) {
        Vertex v[6];
        // The stored part's offset within the cell, shifted by the handle, places the quad.
        float x0 = f.ox - img->hx, y0 = f.oy - img->hy;
        QuadVertices(v, x0, y0, x0 + f.w, y0 + f.h, x, y, f.u0, f.v0, f.u1, f.v1);
        SubmitTriangles(img->pages[f.page], v, 6);
    }
    if (f.trimmed)
        drawtrimmedrest(*img, f, x, y);
}

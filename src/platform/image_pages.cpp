// Cutting a sheet into atlas pages row by row, as the decoder delivers it.
#include "platform/decode.h"
#include "platform/image.h"

#include <algorithm>
#include <cstring>

bool LayoutPages(TPageLayout &l, int sheetw, int sheeth, int cellw, int cellh, int first, int count, int flags,
                 int maxside)
{
    // Rejects empty cells or counts, a negative first cell, and cells larger than the sheet.
    if (cellw <= 0 || cellh <= 0 || count <= 0 || first < 0 || cellw > sheetw || cellh > sheeth)
        return false;
    l = TPageLayout{};
    l.sheetw = sheetw, l.sheeth = sheeth, l.cellw = cellw, l.cellh = cellh, l.first = first, l.count = count;
    // Negative flags mean masked and filtered.
    l.flags = flags < 0 ? SPRITE_MASKED | SPRITE_FILTERED : flags;
    l.maxside = maxside;
    // A cell larger than the limit still gets a page of its own.
    l.gutter = count > 1 && cellw + 2 <= maxside && cellh + 2 <= maxside ? 1 : 0;
    l.slotw = cellw + 2 * l.gutter, l.sloth = cellh + 2 * l.gutter;
    // At least one column and one row, even when a slot exceeds maxside.
    l.cols = std::max(1, std::min(count, maxside / l.slotw));
    l.perpage = l.cols * std::max(1, maxside / l.sloth);
    return true;
}

bool TrimmedLayout(const TPageLayout &l) { return l.count > 1 && !(l.flags & SPRITE_FILTERED); }

// Ceiling division: 40 cells at 256 per page gives 1 page, and 257 cells give 2.
int PageCount(const TPageLayout &l) { return (l.count + l.perpage - 1) / l.perpage; }

void PageSize(const TPageLayout &l, int page, int &w, int &h)
{
    // For the 40-cell example: n is 40, so w is 16 × 64 = 1024 and h is 3 rows × 64 = 192.
    int n = std::min(l.perpage, l.count - page * l.perpage); // the last page may be partly filled
    w = std::min(l.cols, n) * l.slotw;
    h = (n + l.cols - 1) / l.cols * l.sloth;
}

// Page p, opened (blank) with every page before it.
static TPage &openpage(TPageCutter &c, int p)
{
    // Pages are appended blank (all zero, so transparent) in index order, keeping open[k] as page
    // sent + k.
    while (c.sent + int(c.open.size()) <= p) {
        TPage page;
        page.index = c.sent + int(c.open.size());
        PageSize(c.l, page.index, page.w, page.h);
        page.rgba.assign(size_t(page.w) * page.h * 4, 0);
        c.open.push_back(std::move(page));
    }
    return c.open[p - c.sent];
}

static void sendpage(TPageCutter &c)
{
    TPage &page = openpage(c, c.sent); // a page the sheet never reached is transparent
    // After the first refusal, later pages are no longer offered to done, but they are still
    // popped and counted so the loop ends.
    if (!c.failed && !c.done(page))
        c.failed = true;
    c.open.pop_front();
    c.sent++;
}

void StartPages(TPageCutter &c, const TPageLayout &l, std::function<bool(TPage &)> done)
{
    c = TPageCutter{};
    c.l = l;
    c.done = std::move(done);
}

// One row of a cell into its slot, repeating the outer pixels `gutter`
// pixels outward so that filtered sampling at a frame's edge never picks up
// the neighbouring frame.
static void putrow(const TPageLayout &l, TPage &page, int slot, int cy, const uint8_t *src)
{
    int w = page.w, g = l.gutter;
    // py already includes the gutter offset but px does not, because the left gutter pixels are
    // written below at row[0..g).
    int px = (slot % l.cols) * l.slotw, py = (slot / l.cols) * l.sloth + g + cy;
    uint8_t *row = &page.rgba[(size_t(py) * w + px) * 4];
    std::memcpy(row + g * 4, src, size_t(l.cellw) * 4);
    if (l.flags & SPRITE_MASKED)
        MaskRow(row + g * 4, l.cellw);
    for (int k = 1; k <= g; k++) {
        std::memcpy(row + (g - k) * 4, row + g * 4, 4);
        std::memcpy(row + (g + l.cellw - 1 + k) * 4, row + (g + l.cellw - 1) * 4, 4);
    }
    size_t bytes = size_t(l.slotw) * 4, stride = size_t(w) * 4;
    // The top and bottom gutter rows copy the whole slot-wide row after its side padding, so each
    // corner repeats the cell's corner pixel.
    for (int k = 1; k <= g && cy == 0; k++)
        std::memcpy(row - k * stride, row, bytes);
    for (int k = 1; k <= g && cy == l.cellh - 1; k++)
        std::memcpy(row + k * stride, row, bytes);
}

void CutRow(TPageCutter &c, int y, const uint8_t *rgba)
{
    const TPageLayout &l = c.l;
    // Partial cells at the right edge or bottom of the sheet are ignored, as are rows past the
    // last whole row of cells.
    int sheetcols = l.sheetw / l.cellw;
    if (c.failed || !rgba || y < 0 || y / l.cellh >= l.sheeth / l.cellh)
        return;
    if (l.trim)
        return TrimRow(c, y, rgba);
    int cy = y % l.cellh;
    for (int col = 0; col < sheetcols; col++) {
        // Cell numbers count row-major from `first`; cells before `first` or past `count` are
        // skipped.
        int cell = (y / l.cellh) * sheetcols + col - l.first;
        if (cell < 0 || cell >= l.count)
            continue;
        int p = cell / l.perpage, slot = cell % l.perpage;
        putrow(l, openpage(c, p), slot, cy, rgba + size_t(col) * l.cellw * 4);
        bool lastofpage = slot == l.perpage - 1 || cell == l.count - 1;
        // Once the bottom row of a page's last cell is written, every page up to p is sent,
        // including earlier pages that are now complete.
        while (cy == l.cellh - 1 && lastofpage && c.sent <= p)
            sendpage(c);
    }
}

bool FinishPages(TPageCutter &c)
{
    if (c.l.trim)
        return FinishTrimmed(c);
    // Pages the sheet never reached are opened blank and sent, so done always sees PageCount
    // pages.
    while (c.sent < PageCount(c.l))
        sendpage(c);
    return !c.failed;
}

bool CutPicture(const uint8_t *data, size_t size, int cellw, int cellh, int first, int count, int flags,
                int maxside, TPageLayout &l, std::function<bool(TPage &)> done)
{
    TPageCutter c;
    RowSink sink;
    // The layout is built when the decoder reports the size; a cell size of 0 or below means one
    // cell covering the whole picture. Returning false stops the decode.
    sink.begin = [&](int w, int h) {
        bool whole = cellw <= 0 || cellh <= 0;
        if (!LayoutPages(l, w, h, whole ? w : cellw, whole ? h : cellh, first, count, flags, maxside))
            return false;
        l.trim = TrimmedLayout(l);
        StartPages(c, l, std::move(done));
        return true;
    };
    sink.row = [&](int y, const uint8_t *rgba) { CutRow(c, y, rgba); };
    // FinishPages runs only if decoding succeeded.
    return DecodeImageRows(data, size, sink) && FinishPages(c);
}

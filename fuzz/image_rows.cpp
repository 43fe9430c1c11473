// The row-by-row decoding the game loads its pictures with, against whole
// decoding of the same bytes, and the pages cut from those rows against
// pages cut from the whole picture. The first six bytes choose the cutting
// (cell width and height, first cell, count, flags, page side); the rest is
// the picture. Whatever the bytes, both roads agree or both refuse.
#include "platform/decode.h"
#include "platform/draw.h"
#include "platform/image.h"

#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

struct Cut {
    int cellw, cellh, first, count, flags, maxside;
};

bool SamePages(const std::vector<TPage> &a, const std::vector<TPage> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); k++)
        if (a[k].index != b[k].index || a[k].w != b[k].w || a[k].h != b[k].h || a[k].rgba != b[k].rgba)
            return false;
    return true;
}

// Pages in order, each of the size the layout gives it.
void CheckPages(const TPageLayout &l, const std::vector<TPage> &pages)
{
    Check(int(pages.size()) == PageCount(l));
    for (size_t k = 0; k < pages.size(); k++) {
        int w = 0, h = 0;
        PageSize(l, int(k), w, h);
        Check(pages[k].index == int(k) && pages[k].w == w && pages[k].h == h);
        Check(pages[k].rgba.size() == size_t(w) * size_t(h) * 4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!data || size < 6)
        return 0;
    Cut c{data[0], data[1], data[2] % 8, data[3] % 16 + 1, data[4] % 4, 8 + data[5] * 4};
    data += 6;
    size -= 6;

    RawImage whole;
    bool wholeok = DecodeImage(data, size, whole);
    RawImage rows;
    RowSink sink;
    int next = 0;
    bool inorder = true;
    sink.begin = [&](int w, int h) {
        rows.width = w, rows.height = h;
        rows.rgba.assign(size_t(w) * size_t(h) * 4, 0);
        return true;
    };
    sink.row = [&](int y, const uint8_t *rgba) {
        inorder = inorder && y == next++ && y < rows.height;
        if (y >= 0 && y < rows.height)
            std::copy(rgba, rgba + size_t(rows.width) * 4, rows.rgba.begin() + long(size_t(y) * rows.width * 4));
    };
    bool rowsok = DecodeImageRows(data, size, sink);
    Check(rowsok == wholeok);
    if (!wholeok)
        return 0;
    Check(inorder && next == whole.height);
    Check(rows.width == whole.width && rows.height == whole.height && rows.rgba == whole.rgba);

    // Pages straight from the bytes, and from the whole picture.
    std::vector<TPage> streamed, cut;
    TPageLayout l;
    bool laid = CutPicture(data, size, c.cellw, c.cellh, c.first, c.count, c.flags, c.maxside, l, [&](TPage &p) {
        streamed.push_back(p);
        return true;
    });
    TPageLayout l2;
    bool whole1 = c.cellw <= 0 || c.cellh <= 0;
    if (!LayoutPages(l2, whole.width, whole.height, whole1 ? whole.width : c.cellw, whole1 ? whole.height : c.cellh,
                     c.first, c.count, c.flags, c.maxside)) {
        Check(!laid);
        return 0;
    }
    Check(laid);
    // Trimmed strips are packed as their frames complete: the whole-picture
    // road below cuts untrimmed pages, so only untrimmed layouts compare here
    // (tests/app checks every trimmed frame against its decoded cell).
    if (TrimmedLayout(l))
        return 0;
    TPageCutter cutter;
    StartPages(cutter, l2, [&](TPage &p) {
        cut.push_back(p);
        return true;
    });
    RowSink feed;
    feed.begin = [](int, int) { return true; };
    feed.row = [&](int y, const uint8_t *rgba) { CutRow(cutter, y, rgba); };
    Check(FeedRows(whole, feed) && FinishPages(cutter));
    CheckPages(l2, cut);
    Check(SamePages(streamed, cut));
    return 0;
}

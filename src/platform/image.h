// The inside of a TImage: frames cut into atlas pages, each page one texture.
#pragma once
#include "platform/draw.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A frame keeps only the part of its cell that can show: the rest of a
// trimmed cell is black, of alpha `rest`, and adds nothing to the additive
// drawing the game does; other blend modes get it back as black quads.
struct TImageFrame {
    int page = -1; // -1: nothing stored (no lit pixel, or not uploaded yet)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int ox = 0, oy = 0, w = 0, h = 0; // the stored part of the cell
    bool trimmed = false;
    uint8_t rest = 0;
};

struct TImage {
    std::string name;
    int width = 0, height = 0; // one frame
    float hx = 0, hy = 0;      // handle, in pixels from the top-left
    std::vector<int> pages;    // texture ids
    std::vector<TImageFrame> frames;
    int generation = 0; // backend that owns the textures
    bool loading = false; // pages still to come from the background loader
    ~TImage();
};

// Pages are kept well below the GL limit: a page is built in memory before
// its upload, and a 16384-pixel page would cost a gigabyte.
enum { IMAGE_PAGE_SIDE = 1024 };
int PageSide(); // the page limit of the current backend

// Where `count` cells of cellw x cellh, from cell `first` of a sheet (left to
// right, top to bottom), go on pages no wider or taller than `maxside`. Each
// cell of a strip gets a one-pixel border repeating its edge.
// A trimmed layout instead packs each frame's lit rectangle onto shelves
// as the frames complete; its pages are known only as they fill.
struct TPageLayout {
    int sheetw = 0, sheeth = 0, cellw = 0, cellh = 0, first = 0, count = 0, flags = 0;
    int gutter = 0, slotw = 0, sloth = 0, cols = 1, perpage = 1;
    bool trim = false;
    int maxside = 0;
};
bool LayoutPages(TPageLayout &l, int sheetw, int sheeth, int cellw, int cellh, int first, int count, int flags,
                 int maxside);
int PageCount(const TPageLayout &l);
bool TrimmedLayout(const TPageLayout &l); // whether CutPicture trims it
void PageSize(const TPageLayout &l, int page, int &w, int &h);

// Where a trimmed page holds frame `frame`: its stored part at (x, y).
struct TPlacedFrame {
    int frame = 0, x = 0, y = 0, ox = 0, oy = 0, w = 0, h = 0;
    uint8_t rest = 0;
};

struct TPage {
    int index = 0, w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::vector<TPlacedFrame> placed; // trimmed layouts only
};

// Fills pages from the sheet's rows, given top to bottom, so the whole sheet
// never has to exist. A page goes to `done` as soon as its last cell is
// complete (pages complete in order); its pixels are dropped after. Cells
// missing from the sheet stay transparent.
struct TPageCutter {
    TPageLayout l;
    std::deque<TPage> open; // pages sent.. being filled (several when cells sit side by side)
    int sent = 0;
    bool failed = false;
    std::function<bool(TPage &)> done;
    // trimmed layouts: one row of cells as it arrives, and the shelf being filled
    std::vector<uint8_t> cellrow;
    int shelfx = 0, shelfy = 0, shelfh = 0;
};
void StartPages(TPageCutter &c, const TPageLayout &l, std::function<bool(TPage &)> done);
void CutRow(TPageCutter &c, int y, const uint8_t *rgba);
bool FinishPages(TPageCutter &c); // sends the rest; false if a page was refused
// The trimmed layout's halves of CutRow and FinishPages.
void TrimRow(TPageCutter &c, int y, const uint8_t *rgba);
bool FinishTrimmed(TPageCutter &c);
void MaskRow(uint8_t *rgba, int pixels); // black pixels become transparent

// Decodes an encoded picture straight into pages; cellw <= 0 takes the whole
// sheet as one cell. `l` is set once the sheet's size is known. Strips that
// are not filtered are trimmed.
bool CutPicture(const uint8_t *data, size_t size, int cellw, int cellh, int first, int count, int flags,
                int maxside, TPageLayout &l, std::function<bool(TPage &)> done);

void StepImageLoads(); // a slice of the background loading; ShowFrame runs it

// An image with its frames laid out and no pages yet; UploadPage adds them.
std::shared_ptr<TImage> NewImage(const std::string &name, const TPageLayout &l);
void AutoCentre(TImage &img); // the handle AutoCentreSprites gives a new image
bool UploadPage(TImage &img, const TPageLayout &l, const TPage &p);

// BuildImage over a decoded sheet in memory.
std::shared_ptr<TImage> BuildImage(const std::string &name, const uint8_t *rgba, int sheetw, int sheeth, int cellw,
                                   int cellh, int first, int count, int flags, int maxside);

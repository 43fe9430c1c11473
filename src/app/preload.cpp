#include "app/preload.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "assets/embedded_table.h"
#include "platform/embedded.h"
#include "platform/image.h"

namespace {

// Inflating is most of the loading time, so two decoders each take the next
// picture not yet taken, and start-up uploads every page as soon as it is
// cut, whichever picture it belongs to. Pages waiting for upload are capped
// in bytes, so the look-ahead adds little to the peak memory.
enum { DECODERS = 2 };
constexpr size_t MAXAHEAD = 16u * 1024 * 1024;

// A page of picture `order`, or (last) the end of that picture.
struct Piece {
    int order = 0;
    bool last = false, ok = false;
    TPageLayout layout;
    TPage page;
};

struct Built {
    std::shared_ptr<TImage> img;
    bool done = false, ok = true;
    bool deferred = false; // handed out before its pages: completes in the background
};

std::mutex lock;
std::condition_variable changed;
std::deque<Piece> queue;
size_t ahead = 0; // bytes of pixels in the queue
std::vector<int> orders; // pictures in the order the decoders take them
size_t nextorder = 0;    // the next of them a decoder takes
size_t firststrip = 0;   // where the strips begin in `orders`
bool stripsopen = false; // strips may be decoded now
bool stopping = false;
bool loadended = false; // start-up has asked for its last picture
int pageside = IMAGE_PAGE_SIDE;
std::thread decoders[DECODERS];
Built built[NOASSETS + 1]; // on the main thread only

bool ispicture(const TAsset &a) { return (a.kind == ASSET_IMAGE || a.kind == ASSET_STRIP) && AssetEmbedded(a); }

bool push(Piece &&p)
{
    std::unique_lock<std::mutex> hold(lock);
    size_t need = p.page.rgba.size();
    changed.wait(hold, [&] { return stopping || ahead == 0 || ahead + need <= MAXAHEAD; });
    if (stopping)
        return false;
    ahead += need;
    queue.push_back(std::move(p));
    changed.notify_all();
    return true;
}

int takeorder()
{
    std::unique_lock<std::mutex> hold(lock);
    // On two cores, strips decoded during start-up would slow the pictures
    // it waits for; the main menu draws none: they begin when asked for.
    changed.wait(hold, [] { return stopping || stripsopen || nextorder < firststrip || nextorder >= orders.size(); });
    return stopping || nextorder >= orders.size() ? 0 : orders[nextorder++];
}

void openstrips()
{
    std::lock_guard<std::mutex> hold(lock);
    stripsopen = true;
    changed.notify_all();
}

// Single pictures first: start-up waits for them, while strips, which only
// a match, a replay or the editor draws, wait until one of those is near.
void makeorders()
{
    orders.clear();
    for (int strips = 0; strips < 2; strips++) {
        if (strips)
            firststrip = orders.size();
        for (int i = 1; i <= NOASSETS; i++)
            if (ispicture(catalogue[i]) && (catalogue[i].kind == ASSET_STRIP) == bool(strips))
                orders.push_back(i);
    }
}

// A decoded picture no longer needs the executable's copy of its file: its
// pages go back to the system (tens of megabytes in all). Only the copy the
// executable carries, never a file registered from elsewhere.
void releasecarried(const char *name, const EmbeddedFile &f)
{
    for (const TEmbeddedBlob *b = EmbeddedTable(); b->name; b++)
        if (b->data == f.data && strcmp(b->name, name) == 0)
            ReleaseCarriedBytes(f.data, f.size);
}

void cutall()
{
    for (int i = takeorder(); i > 0; i = takeorder()) {
        const TAsset &a = catalogue[i];
        EmbeddedFile f = FindFile(a.name);
        int cellw = a.kind == ASSET_STRIP ? a.cellw : 0, cellh = a.kind == ASSET_STRIP ? a.cellh : 0;
        Piece end;
        end.order = i;
        end.last = true;
        auto send = [&](TPage &p) {
            Piece piece;
            piece.order = i;
            piece.layout = end.layout;
            piece.page = std::move(p);
            return push(std::move(piece));
        };
        end.ok = f.data && CutPicture(f.data, f.size, cellw, cellh, 0, a.frames, a.flags, pageside, end.layout, send);
        releasecarried(a.name, f);
        if (!push(std::move(end)))
            return;
    }
}

void endpicture(Built &b, int order, bool ok)
{
    b.done = true;
    b.ok = b.ok && ok;
    if (!b.deferred)
        return;
    if (b.img)
        b.img->loading = false;
    if (!b.ok && catalogue[order].image && *catalogue[order].image == b.img)
        *catalogue[order].image = nullptr; // as a picture that failed at start-up
    b = Built();
}

// Uploads the next cut page, or notes the end of a picture; without `wait`
// only when one is ready. False when none was.
bool takepiece(bool wait)
{
    Piece p;
    {
        std::unique_lock<std::mutex> hold(lock);
        if (wait)
            changed.wait(hold, [&] { return !queue.empty(); });
        if (queue.empty())
            return false;
        p = std::move(queue.front());
        queue.pop_front();
        ahead -= p.page.rgba.size();
        changed.notify_all();
    }
    Built &b = built[p.order];
    if (p.last) {
        endpicture(b, p.order, p.ok);
        return true;
    }
    if (!b.img)
        b.img = NewImage(catalogue[p.order].name, p.layout);
    b.ok = b.ok && UploadPage(*b.img, p.layout, p.page);
    return true;
}

int deferredleft()
{
    int n = 0;
    for (const Built &b : built)
        n += b.deferred;
    return n;
}

// Between two frames: the pages already cut, a few at most, so a frame of
// the menu is not held up.
void steploading()
{
    for (int n = 0; n < 4 && deferredleft() > 0 && takepiece(false); n++) {
    }
    if (loadended && deferredleft() == 0)
        stoppreload();
}

void finishloading()
{
    openstrips();
    while (deferredleft() > 0)
        takepiece(true);
    if (loadended) // else start-up still takes pictures from the decoders
        stoppreload();
}

} // namespace

void startpreload(int maxside)
{
    stoppreload();
    static bool stopsatexit = false;
    if (!stopsatexit) // a process may end while strips still load: the decoders go first
        stopsatexit = std::atexit(stoppreload) == 0;
    // Pages come and go by the megabyte; mapped, not pooled, they go back
    // to the system when freed instead of staying in a thread's arena.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    stopping = false;
    loadended = false;
    stripsopen = false;
    makeorders();
    nextorder = 0;
    pageside = maxside;
    for (std::thread &t : decoders)
        t = std::thread(cutall);
}

std::shared_ptr<TImage> takepreloaded(const TAsset &a)
{
    if (a.order < 1 || a.order > NOASSETS || !ispicture(a) || !decoders[0].joinable())
        return nullptr;
    Built &b = built[a.order];
    if (!b.done && a.kind == ASSET_STRIP)
        openstrips();
    while (!b.done)
        takepiece(true);
    std::shared_ptr<TImage> img = b.ok ? b.img : nullptr;
    if (img)
        AutoCentre(*img); // as if loaded now: the setting may have changed since
    b = Built();
    return img;
}

std::shared_ptr<TImage> deferpreloaded(const TAsset &a)
{
    TPageLayout l;
    if (a.order < 1 || a.order > NOASSETS || a.kind != ASSET_STRIP || !ispicture(a) || !decoders[0].joinable() ||
        !LayoutPages(l, a.width, a.height, a.cellw, a.cellh, 0, a.frames, a.flags, pageside))
        return takepreloaded(a);
    l.trim = TrimmedLayout(l);
    if (!l.trim) // its frames are known only from its layout: wait for it
        return takepreloaded(a);
    Built &b = built[a.order];
    if (b.done) // already complete
        return takepreloaded(a);
    if (!b.img)
        b.img = NewImage(a.name, l);
    AutoCentre(*b.img);
    b.img->loading = true;
    b.deferred = true;
    SetImageLoader(steploading, finishloading, openstrips);
    return b.img;
}

void endpreload(bool background)
{
    loadended = true;
    if (!background || deferredleft() == 0)
        finishloading();
}

void stoppreload()
{
    SetImageLoader(nullptr, nullptr);
    for (Built &b : built)
        if (b.deferred && b.img)
            b.img->loading = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        changed.notify_all();
    }
    for (std::thread &t : decoders)
        if (t.joinable())
            t.join();
    std::lock_guard<std::mutex> hold(lock);
    queue.clear();
    ahead = 0;
    for (Built &b : built)
        b = Built();
}

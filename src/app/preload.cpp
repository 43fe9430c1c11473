#include "app/preload.h"

#include <malloc.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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
};

std::mutex lock;
std::condition_variable changed;
std::deque<Piece> queue;
size_t ahead = 0; // bytes of pixels in the queue
int nextorder = 1; // the next picture a decoder takes
bool stopping = false;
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
    std::lock_guard<std::mutex> hold(lock);
    while (nextorder <= NOASSETS && !ispicture(catalogue[nextorder]))
        nextorder++;
    return stopping || nextorder > NOASSETS ? 0 : nextorder++;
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
        if (!push(std::move(end)))
            return;
    }
}

// Uploads the next cut page, or notes the end of a picture.
void takepiece()
{
    Piece p;
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return !queue.empty(); });
        p = std::move(queue.front());
        queue.pop_front();
        ahead -= p.page.rgba.size();
        changed.notify_all();
    }
    Built &b = built[p.order];
    if (p.last) {
        b.done = true;
        b.ok = b.ok && p.ok;
        return;
    }
    if (!b.img)
        b.img = NewImage(catalogue[p.order].name, p.layout);
    b.ok = b.ok && UploadPage(*b.img, p.layout, p.page);
}

} // namespace

void startpreload(int maxside)
{
    stoppreload();
    // Pages come and go by the megabyte; mapped, not pooled, they go back
    // to the system when freed instead of staying in a thread's arena.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    stopping = false;
    nextorder = 1;
    pageside = maxside;
    for (std::thread &t : decoders)
        t = std::thread(cutall);
}

std::shared_ptr<TImage> takepreloaded(const TAsset &a)
{
    if (a.order < 1 || a.order > NOASSETS || !ispicture(a) || !decoders[0].joinable())
        return nullptr;
    Built &b = built[a.order];
    while (!b.done)
        takepiece();
    std::shared_ptr<TImage> img = b.ok ? b.img : nullptr;
    if (img)
        AutoCentre(*img); // as if loaded now: the setting may have changed since
    b = Built();
    return img;
}

void stoppreload()
{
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

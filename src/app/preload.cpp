#include "app/preload.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "assets/catalogue.h"
#include "platform/embedded.h"

namespace {

// Decoded but not yet taken pixels are capped, so the lookahead cannot add
// more than one picture (or 32 MB of smaller ones) to the peak memory.
constexpr size_t MAXAHEAD = 8u * 1024 * 1024; // pixels

struct Slot {
    bool done = false, ok = false;
    RawImage raw;
};

std::mutex lock;
std::condition_variable changed;
Slot slots[NOASSETS + 1];
size_t ahead = 0;
bool stopping = false;
std::thread worker;

bool ispicture(const TAsset &a) { return (a.kind == ASSET_IMAGE || a.kind == ASSET_STRIP) && AssetEmbedded(a); }

void decodeall()
{
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (!ispicture(a))
            continue;
        {
            std::unique_lock<std::mutex> hold(lock);
            size_t need = (size_t)a.width * a.height;
            changed.wait(hold, [&] { return stopping || ahead == 0 || ahead + need <= MAXAHEAD; });
            if (stopping)
                return;
        }
        RawImage raw;
        EmbeddedFile f = FindFile(a.name);
        bool ok = f.data && DecodeImage(f.data, f.size, raw);
        std::lock_guard<std::mutex> hold(lock);
        ahead += (size_t)raw.width * raw.height;
        slots[i].raw = std::move(raw);
        slots[i].ok = ok;
        slots[i].done = true;
        changed.notify_all();
    }
}

} // namespace

void startpreload()
{
    stoppreload();
    stopping = false;
    worker = std::thread(decodeall);
}

bool takepreloaded(int order, RawImage &out)
{
    if (order < 1 || order > NOASSETS || !ispicture(catalogue[order]) || !worker.joinable())
        return false;
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return slots[order].done; });
    Slot &s = slots[order];
    bool ok = s.ok;
    ahead -= (size_t)s.raw.width * s.raw.height;
    out = std::move(s.raw);
    s = Slot();
    changed.notify_all();
    return ok;
}

void stoppreload()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        changed.notify_all();
    }
    if (worker.joinable())
        worker.join();
    std::lock_guard<std::mutex> hold(lock);
    for (Slot &s : slots)
        s = Slot();
    ahead = 0;
}

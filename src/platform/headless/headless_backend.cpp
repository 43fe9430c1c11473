#include "platform/headless/headless.h"
#include "platform/display.h"
#include "platform/headless/raster.h"
#include "platform/input.h"
#include "platform/mixer.h"
#include "platform/scaling.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Draws since the last clear wait here and are rasterised only when somebody
// reads the screen: the simulator and most tests never look at pixels.
struct PendingRun {
    std::shared_ptr<SoftTexture> tex;
    int blend;
    size_t first, count;
};

enum { PENDING_LIMIT = 1 << 20 }; // vertices held before they are drawn anyway

// The virtual clock counts 1/600 ms so that a sixtieth of a second is a
// whole number of ticks: 60 frames are exactly 1000 ms, never 999.
enum { TICKS_PER_MS = 600, TICKS_PER_FRAME = 10000 };

class HeadlessBackend : public Backend {
public:
    int width = 0, height = 0, depth = 0, rate = 0;
    int refuseddepth = -1; // a depth ChangeDisplayMode refuses, as a screen without that mode
    std::string title, question;
    bool mousevisible = true;
    int64_t clock = 0;   // ticks
    int64_t mixcarry = 0; // ticks not yet turned into whole sound frames
    int answer = 0;
    int frames = 0;
    int maxtexture = 4096;
    int nexttexture = 1;
    std::vector<DrawRecord> drawn, lastframe;
    std::unordered_map<int, std::shared_ptr<SoftTexture>> textures;
    std::shared_ptr<SoftTexture> white = std::make_shared<SoftTexture>();
    SoftTarget screen;
    bool clearpending = false;
    int clearcolour[3] = {0, 0, 0};
    std::vector<Vertex> pendingv;
    std::vector<PendingRun> pending;

    int OpenDisplay(int w, int h, int d, int hz) override
    {
        if (!ChangeDisplayMode(w, h, d, hz))
            return 0;
        clearpending = false;
        pending.clear();
        pendingv.clear();
        return 1;
    }
    // The refused depth fails here and so in OpenDisplay too: a screen
    // without that mode.
    int ChangeDisplayMode(int w, int h, int d, int hz) override
    {
        if (d == refuseddepth || w <= 0 || h <= 0 || w > 16384 || h > 16384)
            return 0;
        width = w;
        height = h;
        depth = d;
        rate = hz;
        SoftResize(screen, w, h);
        return 1;
    }
    int DisplayWidth() override { return width; }
    int DisplayHeight() override { return height; }
    int DisplayDepth() override { return depth; }
    TScaling window; // the window a test says the picture shows in
    int AskYesNo(const std::string &text) override
    {
        question = text;
        return answer;
    }
    void SetWindowTitle(const std::string &t) override { title = t; }
    void SetMouseVisible(bool v) override { mousevisible = v; }

    int CreateTexture(const uint8_t *rgba, int w, int h, bool filtered) override
    {
        if (!rgba || w <= 0 || h <= 0 || w > maxtexture || h > maxtexture)
            return 0; // as a GL driver refuses what exceeds its limit
        auto t = std::make_shared<SoftTexture>();
        t->width = w;
        t->height = h;
        t->filtered = filtered;
        t->rgba.assign(rgba, rgba + size_t(w) * h * 4);
        int id = nexttexture++;
        textures[id] = t;
        return id;
    }
    void DeleteTexture(int id) override { textures.erase(id); }
    int MaxTextureSize() override { return maxtexture; }

    void DrawTriangles(int texture, int blend, const Vertex *v, size_t count) override
    {
        // a run nobody looks at (the simulator) skips the software pixels too
        if (!v || count < 3 || width <= 0 || !recording)
            return;
        std::shared_ptr<SoftTexture> tex = white;
        if (texture != 0) {
            auto it = textures.find(texture);
            if (it == textures.end())
                return;
            tex = it->second;
        }
        if (!pending.empty() && pending.back().tex == tex && pending.back().blend == blend)
            pending.back().count += count;
        else
            pending.push_back({tex, blend, pendingv.size(), count});
        pendingv.insert(pendingv.end(), v, v + count);
        if (pendingv.size() > PENDING_LIMIT)
            Flush();
    }
    void Flush()
    {
        if (clearpending) {
            SoftClear(screen, clearcolour[0], clearcolour[1], clearcolour[2]);
            clearpending = false;
        }
        for (auto &run : pending)
            SoftTriangles(screen, *run.tex, run.blend, &pendingv[run.first], run.count);
        pending.clear();
        pendingv.clear();
    }
    void Clear(int r, int g, int b) override
    {
        // the fill waits for a reader too: most headless frames are never looked at
        pending.clear();
        pendingv.clear();
        clearpending = true;
        clearcolour[0] = r, clearcolour[1] = g, clearcolour[2] = b;
    }
    void Present(int) override
    {
        lastframe.swap(drawn);
        drawn.clear();
        frames++;
        Advance(TICKS_PER_FRAME);
    }
    void ReadPixels(int x, int y, int w, int h, uint8_t *bgr) override
    {
        Flush();
        for (int row = 0; row < h; row++)
            for (int col = 0; col < w; col++) {
                uint8_t *dst = bgr + (size_t(row) * w + col) * 3;
                int sx = x + col, sy = y + row;
                bool on = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
                const uint8_t *src = on ? &screen.bgr[(size_t(sy) * screen.width + sx) * 3] : nullptr;
                for (int i = 0; i < 3; i++)
                    dst[i] = src ? src[i] : 0;
            }
    }
    void PumpEvents() override {}
    int Milliseconds() override { return int(clock / TICKS_PER_MS); }
    void Delay(int ms) override { Advance(int64_t(ms) * TICKS_PER_MS); }
    bool recording = true;
    bool WantsRecords() const override { return recording; }
    void Record(const DrawRecord &r) override { drawn.push_back(r); }

    // Time moves only here; the sound channels move with it.
    void Advance(int64_t ticks)
    {
        if (ticks <= 0)
            return;
        clock += ticks;
        int64_t scaled = ticks * MIX_RATE + mixcarry; // sound frames times 1000 * TICKS_PER_MS
        int64_t unit = int64_t(1000) * TICKS_PER_MS;
        mixcarry = scaled % unit;
        for (int64_t frames = scaled / unit; frames > 0; frames -= 1 << 30)
            MixAudio(nullptr, int(std::min<int64_t>(frames, 1 << 30)));
    }
};

HeadlessBackend *headless()
{
    if (CurrentBackendKind() != BackendKind::Headless)
        return nullptr;
    return static_cast<HeadlessBackend *>(&CurrentBackend());
}

const std::vector<DrawRecord> none;

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

const std::vector<DrawRecord> &HeadlessDrawList() { return headless() ? headless()->drawn : none; }
const std::vector<DrawRecord> &HeadlessLastFrame() { return headless() ? headless()->lastframe : none; }
void HeadlessSetAnswer(int yesno)
{
    if (headless())
        headless()->answer = yesno;
}
void HeadlessAdvanceClock(int ms)
{
    if (headless())
        headless()->Advance(int64_t(ms) * TICKS_PER_MS);
}
void HeadlessRecordDraws(bool on)
{
    if (headless())
        headless()->recording = on;
}
int HeadlessFramesShown() { return headless() ? headless()->frames : 0; }
void HeadlessSetMaxTextureSize(int side)
{
    if (headless() && side > 0)
        headless()->maxtexture = side;
}
int HeadlessTextureCount() { return headless() ? int(headless()->textures.size()) : 0; }
void HeadlessSetWindow(int windoww, int windowh, int drawablew, int drawableh)
{
    if (headless())
        headless()->window = FitPicture(headless()->width, headless()->height, windoww, windowh, drawablew, drawableh);
}
void HeadlessPointerAt(int wx, int wy)
{
    if (!headless())
        return;
    int px = 0, py = 0;
    WindowToPicture(headless()->window, wx, wy, px, py);
    InputPointer(px, py);
}
int HeadlessDisplayDepth() { return headless() ? headless()->depth : 0; }
void HeadlessRefuseDepth(int depth)
{
    if (headless())
        headless()->refuseddepth = depth;
}
int HeadlessDisplayRate() { return headless() ? headless()->rate : 0; }
std::string HeadlessWindowTitle() { return headless() ? headless()->title : ""; }
std::string HeadlessLastQuestion() { return headless() ? headless()->question : ""; }
bool HeadlessMouseVisible() { return headless() ? headless()->mousevisible : true; }

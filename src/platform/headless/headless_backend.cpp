#include "platform/headless/headless.h"
#include "platform/display.h"

namespace {

class HeadlessBackend : public Backend {
public:
    int width = 0, height = 0;
    double clock = 0;
    int answer = 0;
    int frames = 0;
    std::vector<DrawRecord> drawn, lastframe;

    int OpenDisplay(int w, int h, int, int) override
    {
        width = w;
        height = h;
        return 1;
    }
    int DisplayWidth() override { return width; }
    int DisplayHeight() override { return height; }
    int AskYesNo(const std::string &) override { return answer; }
    int CreateTexture(const uint8_t *, int, int, bool) override { return 1; }
    void DeleteTexture(int) override {}
    int MaxTextureSize() override { return 16384; }
    void DrawTriangles(int, int, const Vertex *, size_t) override {}
    void Clear(int, int, int) override {}
    void Present(int) override
    {
        lastframe.swap(drawn);
        drawn.clear();
        clock += 1000.0 / 60;
        frames++;
    }
    void ReadPixels(int, int, int w, int h, uint8_t *bgr) override
    {
        for (size_t i = 0; i < size_t(w) * h * 3; i++)
            bgr[i] = 0;
    }
    void PumpEvents() override {}
    int Milliseconds() override { return int(clock); }
    void Delay(int ms) override { clock += ms; }
    bool WantsRecords() const override { return true; }
    void Record(const DrawRecord &r) override { drawn.push_back(r); }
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
        headless()->clock += ms;
}
int HeadlessFramesShown() { return headless() ? headless()->frames : 0; }

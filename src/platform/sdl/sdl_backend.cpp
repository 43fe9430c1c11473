#include "platform/sdl/sdl_backend.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_gl.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_x11.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

class SdlBackend : public Backend {
public:
    SDL_Window *window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0, height = 0, depth = 0;
    bool vsync = false;
    FramePacer pacer;
    std::string title = "Vexidor";
    bool mousevisible = true;

    ~SdlBackend() override { CloseDisplay(); }

    int HaveDisplay() override;
    int OpenDisplay(int w, int h, int depth, int hz) override;
    void CloseDisplay() override;
    int ChangeDisplayMode(int w, int h, int depth, int hz) override;
    void setpacing(bool full, int hz);
    void windowsize(int w, int h, int &ww, int &wh);
    void WindowedSize(int &w, int &h) override;
    int DisplayDepth() override { return window ? depth : 0; }
    int DisplayWidth() override { return width; }
    int DisplayHeight() override { return height; }
    void SetWindowTitle(const std::string &t) override
    {
        title = t;
        if (window)
            SDL_SetWindowTitle(window, t.c_str());
    }
    void SetMouseVisible(bool on) override
    {
        mousevisible = on;
        if (window)
            SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
    }
    int AskYesNo(const std::string &text) override;

    int CreateTexture(const uint8_t *rgba, int w, int h, bool filtered) override
    {
        return context ? GlCreateTexture(rgba, w, h, filtered) : 0;
    }
    void DeleteTexture(int id) override
    {
        if (context)
            GlDeleteTexture(id);
    }
    int MaxTextureSize() override { return context ? GlMaxTextureSize() : 1024; }
    void DrawTriangles(int texture, int blend, const Vertex *v, size_t count) override
    {
        if (context)
            GlDraw(texture, blend, v, count);
    }
    void Clear(int r, int g, int b) override
    {
        if (context)
            GlClear(r, g, b);
    }
    void Present(int sync) override;
    void ReadPixels(int x, int y, int w, int h, uint8_t *bgr) override;

    void PumpEvents() override { SdlPumpEvents(); }
    int Milliseconds() override { return int(SDL_GetTicks()); }
    void Delay(int ms) override { SDL_Delay(ms > 0 ? Uint32(ms) : 0); }
    void LockAudio() override { SdlAudioLock(); }
    void UnlockAudio() override { SdlAudioUnlock(); }
};

double nowms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Only a real desktop session counts: without one SDL would fall through to
// a driver that shows nothing, and the game would run on unseen.
int SdlBackend::HaveDisplay()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver && (strcmp(driver, "x11") == 0 || strcmp(driver, "wayland") == 0);
}

// The window's size: the one asked for when it fits the usable desktop,
// else the largest whole multiple of the picture that does. A window opened
// full screen comes back to it too.
void SdlBackend::windowsize(int w, int h, int &ww, int &wh)
{
    SDL_Rect usable{0, 0, w, h};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = SDL_Rect{0, 0, w, h};
    if (windoww > 0 && windowh > 0 && windoww <= usable.w && windowh <= usable.h) {
        ww = windoww;
        wh = windowh;
        return;
    }
    int k = LargestMultiple(usable.w, usable.h, w, h);
    ww = w * k;
    wh = h * k;
}

int SdlBackend::OpenDisplay(int w, int h, int d, int hz)
{
    CloseDisplay();
    if (w <= 0 || h <= 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "vexidor: no video: %s\n", SDL_GetError());
        return 0;
    }
    bool full = d != 0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    windowsize(w, h, windoww, windowh);
    // Full screen covers the desktop at its own mode; the monitor is never switched.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windoww, windowh, flags);
    if (window)
        context = SDL_GL_CreateContext(window);
    if (!context || !GlInit(w, h) || !PictureOpen(w, h, d)) {
        fprintf(stderr, "vexidor: no OpenGL 3.3 context: %s\n", SDL_GetError());
        CloseDisplay();
        return 0;
    }
    SDL_SetWindowMinimumSize(window, w / 2, h / 2);
    width = w;
    height = h;
    depth = d;
    PictureFitWindow(window);
    SdlEventsSetWindow(window);
    SdlWatchDisplay(window);
    setpacing(full, hz);
    SDL_ShowCursor(mousevisible ? SDL_ENABLE : SDL_DISABLE);
    SdlAudioOpen();
    return 1;
}

void SdlBackend::setpacing(bool full, int hz)
{
    // Vsync paces only when the screen really runs at the asked rate.
    SDL_DisplayMode mode{};
    vsync = full && SDL_GetWindowDisplayMode(window, &mode) == 0 && hz > 0 &&
            abs(mode.refresh_rate - hz) <= 1 && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync)
        SDL_GL_SetSwapInterval(0);
    pacer = FramePacer{};
    pacer.period = 1000.0 / (hz > 0 ? hz : 60);
}

// Closing the window would take the OpenGL context and every texture with
// it, so the mode changes on the open window instead; only the picture's
// target is made again for another depth.
int SdlBackend::ChangeDisplayMode(int w, int h, int d, int hz)
{
    if (!window || !context)
        return OpenDisplay(w, h, d, hz);
    bool full = d != 0;
    if (full && !depth)
        WindowedSize(windoww, windowh); // what leaving full screen comes back to
    if (SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        fprintf(stderr, "vexidor: cannot change the display: %s\n", SDL_GetError());
        return 0;
    }
    if ((w != width || h != height || d != depth) && !PictureOpen(w, h, d)) {
        fprintf(stderr, "vexidor: no %dx%d %d-bit picture\n", w, h, d);
        PictureOpen(width, height, depth);
        return 0;
    }
    width = w;
    height = h;
    depth = d;
    PictureFitWindow(window);
    setpacing(full, hz);
    return 1;
}

// While full screen, the size the window had before it.
void SdlBackend::WindowedSize(int &w, int &h)
{
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        SDL_GetWindowSize(window, &windoww, &windowh);
    w = windoww;
    h = windowh;
}

void SdlBackend::CloseDisplay()
{
    SdlAudioClose();
    SdlUnwatchDisplay();
    SdlEventsSetWindow(nullptr);
    if (context) {
        PictureClose();
        GlShutdown();
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    width = height = depth = 0;
}

int SdlBackend::AskYesNo(const std::string &text)
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int answer = 0;
    // Without a screen to ask on, the game runs in a window; say so once,
    // or a user who never saw the question cannot tell why.
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        static bool told = false;
        if (!told)
            fprintf(stderr, "vexidor: cannot ask \"%s\" (%s); running in a window\n",
                    text.c_str(), SDL_GetError());
        told = true;
        return 0;
    }
    return answer == 1 ? 1 : 0;
}

void SdlBackend::Present(int sync)
{
    if (!context)
        return;
    GlFlush();
    PicturePresent();
    SDL_GL_SwapWindow(window);
    PictureAfterSwap();
    GlEndFrame();
    if (sync != 0 && !vsync) {
        double sleep = pacer.Next(nowms());
        if (sleep > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(sleep));
    }
    SdlAudioAdvance(Milliseconds());
    SdlPumpEvents();
}

void SdlBackend::ReadPixels(int x, int y, int w, int h, uint8_t *bgr)
{
    if (!bgr || w <= 0 || h <= 0)
        return;
    if (context) {
        GlReadPixels(x, y, w, h, bgr);
        return;
    }
    for (size_t i = 0; i < size_t(w) * h * 3; i++)
        bgr[i] = 0;
}

} // namespace

std::unique_ptr<Backend> CreateSdlBackend()
{
    // SDL would turn SIGINT and SIGTERM into a quit event that nobody reads
    // while the question box is up; the default action ends the game at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return std::make_unique<SdlBackend>();
}

void SdlSetBatching(bool on) { GlSetBatching(on); }
void SdlSetOffscreenPicture(bool on) { PictureSetOffscreen(on); }
int SdlDrawCallsLastFrame() { return GlDrawCallsLastFrame(); }

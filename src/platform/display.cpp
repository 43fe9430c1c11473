#include "platform/display.h"
#include "platform/image.h"
#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_backend.h"

#include <cstdlib>
#include <memory>

// Never destroyed at exit: globals released during static destruction may
// still reach it.
static Backend *backend;
static BackendKind backendkind = BackendKind::Headless;
static int generation;
static int fullscreendepth = 16; // what Alt+Enter goes full screen at
static int toggledto = -1;

// Runs at exit before any global is destroyed: from then on images and fonts
// let their textures go with the process instead of calling a backend whose
// own tables may already be gone.
static void forgettextures() { generation++; }

void UseBackend(BackendKind kind)
{
    static bool registered;
    if (!registered) {
        registered = true;
        std::atexit(forgettextures);
    }
    if (backend) {
        backend->CloseDisplay();
        delete backend;
    }
    backendkind = kind;
    if (kind == BackendKind::Sdl)
        backend = CreateSdlBackend().release();
    else
        backend = CreateHeadlessBackend().release();
    generation++;
    fullscreendepth = 16;
    toggledto = -1;
    // the selected font and the playing channels belonged to the old backend
    ResetDrawState();
    ResetSound();
}

int BackendGeneration() { return generation; }

BackendKind CurrentBackendKind() { return backendkind; }

Backend &CurrentBackend()
{
    if (!backend)
        UseBackend(BackendKind::Headless);
    return *backend;
}

void SetFullScreenDepth(int depth)
{
    if (depth == 16 || depth == 32)
        fullscreendepth = depth;
}

int HaveDisplay() { return CurrentBackend().HaveDisplay(); }
int OpenDisplay(int w, int h, int depth, int hz)
{
    SetFullScreenDepth(depth);
    toggledto = -1;
    return CurrentBackend().OpenDisplay(w, h, depth, hz);
}
static void (*closinghook)();
void SetDisplayClosingHook(void (*hook)()) { closinghook = hook; }
void CloseDisplay()
{
    if (closinghook && CurrentBackend().DisplayWidth() > 0)
        closinghook();
    CurrentBackend().CloseDisplay();
}
int ChangeDisplayMode(int w, int h, int depth, int hz)
{
    int ok = CurrentBackend().ChangeDisplayMode(w, h, depth, hz);
    if (ok)
        SetFullScreenDepth(depth);
    return ok;
}
void SetWindowedSize(int w, int h) { CurrentBackend().SetWindowedSize(w, h); }
void WindowedSize(int &w, int &h) { CurrentBackend().WindowedSize(w, h); }
int DisplayFullScreen() { return CurrentBackend().DisplayDepth() != 0; }

void ToggleFullScreen()
{
    Backend &b = CurrentBackend();
    int depth = b.DisplayDepth() ? 0 : fullscreendepth;
    if (b.DisplayWidth() > 0 && ChangeDisplayMode(b.DisplayWidth(), b.DisplayHeight(), depth, 60))
        toggledto = depth;
}

int TakeDisplayToggle()
{
    int d = toggledto;
    toggledto = -1;
    return d;
}
static bool (*showhook)();

void SetShowHook(bool (*hook)()) { showhook = hook; }

void ShowFrame(int sync)
{
    if (showhook && !showhook())
        return;
    // the backend reads new events while presenting: they are the next frame's
    InputNewFrame();
    StepImageLoads(); // pictures loading in the background move on between frames
    CurrentBackend().Present(sync);
}
int DisplayWidth() { return CurrentBackend().DisplayWidth(); }
int DisplayHeight() { return CurrentBackend().DisplayHeight(); }
void SetWindowTitle(const std::string &title) { CurrentBackend().SetWindowTitle(title); }
void SetMouseVisible(bool visible) { CurrentBackend().SetMouseVisible(visible); }
int AskYesNo(const std::string &text) { return CurrentBackend().AskYesNo(text); }

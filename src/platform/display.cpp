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

int OpenDisplay(int w, int h, int depth, int hz) { return CurrentBackend().OpenDisplay(w, h, depth, hz); }
void CloseDisplay() { CurrentBackend().CloseDisplay(); }
int ChangeDisplayMode(int w, int h, int depth, int hz) { return CurrentBackend().ChangeDisplayMode(w, h, depth, hz); }
void ShowFrame(int sync)
{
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

#include "platform/display.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_backend.h"

#include <memory>

// Deliberately never destroyed at exit: images and fonts held by globals
// release their textures during static destruction, and must find it alive.
static Backend *backend;
static BackendKind backendkind = BackendKind::Headless;
static int generation;

void UseBackend(BackendKind kind)
{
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
void ShowFrame(int sync) { CurrentBackend().Present(sync); }
int DisplayWidth() { return CurrentBackend().DisplayWidth(); }
int DisplayHeight() { return CurrentBackend().DisplayHeight(); }
void SetWindowTitle(const std::string &title) { CurrentBackend().SetWindowTitle(title); }
void SetMouseVisible(bool visible) { CurrentBackend().SetMouseVisible(visible); }
int AskYesNo(const std::string &text) { return CurrentBackend().AskYesNo(text); }

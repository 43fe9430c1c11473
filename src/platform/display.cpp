#include "platform/display.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_backend.h"

#include <memory>

static std::unique_ptr<Backend> backend;
static BackendKind backendkind = BackendKind::Headless;

void UseBackend(BackendKind kind)
{
    if (backend)
        backend->CloseDisplay();
    backendkind = kind;
    if (kind == BackendKind::Sdl)
        backend = CreateSdlBackend();
    else
        backend = CreateHeadlessBackend();
}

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

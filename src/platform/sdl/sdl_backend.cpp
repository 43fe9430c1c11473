// Placeholder until the SDL2 + OpenGL backend lands.
#include "platform/sdl/sdl_backend.h"
#include "platform/headless/headless.h"

std::unique_ptr<Backend> CreateSdlBackend() { return CreateHeadlessBackend(); }

// The real backend: an SDL2 window with OpenGL drawing and an audio device.
#pragma once
#include "platform/backend.h"

#include <memory>

std::unique_ptr<Backend> CreateSdlBackend();

// The real backend: an SDL2 window with OpenGL drawing and an audio device.
#pragma once
#include "platform/backend.h"

#include <memory>

std::unique_ptr<Backend> CreateSdlBackend();

// Benchmark hooks; they act on the GL renderer of the open SDL display.
// Batching off = one GL draw call per DrawTriangles, the reference to beat.
void SdlSetBatching(bool on);
int SdlDrawCallsLastFrame();
// On (the game's way): the picture is drawn off screen at its own size and
// scaled on present. Off: drawn straight into the window at the scale.
void SdlSetOffscreenPicture(bool on);

// The OpenGL side of the SDL backend: one shader, one streamed vertex buffer,
// triangles batched by texture and blend mode. Needs a current GL context.
#pragma once
#include "platform/backend.h"

bool GlInit(int logicalw, int logicalh);
void GlShutdown();

int GlCreateTexture(const uint8_t *rgba, int w, int h, bool filtered);
void GlDeleteTexture(int id);
int GlMaxTextureSize();
void GlDraw(int texture, int blend, const Vertex *v, size_t count);
void GlClear(int r, int g, int b);
void GlFlush();
// Call right after the swap: counts the frame's draw calls.
void GlEndFrame();
void GlReadPixels(int x, int y, int w, int h, uint8_t *bgr);

void GlSetBatching(bool on);
int GlDrawCallsLastFrame();

// Shared by the drawing files: the current drawing state, the transform that
// turns local points into screen points, and the hand-off to the backend.
#pragma once
#include "platform/backend.h"
#include "platform/draw.h"

struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = BLEND_LIGHT;
    float rotation = 0, sx = 1, sy = 1;
    float originx = 0, originy = 0;
    int clsr = 0, clsg = 0, clsb = 0;
    bool autocentre = false;
    std::shared_ptr<TFont> font;
};
extern DrawState drawstate;

// A point given relative to an anchor (x, y): scaled, rotated clockwise,
// then placed at the anchor plus the origin.
void TransformPoint(float lx, float ly, float x, float y, float &outx, float &outy);
// A textured quad from local corners (lx0,ly0)-(lx1,ly1) about the anchor.
void QuadVertices(Vertex *v, float lx0, float ly0, float lx1, float ly1, float x, float y, float u0, float v0,
                  float u1, float v1);
void SubmitTriangles(int texture, const Vertex *v, size_t count);
// A record of the call with the current state filled in, or false when the
// backend keeps none.
bool BeginRecord(DrawRecord &rec, const char *kind, float x, float y);
void EndRecord(const DrawRecord &rec);

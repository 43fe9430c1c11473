// Untextured shapes (texture 0 is a white texel): rectangles, ovals, lines,
// and clearing the screen.
#include "platform/draw_internal.h"

#include <cmath>

void DrawRect(float x, float y, float w, float h)
{
    DrawRecord rec;
    if (BeginRecord(rec, "rect", x, y)) {
        rec.w = w;
        rec.h = h;
        EndRecord(rec);
    }
    Vertex v[6];
    QuadVertices(v, 0, 0, w, h, x, y, 0, 0, 1, 1);
    SubmitTriangles(0, v, 6);
}

void DrawOval(float x, float y, float w, float h)
{
    DrawRecord rec;
    if (BeginRecord(rec, "oval", x, y)) {
        rec.w = w;
        rec.h = h;
        EndRecord(rec);
    }
    // enough segments that the edge never strays a pixel from the ellipse
    float rx = w / 2, ry = h / 2;
    int n = int(std::fabs(rx) + std::fabs(ry)) * 2;
    n = n < 16 ? 16 : n > 256 ? 256 : n;
    Vertex v[256 * 3];
    Vertex centre;
    QuadVertices(v, rx, ry, rx, ry, x, y, 0, 0, 0, 0);
    centre = v[0];
    for (int i = 0; i < n; i++) {
        double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        Vertex *t = v + i * 3;
        t[0] = centre;
        t[1] = centre;
        t[2] = centre;
        TransformPoint(rx + rx * float(std::cos(a0)), ry + ry * float(std::sin(a0)), x, y, t[1].x, t[1].y);
        TransformPoint(rx + rx * float(std::cos(a1)), ry + ry * float(std::sin(a1)), x, y, t[2].x, t[2].y);
    }
    SubmitTriangles(0, v, size_t(n) * 3);
}

void DrawLine(float x1, float y1, float x2, float y2)
{
    DrawRecord rec;
    if (BeginRecord(rec, "line", x1, y1)) {
        rec.w = x2 + drawstate.originx;
        rec.h = y2 + drawstate.originy;
        EndRecord(rec);
    }
    // A one-pixel-wide quad through the pixel centres, reaching half a pixel
    // past both ends so the last pixel is drawn too.
    Vertex v[6];
    QuadVertices(v, 0, 0, x2 - x1, y2 - y1, x1, y1, 0, 0, 1, 1);
    float ax = v[0].x + 0.5f, ay = v[0].y + 0.5f, bx = v[2].x + 0.5f, by = v[2].y + 0.5f;
    float dx = bx - ax, dy = by - ay;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-4f) {
        dx = 0.5f;
        dy = 0;
    } else {
        dx *= 0.5f / len;
        dy *= 0.5f / len;
    }
    float nx = -dy, ny = dx; // half a pixel across the line
    float px[4] = {ax - dx + nx, bx + dx + nx, bx + dx - nx, ax - dx - nx};
    float py[4] = {ay - dy + ny, by + dy + ny, by + dy - ny, ay - dy - ny};
    int order[6] = {0, 1, 2, 0, 2, 3};
    Vertex out[6];
    for (int i = 0; i < 6; i++) {
        out[i] = v[0];
        out[i].x = px[order[i]];
        out[i].y = py[order[i]];
    }
    SubmitTriangles(0, out, 6);
}

void Cls()
{
    DrawRecord rec;
    if (BeginRecord(rec, "cls", 0, 0)) {
        rec.x = rec.y = 0;
        rec.r = drawstate.clsr;
        rec.g = drawstate.clsg;
        rec.b = drawstate.clsb;
        EndRecord(rec);
    }
    CurrentBackend().Clear(drawstate.clsr, drawstate.clsg, drawstate.clsb);
}

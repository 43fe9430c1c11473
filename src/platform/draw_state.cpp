/*
 * Keeps one global set of drawing settings that the setters clamp or store and the drawing helpers
 * read at the moment each vertex or record is made. TransformPoint scales a local point, then
 * rotates it, then offsets it by position and origin. setvertex and QuadVertices stamp each vertex
 * with that point and the current colour and alpha, and SubmitTriangles passes whole triangles to
 * the current backend with the current blend. BeginRecord and EndRecord bracket the description of
 * one draw, which the caller fills in between them.
 */
#include "platform/draw_internal.h"

#include <cmath>

DrawState drawstate;

void ResetDrawState() { drawstate = DrawState{}; }

void SetColor(int r, int g, int b)
{
    // Clamping keeps each channel in 0..255 so the uint8_t casts in setvertex never wrap: 300
    // becomes 255 and -4 becomes 0.
    drawstate.r = r < 0 ? 0 : r > 255 ? 255 : r;
    drawstate.g = g < 0 ? 0 : g > 255 ? 255 : g;
    drawstate.b = b < 0 ? 0 : b > 255 ? 255 : b;
}
void GetColor(int &r, int &g, int &b)
{
    r = drawstate.r;
    g = drawstate.g;
    b = drawstate.b;
}
// Kept in 0..1 so alphabyte always yields 0..255.
void SetAlpha(float a) { drawstate.alpha = a < 0 ? 0 : a > 1 ? 1 : a; }
float GetAlpha() { return drawstate.alpha; }
void SetBlend(int mode)
{
    // A mode outside this range leaves the current blend unchanged.
    if (mode >= BLEND_MASK && mode <= BLEND_SHADE)
        drawstate.blend = mode;
}
int GetBlend() { return drawstate.blend; }
void SetDrawRotation(float degrees) { drawstate.rotation = degrees; }
void SetDrawScale(float sx, float sy)
{
    drawstate.sx = sx;
    drawstate.sy = sy;
}
void SetDrawTransform(float degrees, float sx, float sy)
{
    SetDrawRotation(degrees);
    SetDrawScale(sx, sy);
}
void SetDrawOrigin(float x, float y)
{
    drawstate.originx = x;
    drawstate.originy = y;
}
void GetDrawOrigin(float &x, float &y)
{
    x = drawstate.originx;
    y = drawstate.originy;
}
void SetFont(const std::shared_ptr<TFont> &font) { drawstate.font = font; }
std::shared_ptr<TFont> GetFont() { return drawstate.font; }
// Unlike SetColor, the clear colour is stored without clamping.
void SetClsColor(int r, int g, int b)
{
    drawstate.clsr = r;
    drawstate.clsg = g;
    drawstate.clsb = b;
}

void TransformPoint(float lx, float ly, float x, float y, float &outx, float &outy)
{
    // Scale comes before rotation, so it acts along the unrotated axes: with sx 2 and 90 degrees,
    // local (1,0) becomes (2,0) and then (0,2).
    lx *= drawstate.sx;
    ly *= drawstate.sy;
    if (drawstate.rotation != 0) {
        // y grows downward, so this matrix turns clockwise on screen
        double a = drawstate.rotation * (M_PI / 180.0);
        double c = std::cos(a), s = std::sin(a);
        float rx = float(lx * c - ly * s);
        float ry = float(lx * s + ly * c);
        lx = rx;
        ly = ry;
    }
    // Offsets are added after rotating, so a draw turns about its own local (0,0), which lands at
    // x + originx, y + originy.
    outx = lx + x + drawstate.originx;
    outy = ly + y + drawstate.originy;
}

// Alpha 0.5 gives 127.5, which rounds to 128.
static uint8_t alphabyte() { return uint8_t(std::lround(drawstate.alpha * 255)); }

static void setvertex(Vertex &v, float lx, float ly, float x, float y, float u, float tv)
{
    TransformPoint(lx, ly, x, y, v.x, v.y);
    v.u = u;
    v.v = tv;
    v.r = uint8_t(drawstate.r);
    v.g = uint8_t(drawstate.g);
    v.b = uint8_t(drawstate.b);
    v.a = alphabyte();
}

void QuadVertices(Vertex *v, float lx0, float ly0, float lx1, float ly1, float x, float y, float u0, float v0,
                  float u1, float v1)
{
    setvertex(v[0], lx0, ly0, x, y, u0, v0);
    setvertex(v[1], lx1, ly0, x, y, u1, v0);
    setvertex(v[2], lx1, ly1, x, y, u1, v1);
    // The quad is two triangles, (0,0)(1,0)(1,1) and (0,0)(1,1)(0,1), which share a diagonal; `v`
    // must have room for six vertices.
    v[3] = v[0];
    v[4] = v[2];
    setvertex(v[5], lx0, ly1, x, y, u0, v1);
}

void SubmitTriangles(int texture, const Vertex *v, size_t count)
{
    // A trailing partial triangle is dropped: seven vertices send six, and fewer than three send
    // nothing.
    if (count >= 3)
        CurrentBackend().DrawTriangles(texture, drawstate.blend, v, count - count % 3);
}

bool BeginRecord(DrawRecord &rec, const char *kind, float x, float y)
{
    // When false, `rec` is left untouched and the caller must not call EndRecord. The stored
    // position includes the origin but not the rotation or scale, which are kept beside it.
    if (!CurrentBackend().WantsRecords())
        return false;
    rec.kind = kind;
    rec.x = x + drawstate.originx;
    rec.y = y + drawstate.originy;
    rec.r = drawstate.r;
    rec.g = drawstate.g;
    rec.b = drawstate.b;
    rec.alpha = drawstate.alpha;
    rec.blend = drawstate.blend;
    rec.rotation = drawstate.rotation;
    rec.sx = drawstate.sx;
    rec.sy = drawstate.sy;
    return true;
}

void EndRecord(const DrawRecord &rec) { CurrentBackend().Record(rec); }

// Placeholder until the drawing pipeline lands: keeps state, draws nothing.
#include "platform/draw.h"
#include "platform/backend.h"

// What the Sprite* queries read; each of them answers 0 for a Null image.
struct TImage { int width = 0, height = 0, frames = 1; float hx = 0, hy = 0; };
struct TFont { int size = 12; };

// The start-up state described in draw.h: white, opaque, BLEND_LIGHT, origin 0,0.
static int colr = 255, colg = 255, colb = 255;
static float alpha = 1;
static int blend = BLEND_LIGHT;
static float originx, originy;

void SetColor(int r, int g, int b) { colr = r; colg = g; colb = b; }
void GetColor(int &r, int &g, int &b) { r = colr; g = colg; b = colb; }
void SetAlpha(float a) { alpha = a; }
float GetAlpha() { return alpha; }
void SetBlend(int mode) { blend = mode; }
int GetBlend() { return blend; }
void SetDrawRotation(float) {}
void SetDrawScale(float, float) {}
void SetDrawTransform(float, float, float) {}
void SetDrawOrigin(float x, float y) { originx = x; originy = y; }
void GetDrawOrigin(float &x, float &y) { x = originx; y = originy; }
void SetFont(const std::shared_ptr<TFont> &) {}
std::shared_ptr<TImage> LoadSprite(const std::string &, int) { return nullptr; }
std::shared_ptr<TImage> LoadSpriteStrip(const std::string &, int, int, int, int, int) { return nullptr; }
void AutoCentreSprites(bool) {}
void SetSpriteHandle(const std::shared_ptr<TImage> &, float, float) {}
int SpriteWidth(const std::shared_ptr<TImage> &img) { return img ? img->width : 0; }
int SpriteHeight(const std::shared_ptr<TImage> &img) { return img ? img->height : 0; }
int SpriteFrames(const std::shared_ptr<TImage> &img) { return img ? img->frames : 0; }
float SpriteHandleX(const std::shared_ptr<TImage> &img) { return img ? img->hx : 0; }
float SpriteHandleY(const std::shared_ptr<TImage> &img) { return img ? img->hy : 0; }
void DrawSprite(const std::shared_ptr<TImage> &, float, float, int) {}
void DrawRect(float, float, float, float) {}
void DrawOval(float, float, float, float) {}
void DrawLine(float, float, float, float) {}
void Cls() {}
void SetClsColor(int, int, int) {}
std::shared_ptr<TFont> LoadFont(const std::string &, int, int) { return nullptr; }
void DrawString(const std::string &, float, float) {}
// A fixed 7 pixels per byte of the string: "Score" measures 35. A two-byte UTF-8 character counts
// 14.
int StringWidth(const std::string &text) { return int(text.size()) * 7; }
// The same height for every text, matching the default TFont size of 12.
int StringHeight(const std::string &) { return 12; }
std::shared_ptr<TPixmap> CreatePixmap(int w, int h)
{
    auto p = std::make_shared<TPixmap>();
    // Negative or zero sizes become 0, giving an empty pixel vector.
    p->width = w > 0 ? w : 0;
    p->height = h > 0 ? h : 0;
    // Three zero bytes per pixel: black in blue, green, red order.
    p->pixels.assign(size_t(p->width) * p->height * 3, 0);
    return p;
}
void ClearPixels(const std::shared_ptr<TPixmap> &, uint32_t) {}
uint8_t *PixelPtr(const std::shared_ptr<TPixmap> &p, int x, int y)
{
    // Out-of-range or Null gives nullptr, so callers can write through the result only after
    // checking it.
    if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height)
        return nullptr;
    // Rows are packed without padding: in a 10-pixel-wide pixmap, pixel (2, 3) starts at (3 * 10 +
    // 2) * 3 = 96.
    return &p->pixels[(size_t(y) * p->width + x) * 3];
}
void DrawPixmap(const std::shared_ptr<TPixmap> &, float, float) {}
// The position is ignored; the result is a black w x h pixmap from CreatePixmap.
std::shared_ptr<TPixmap> GrabScreen(int, int, int w, int h) { return CreatePixmap(w, h); }
// Reports false for every pixmap and path; nothing is written.
bool SavePNG(const std::shared_ptr<TPixmap> &, const std::string &) { return false; }

// 2D drawing: drawing state, images, primitives, fonts and pixmaps.
// Coordinates are screen pixels plus the drawing origin; state persists until
// changed. Images and fonts are loaded by name from the embedded files.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum {
    BLEND_MASK = 1,  // no blending; texels with alpha below 0.5 discarded
    BLEND_SOLID = 2, // opaque copy
    BLEND_ALPHA = 3, // src*alpha + dst*(1-alpha)
    BLEND_LIGHT = 4, // src*alpha + dst: the game's normal mode
    BLEND_SHADE = 5, // src*dst
};

enum { SPRITE_MASKED = 1, SPRITE_FILTERED = 2, SPRITE_DEFAULT = -1 };
enum { FONT_SMOOTH = 4 };

struct TImage; // decoded picture (one or more frames) with its handle
struct TFont;

// Back to the start-up state: white, opaque, additive, no transform, no font.
void ResetDrawState();

void SetColor(int r, int g, int b);
void GetColor(int &r, int &g, int &b);
void SetAlpha(float a);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetDrawRotation(float degrees); // clockwise on screen, about the handle
void SetDrawScale(float sx, float sy);
void SetDrawTransform(float degrees, float sx, float sy);
void SetDrawOrigin(float x, float y);
void GetDrawOrigin(float &x, float &y);
void SetFont(const std::shared_ptr<TFont> &font);
std::shared_ptr<TFont> GetFont(); // the font selected now, Null when none

// flags: 1 masked (colour 0,0,0 transparent), 2 filtered, 0 neither, -1 = 3.
// A name that is not embedded, or bytes that are no valid BMP/PNG, give Null.
std::shared_ptr<TImage> LoadSprite(const std::string &name, int flags = SPRITE_DEFAULT);
// A strip: frames of cellw x cellh read left to right, top to bottom,
// starting at cell `first`, `count` frames.
std::shared_ptr<TImage> LoadSpriteStrip(const std::string &name, int cellw, int cellh, int first,
                                        int count, int flags = SPRITE_DEFAULT);
// Pictures may load after start-up: the main menu draws none of them, so
// they wait until BeginImageLoads (the menu is left for a screen that may
// draw them); then ShowFrame moves the loading on by a slice between two
// frames. FinishImageLoads returns once every one is complete (the match
// calls it before it starts; drawing a picture still loading calls it too).
// The loader registers all three.
void SetImageLoader(std::function<void()> step, std::function<void()> finish, std::function<void()> begin = nullptr);
void BeginImageLoads();
void FinishImageLoads();
void AutoCentreSprites(bool on);
void SetSpriteHandle(const std::shared_ptr<TImage> &img, float x, float y);
int SpriteWidth(const std::shared_ptr<TImage> &img);
int SpriteHeight(const std::shared_ptr<TImage> &img);
int SpriteFrames(const std::shared_ptr<TImage> &img);
float SpriteHandleX(const std::shared_ptr<TImage> &img);
float SpriteHandleY(const std::shared_ptr<TImage> &img);

void DrawSprite(const std::shared_ptr<TImage> &img, float x, float y, int frame = 0);
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);
void Cls();
void SetClsColor(int r, int g, int b);

// size in pixels; style 4 = smoothed (anti-aliased).
std::shared_ptr<TFont> LoadFont(const std::string &name, int size, int style = FONT_SMOOTH);
void DrawString(const std::string &text, float x, float y); // top-left at x,y
int StringWidth(const std::string &text);
int StringHeight(const std::string &text);

// An RGB picture in memory, 3 bytes per pixel in blue, green, red order.
struct TPixmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // width * height * 3
};
std::shared_ptr<TPixmap> CreatePixmap(int w, int h);
void ClearPixels(const std::shared_ptr<TPixmap> &p, uint32_t rgb); // 0xRRGGBB
uint8_t *PixelPtr(const std::shared_ptr<TPixmap> &p, int x, int y); // nullptr outside
void DrawPixmap(const std::shared_ptr<TPixmap> &p, float x, float y);
std::shared_ptr<TPixmap> GrabScreen(int x, int y, int w, int h);
bool SavePNG(const std::shared_ptr<TPixmap> &p, const std::string &path);

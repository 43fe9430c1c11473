// What a display backend provides to the drawing, input, clock and sound
// modules. Two implementations: sdl/ (a real window, OpenGL, audio device)
// and headless/ (virtual clock, recorded draw calls, software renderer).
// Only platform code includes this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct Vertex {
    float x, y; // screen pixels, origin top-left
    float u, v; // texture coordinates 0..1
    uint8_t r, g, b, a;
};

// One draw call of the game as a test sees it.
struct DrawRecord {
    std::string kind; // "sprite", "rect", "oval", "line", "text", "pixmap", "cls"
    std::string name; // image name for sprites, font name for text
    int frame = 0;
    float x = 0, y = 0, w = 0, h = 0; // position with the origin applied; size or end point
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = 0;
    float rotation = 0, sx = 1, sy = 1;
    std::string text;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual int HaveDisplay() { return 1; }
    virtual int OpenDisplay(int w, int h, int depth, int hz) = 0;
    virtual void CloseDisplay() {}
    // Switches the open display to another size or depth in place, keeping
    // every texture and the sound; 0 and the old mode kept when refused.
    virtual int ChangeDisplayMode(int w, int h, int depth, int hz) = 0;
    virtual int DisplayDepth() = 0; // 0 window, else the full-screen depth
    virtual void SetWindowedSize(int w, int h)
    {
        windoww = w;
        windowh = h;
    }
    virtual void WindowedSize(int &w, int &h)
    {
        w = windoww;
        h = windowh;
    }
    virtual int DisplayWidth() = 0;
    virtual int DisplayHeight() = 0;
    virtual void SetWindowTitle(const std::string &) {}
    virtual void SetMouseVisible(bool) {}
    virtual int AskYesNo(const std::string &text) = 0;

    // Textures hold straight RGBA pixels. Ids are > 0; id 0 is a white texel
    // used for rectangles, ovals and lines.
    virtual int CreateTexture(const uint8_t *rgba, int w, int h, bool filtered) = 0;
    virtual void DeleteTexture(int id) = 0;
    virtual int MaxTextureSize() = 0;
    // `count` vertices, three per triangle, all with one texture and blend mode.
    virtual void DrawTriangles(int texture, int blend, const Vertex *v, size_t count) = 0;
    virtual void Clear(int r, int g, int b) = 0;
    // Shows the frame and, for sync -1, waits for the next frame slot.
    virtual void Present(int sync) = 0;
    // The frame being drawn, top-left origin, 3 bytes per pixel (blue, green, red).
    virtual void ReadPixels(int x, int y, int w, int h, uint8_t *bgr) = 0;

    virtual void PumpEvents() = 0; // feeds input through the Input* functions
    virtual int Milliseconds() = 0;
    virtual void Delay(int ms) = 0;

    // The audio device's callback runs MixAudio (mixer.h) on its own thread;
    // the sound module holds this lock while it changes channels.
    virtual void LockAudio() {}
    virtual void UnlockAudio() {}

    // Draw records are built only when the backend wants them (headless).
    virtual bool WantsRecords() const { return false; }
    virtual void Record(const DrawRecord &) {}

protected:
    int windoww = 0, windowh = 0; // the windowed size asked for; 0: the backend's choice
};

Backend &CurrentBackend();
// Counts backend switches: an object that outlives a switch must not hand
// its texture ids to the new backend.
int BackendGeneration();

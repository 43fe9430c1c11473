// What the screen widgets share: a widget at (x, y) is drawn at
// (x - camx, y - camy) under the current drawing origin, and is hit where it
// shows on screen.
#pragma once
#include <memory>
#include <string>

struct TImage;

// Drawing coordinates of a widget position.
float widgetx(float x);
float widgety(float y);
// 1 when the pointer lies in the box (x1, y1)-(x2, y2) of widget positions,
// bounds included.
int pointerinbox(float x1, float y1, float x2, float y2);
// 1 when the pointer lies on the image drawn at widget position (x, y). The
// rectangle is the image's unscaled size about its handle, so a zoomed slide
// does not widen it; a Null image is never hit.
int pointeronimage(const std::shared_ptr<TImage> &im, float x, float y);

// Lines 1..n of a widget's text, each centred on x, the first with its top
// at y + 5 and the next ones a text height lower.
void drawlines(const std::string *text, int n, int x, int y);
// Stores a line at n + 1 of a text table of `cap` lines; 0 when it is full.
int addline(std::string *text, int &n, int cap, const std::string &line);

/*
 * Helpers for widgets placed in world coordinates. widgetx and widgety shift positions by the
 * camera. The pointer tests move the pointer back by the draw origin and compare it with a box in
 * those shifted coordinates. The line helpers draw and append 1-based arrays of strings.
 */
#include "frontend/widget.h"

#include "platform/draw.h"
#include "platform/input.h"
#include "world/world.h"

float widgetx(float x) { return x - float(camx); }
float widgety(float y) { return y - float(camy); }

int pointerinbox(float x1, float y1, float x2, float y2)
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    // the drawn position plus the origin is where the box shows on screen
    float px = float(PointerX()) - ox;
    float py = float(PointerY()) - oy;
    return px >= widgetx(x1) && px <= widgetx(x2) && py >= widgety(y1) && py <= widgety(y2);
}

int pointeronimage(const std::shared_ptr<TImage> &im, float x, float y)
{
    if (!im)
        return 0;
    float left = x - SpriteHandleX(im);
    float top = y - SpriteHandleY(im);
    // The box is inclusive: a 32-wide sprite with handle 16 at x 100 spans 84..115.
    return pointerinbox(left, top, left + float(SpriteWidth(im)) - 1,
                        top + float(SpriteHeight(im)) - 1);
}

void drawlines(const std::string *text, int n, int x, int y)
{
    for (int i = 1; i <= n; i++) {
        // Lines stack downward from y + 5, each as tall as its own text and each centred on x.
        float top = float(y + 5 + (i - 1) * StringHeight(text[i]));
        DrawString(text[i], widgetx(float(x - StringWidth(text[i]) / 2)), widgety(top));
    }
}

int addline(std::string *text, int &n, int cap, const std::string &line)
{
    // Nothing is appended when n is negative or already at cap; the array needs cap + 1 entries
    // because index 0 is unused.
    if (n < 0 || n >= cap)
        return 0;
    n++;
    text[n] = line;
    return 1;
}

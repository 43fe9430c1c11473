/*
 * Builds pop-up remarks. Each line is measured as it is added, and each frame the lines are drawn
 * in the player's colour, scaled by a fade that follows the pointer's box and by a slow pulse.
 */
#include "frontend/remark.h"

#include <algorithm>

#include "assets/assets.h"
#include "frontend/widget.h"
#include "platform/draw.h"
#include "world/world.h"

std::shared_ptr<tremark> tremark::cremark(int x, int y, int x1, int y1, int x2, int y2)
{
    auto r = std::make_shared<tremark>();
    r->x = x;
    r->y = y;
    r->x1 = x1;
    r->y1 = y1;
    r->x2 = x2;
    r->y2 = y2;
    return r;
}

int tremark::addtext(const std::string &line)
{
    if (!addline(text, n, MAXREMARKLINES, line))
        return 0;
    TFontRef before = GetFont();
    SetFont(smallfont); // measured in the font it is drawn with
    l = std::max(l, StringWidth(line));
    SetFont(before);
    return 1;
}

void tremark::update()
{
    // At 0.1 a frame the remark takes 10 frames to fade fully in or out.
    float step = pointerinbox(float(x1), float(y1), float(x2), float(y2)) ? 0.1f : -0.1f;
    s = std::clamp(s + step, 0.0f, 1.0f);
    if (s <= 0)
        return;
    // The pulse moves 0.035 a frame, about 15 frames from 1 down to 0.5 and as many back.
    s2 += 0.035f * float(sp);
    if (s2 <= 0.5f) {
        s2 = 0.5f;
        sp = 1;
    } else if (s2 >= 1) {
        s2 = 1;
        sp = -1;
    }
    TFontRef before = GetFont();
    SetFont(smallfont);
    float k = s * s2;
    SetColor(int(float(myr) * k), int(float(myg) * k), int(float(myb) * k));
    drawlines(text, std::min(n, int(MAXREMARKLINES)), x, y);
    SetColor(255, 255, 255);
    SetFont(before);
}

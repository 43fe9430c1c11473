/*
 * A text box that draws itself, toggles editing on a click and takes typed characters while
 * editing. update draws the background in a colour set from the pulse level l, the text centred on
 * the box, and a blinking colon as the cursor. It then moves l: toward 255 when idle, and back and
 * forth by PULSESTEP while editing, when it also calls typing. typing handles one character from
 * NextChar and replaces a placeholder on the first key.
 */
#include "frontend/textbox.h"

#include <algorithm>

#include "frontend/widget.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "world/world.h"

enum { PULSESTEP = 20 };

std::shared_ptr<ttextbox> ttextbox::ctextbox(int x, int y, const std::shared_ptr<TImage> &image)
{
    auto t = std::make_shared<ttextbox>();
    t->x = x;
    t->y = y;
    t->image = image;
    return t;
}

int printablechar(int c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

// The background pulses away from the user's colour; a white user would
// wash it out, so it is grey then. The menu and the editor draw colours up
// to 256 and 288, white as well.
static void backgroundcolor(float l)
{
    if (myr >= 255 && myg >= 255 && myb >= 255)
        SetColor(128, 128, 128);
    else
        SetColor(int(255 - myr * l / 255), int(255 - myg * l / 255), int(255 - myb * l / 255));
}

void ttextbox::typing()
{
    int c = NextChar();
    // A held Enter is left out, so ending the edit does not wipe the placeholder.
    if (placeholder && (c == 8 || printablechar(c)) && !KeyHeld(VK_RETURN)) {
        text.clear();
        placeholder = 0;
        // A Backspace that clears the placeholder is used up and does not also remove a character.
        if (c == 8) {
            ClearKeys();
            return;
        }
    }
    if (c == 8) {
        if (!text.empty())
            text.pop_back();
    } else if (KeyHeld(VK_RETURN)) {
        active = 0;
    } else if (c == 0) {
        return;
    } else if (printablechar(c) && int(text.size()) < maxlen) {
        text += char(c);
    }
    // Keys are cleared after each handled character, so one press counts once.
    ClearKeys();
}

void ttextbox::update()
{
    float sx = widgetx(float(x)), sy = widgety(float(y));
    backgroundcolor(l);
    if (image)
        DrawSprite(image, sx, sy);
    if (pointeronimage(image, float(x), float(y))) {
        DrawSprite(image, sx, sy);
        if (MousePushed(1)) {
            active = 1 - active;
            ClearMouse();
            ClearKeys();
        }
    }
    SetColor(myr, myg, myb);
    float left = sx - float(StringWidth(text) / 2);
    float top = sy - float(StringHeight(text) / 2);
    DrawString(text, left, top);
    // The colon blinks with a one-second period and shows in the second half of each period.
    if (active && (Milliseconds() / 500) % 2 == 1)
        DrawString(":", left + float(StringWidth(text)), top);

    if (!active) {
        // An idle box climbs back to the full level, where the background is the complement.
        l = std::min(255.0f, l + float(PULSESTEP));
    } else {
        // Going up from 240, the next step reaches 260, is held at 255 and turns down.
        l += float(PULSESTEP * s);
        if (l >= 255) {
            l = 255;
            s = -1;
        } else if (l <= 0) {
            l = 0;
            s = 1;
        }
        typing();
    }
}

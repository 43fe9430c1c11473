/*
 * Holds the menu options, shows them as four centred lines under the title and changes one per
 * click. Each change is saved at once. The gfx line flips the display between 16- and 32-bit
 * colour and reports a refusal as a message line.
 */
#include "frontend/options.h"

#include "frontend/afis.h"
#include "frontend/settings.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "world/world.h"

int compression = 2;
int gfxquality = 16;

enum { OPTIONTOP = 340, OPTIONBAND = 20, MAXCOMPRESSION = 10, MOSTSTARS = 100 };

int compressframe(float frame)
{
    int step = compression >= 1 ? compression : 1;
    // Example: compression 3 turns frame 7.9 into 7 / 3 * 3 = 6; a compression below 1 counts as
    // 1.
    return int(frame) / step * step;
}

void resetoptions()
{
    compression = 2;
    nostars = 20;
    motionblur = 1;
    gfxquality = 16;
}

std::string optiontext(int i)
{
    switch (i) {
    case 1:
        return "compression : " + std::to_string(compression);
    case 2:
        return "stars : " + std::to_string(nostars);
    case 3:
        return screendepth ? "gfx quality : " + std::to_string(screendepth) : "";
    case 4:
        return motionblur ? "motion blur : on" : "motion blur : off";
    }
    return "";
}

void switchdepth()
{
    int old = screendepth;
    int depth = old == 32 ? 16 : old == 16 ? 32 : 0;
    if (ChangeDisplayMode(screenw, screenh, depth, 60)) {
        screendepth = depth;
        gfxquality = depth ? depth : gfxquality;
    } else {
        tafis::cafis("The screen refused " + std::to_string(depth) + "-bit colour: staying at " +
                         std::to_string(old),
                     255, 90, 60, 1);
    }
    // The additive blend is set again whether or not the mode changed; the brighter hover draw of
    // the option lines relies on it.
    SetBlend(BLEND_LIGHT);
}

void changeoption(int i)
{
    switch (i) {
    case 1:
        // Compression runs 1..10 and wraps round; stars step up by 10 from 0 and go back to 0 once
        // they reach 100 or more.
        compression = compression >= MAXCOMPRESSION ? 1 : compression + 1;
        break;
    case 2:
        nostars = nostars >= MOSTSTARS ? 0 : nostars + 10;
        break;
    case 3:
        switchdepth();
        break;
    case 4:
        motionblur = 1 - motionblur;
        break;
    }
    savesettings();
}

// Alt+Enter may have switched the display in any screen.
static void followdisplay()
{
    int depth = TakeDisplayToggle();
    if (depth >= 0)
        screendepth = depth;
}

void optionlines()
{
    followdisplay();
    for (int i = 1; i <= NOOPTIONS; i++) {
        std::string text = optiontext(i);
        if (text.empty())
            continue;
        int w = StringWidth(text);
        int top = OPTIONTOP + (i - 1) * OPTIONBAND;
        float x = float(320 - w / 2), y = float(top + 10 - StringHeight(text) / 2);
        DrawString(text, x, y);
        int px = PointerX(), py = PointerY();
        if (px < 320 - w / 2 || px > 320 + w / 2 || py < top || py >= top + OPTIONBAND)
            continue;
        DrawString(text, x, y); // brighter under the additive blend
        if (MousePushed(1)) {
            changeoption(i);
            ClearMouse();
        }
    }
}

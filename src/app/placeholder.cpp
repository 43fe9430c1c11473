/*
 * Draws one frame per call: the background, the title, a centred "Escape leaves" line and the
 * pointer at the mouse. runplaceholder repeats frames until Escape makes placeholderframe return
 * 0.
 */
#include "app/placeholder.h"

#include "assets/assets.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"

int placeholderframe()
{
    Cls();
    SetColor(255, 255, 255);
    DrawSprite(bkg2, 320, 240);
    DrawSprite(title, 320, 110);
    SetFont(textfont);
    const char *text = "Escape leaves";
    DrawString(text, (float)(320 - StringWidth(text) / 2), 400);
    DrawSprite(bkg, 0, 0);
    DrawSprite(mouse, (float)PointerX(), (float)PointerY());
    ShowFrame(-1);
    return KeyPressed(VK_ESCAPE) ? 0 : 1;
}

void runplaceholder()
{
    while (placeholderframe()) {
    }
}

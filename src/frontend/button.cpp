/*
 * Creates image buttons, each with a channel of its own at full volume, and serves them once per
 * frame: update draws the image at its widget position, and pushed reports a click on it.
 */
#include "frontend/button.h"

#include "assets/assets.h"
#include "frontend/widget.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/sound.h"

int choosershown;

std::shared_ptr<tbutton> tbutton::cbutton(int x, int y, const std::shared_ptr<TImage> &image,
                                          int da)
{
    auto b = std::make_shared<tbutton>();
    b->x = x;
    b->y = y;
    b->im = image;
    b->da = da;
    b->active = 1;
    b->ch = AllocateChannel();
    b->ch->SetVolume(1);
    return b;
}

void tbutton::update()
{
    if (!im)
        return;
    DrawSprite(im, widgetx(float(x)), widgety(float(y)));
    // the second draw adds to the first: the hover look
    if (active && pointeronimage(im, float(x), float(y)))
        DrawSprite(im, widgetx(float(x)), widgety(float(y)));
}

int tbutton::pushed()
{
    if (!MousePushed(1) || choosershown != 0 || !pointeronimage(im, float(x), float(y)))
        return 0;
    if (da == 1)
        PlaySoundEffect(denysnd, ch);
    // Forgetting the press keeps it from counting again while it is held.
    ClearMouse();
    return 1;
}

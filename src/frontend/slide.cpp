/*
 * Keeps a slide's widgets in three 1-based tables and draws them each frame in update under one
 * shared zoom. While stance is 0 the scale grows by 0.1 a frame, and the grey level follows the
 * scale, so the widgets fade in as they grow.
 */
#include "frontend/slide.h"

#include "frontend/button.h"
#include "frontend/description.h"
#include "frontend/textbox.h"
#include "platform/draw.h"
#include "world/table.h"

std::shared_ptr<tslide> tslide::cslide() { return std::make_shared<tslide>(); }

int tslide::addbutton(const std::shared_ptr<tbutton> &b) { return tableadd(buttons, nob, b); }
int tslide::adddescription(const std::shared_ptr<tdescription> &d)
{
    return tableadd(descriptions, nod, d);
}
int tslide::addtextbox(const std::shared_ptr<ttextbox> &t) { return tableadd(texts, nott, t); }

static void zoom(float scale)
{
    SetDrawScale(scale, scale);
    // Grey follows the scale: at 0.5 the widgets draw at 127.
    int grey = int(255 * scale);
    SetColor(grey, grey, grey);
}

void tslide::update()
{
    if (stance == 0) {
        // The check comes before the step, so the scale stops one step after passing 1, a little
        // over full size.
        if (scale > 1)
            stance = 1;
        scale += 0.1f;
    }
    zoom(scale);
    // Counts beyond MAXSLIDEITEMS are ignored and empty entries are skipped.
    for (int i = 1; i <= nob && i <= MAXSLIDEITEMS; i++)
        if (buttons[i])
            buttons[i]->update();
    for (int i = 1; i <= nott && i <= MAXSLIDEITEMS; i++)
        if (texts[i])
            texts[i]->update();
    // the text boxes set colours of their own
    zoom(scale);
    for (int i = 1; i <= nod && i <= MAXSLIDEITEMS; i++)
        if (descriptions[i])
            descriptions[i]->update();
    // The scale is reset so that drawing after the slide is at full size.
    SetDrawScale(1, 1);
}

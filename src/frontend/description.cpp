/*
 * Builds a text block, fills its 1-based line array through addline, and each frame draws the
 * optional image and then the lines from (x, y) with drawlines.
 */
#include "frontend/description.h"

#include <algorithm>

#include "frontend/widget.h"
#include "platform/draw.h"

std::shared_ptr<tdescription> tdescription::cdescription(int x, int y,
                                                         const std::shared_ptr<TImage> &image,
                                                         const std::shared_ptr<TFont> &font)
{
    auto d = std::make_shared<tdescription>();
    d->x = x;
    d->y = y;
    d->im = image;
    d->ff = font;
    return d;
}

int tdescription::addtext(const std::string &line)
{
    return addline(text, n, MAXDESCLINES, line);
}

void tdescription::addimage(const std::shared_ptr<TImage> &image) { im = image; }

void tdescription::update()
{
    if (im)
        DrawSprite(im, widgetx(float(x)), widgety(float(y)));
    // With no font of its own the block draws in the font already set.
    if (ff)
        SetFont(ff);
    drawlines(text, std::min(n, int(MAXDESCLINES)), x, y);
}

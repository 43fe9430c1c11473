/*
 * Runs one frame of the map list. It clamps the vertical scroll, dims the screen by the fade, and
 * draws each visible row with its name, player count and size. Clicks on a row go through
 * clickrow, which marks, previews or loads the map. The marked map is held twice, in the entry's
 * checked flag and in chosenmap, and clickrow keeps the two in step. The side panel then shows the
 * preview minimap and the chosen map's size.
 */
#include "maps/chooser.h"

#include <algorithm>

#include "assets/assets.h"
#include "maps/maps.h"
#include "maps/transfer.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/world.h"

std::string *choosernamebox;
int choosertyping;

static void fadecolor(int r, int g, int b, float f) { SetColor(int(r * f), int(g * f), int(b * f)); }

// A second click on the marked row: the map becomes the world's and goes to
// every remote player.
static int choosemap(tfile &entry)
{
    // A map that fails to load returns 0 with the camera and preview untouched; clickrow then
    // treats the row as refused.
    if (!loadmap(entry.name))
        return 0;
    previewshown = 0;
    // The chooser had scrolled camy; the loaded world is viewed from origin 0, 0 again.
    camx = camy = 0;
    SetDrawOrigin(0, 0);
    if (choosernamebox)
        *choosernamebox = entry.name;
    // Player slots run 1..tablelast; empty slots, local players and players with no object are
    // skipped.
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        if (players[i] && players[i]->IsRemote && players[i]->obj)
            sendmap(players[i]->obj);
    return 1;
}

static void clickrow(const std::shared_ptr<tfile> &entry)
{
    int good = 1;
    // Only a row that was already marked loads; the first click on a row only previews it.
    if (entry->checked)
        good = choosemap(*entry);
    // Unmarking the previous choice keeps at most one row flagged as checked.
    if (chosenmap && chosenmap != entry)
        chosenmap->checked = 0;
    // a file that is refused is neither marked nor chosen
    if (good && previewmap(entry->name)) {
        entry->checked = 1;
        chosenmap = entry;
    } else {
        entry->checked = 0;
        chosenmap = nullptr;
    }
    ClearMouse();
}

static void drawrow(int row, const std::shared_ptr<tfile> &entry, float f)
{
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.75f * f);
    // Rows alternate between grey 15 and 30 by the parity of their index.
    int grey = row % 2 ? 15 : 30;
    SetColor(grey, grey, grey);
    DrawRect(150, float(entry->y), 490, 20);
    SetAlpha(1);
    SetBlend(BLEND_LIGHT);
    fadecolor(200, 200, 100, f);
    float y = float(entry->y + 5);
    DrawString(entry->name, 150, y);
    // The size ends inside the screen's right edge, the players column
    // before the widest size.
    std::string players = std::to_string(entry->nop) + " players";
    std::string size = std::to_string(entry->sx) + " x " + std::to_string(entry->sy);
    // The size column starts where the widest size "200 x 200" plus two spaces would begin. The
    // player count is right-aligned against that column but never starts past x 460.
    float sizecol = float(SCREENW - 5 - StringWidth("200 x 200") - StringWidth("  "));
    DrawString(players, std::min(460.0f, sizecol - float(StringWidth(players))), y);
    DrawString(size, float(SCREENW - 5 - StringWidth(size)), y);
}

static void drawpanel(float f)
{
    SetBlend(BLEND_LIGHT);
    fadecolor(255, 255, 255, f);
    DrawSprite(bkg, float(-camx), float(-camy));
    DrawSprite(bkg3, float(320 - camx), float(240 - camy));
    if (previewshown && minimap)
        DrawPixmap(minimap, float(25 - camx), float(25 - camy));
    DrawSprite(mapinc, float(75 - camx), float(75 - camy));
    if (chosenmap) {
        std::string size = std::to_string(chosenmap->sx) + " x " + std::to_string(chosenmap->sy);
        fadecolor(200, 200, 100, f);
        DrawString(size, float(75 - StringWidth(size) / 2 - camx), float(140 - camy));
    }
}

void mapchooser(float f)
{
    auto last = tableget(files, tablelast(files, nofiles));
    int lasty = last ? last->y : 0;
    camx = 0;
    // Scrolling down makes camy negative, and it may go as far as the display height plus the last
    // row's y.
    camy = std::clamp(camy, -(DisplayHeight() + lasty), 0);
    SetDrawOrigin(float(camx), float(camy));
    SetBlend(BLEND_ALPHA);
    SetAlpha(f);
    SetColor(0, 0, 0);
    DrawRect(float(-camx), float(-camy), float(DisplayWidth()), float(DisplayHeight()));
    SetAlpha(1);
    // The pointer is converted into list coordinates so it compares directly with entry->y.
    int py = PointerY() - camy;
    for (int i = 1; i <= tablelast(files, nofiles); i++) {
        auto entry = files[i];
        // Rows more than 20 pixels above the top or below the bottom are skipped along with their
        // click test, so a row that is off screen cannot be clicked.
        if (!entry || entry->y + camy < -20 || entry->y + camy > DisplayHeight())
            continue;
        drawrow(i, entry, f);
        // The hover band is 20 pixels tall, the same height as the row's background rectangle.
        if (py >= entry->y && py <= entry->y + 20) {
            fadecolor(127, 127, 0, f);
            DrawSprite(mapbar, 395, float(entry->y + 10));
            if (MouseClicked(1))
                clickrow(entry);
        }
        if (entry->checked) {
            fadecolor(255, 255, 0, f);
            DrawSprite(mapbar, 395, float(entry->y + 10));
        }
    }
    if (!choosertyping) {
        fadecolor(200, 200, 100, f);
        std::string hint = "press f to exit";
        // The hint sits 20 pixels above the bottom, or its own height above it when the text is
        // taller.
        float bottom = float(std::min(DisplayHeight() - 20, DisplayHeight() - StringHeight(hint)));
        DrawString(hint, float(DisplayWidth() - StringWidth(hint) - 10 - camx), bottom - float(camy));
    }
    drawpanel(f);
    SetColor(255, 255, 255);
}

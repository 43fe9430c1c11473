// The editor's widgets: the settings panel (colour, size, name, save and
// clear) and the palette overlay.
#include <algorithm>
#include <string>

#include "assets/assets.h"
#include "frontend/button.h"
#include "frontend/textbox.h"
#include "maps/editor.h"
#include "maps/maps.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "world/geometry.h"
#include "world/world.h"

std::shared_ptr<ttextbox> mapnamebox;
std::shared_ptr<tbutton> palette[NOPALETTE + 1];
static std::shared_ptr<tbutton> savebutton, clearbutton;
static std::shared_ptr<tbutton> colourbuttons[6]; // red +, red -, green +, green -, blue +, blue -

enum { MINMAPSIZE = 15, MAXEDITSIZE = 200, SIZESTEP = 5, COLOURSTEP = 16 };

void makeeditorwidgets()
{
    // The name box starts with the current mapname.
    mapnamebox = ttextbox::ctextbox(150, 20, mapname);
    // Button k + 1 holds block kind k, laid out eight to a row 40 pixels apart. For example, kind
    // 9 lands in column 1 of row 1, at (220, 140).
    for (int k = 0; k < NOPALETTEKINDS; k++)
        palette[k + 1] = tbutton::cbutton(180 + 40 * (k % 8), 100 + 40 * (k / 8), blockkinds[k], 1);
    // Slot 0 stays null because TOOL_BLOCK is reached through the kind buttons. Tools 1..6 go to
    // palette slots 30..35 on the row at y 260.
    const std::shared_ptr<TImage> tools[NOTOOLS] = {nullptr, mine, generatorback, lighttrim, stripe, spawnim, bookmark};
    const int toolx[NOTOOLS] = {0, 180, 220, 280, 340, 380, 420};
    for (int t = 1; t < NOTOOLS; t++)
        palette[NOPALETTEKINDS + t] = tbutton::cbutton(toolx[t], 260, tools[t], 1);
    savebutton = tbutton::cbutton(280, 20, savemapim, 1);
    clearbutton = tbutton::cbutton(350, 20, clearmapim, 1);
    const int rowy[3] = {35, 47, 58};
    for (int c = 0; c < 3; c++) {
        // Even indices are plus and odd indices are minus, one row per channel; colourrows maps
        // button i to channel i / 2.
        colourbuttons[2 * c] = tbutton::cbutton(585, rowy[c], plus, 0);
        colourbuttons[2 * c + 1] = tbutton::cbutton(600, rowy[c], minus, 0);
    }
}

int mapnameok(const std::string &name)
{
    if (name.empty()) {
        mapmessage("Type a name for the map first");
        return 0;
    }
    if (name.find('/') != std::string::npos) {
        mapmessage("A map name cannot hold /");
        return 0;
    }
    return 1;
}

// A click on clear empties the named file; when that file holds a map, the
// first click only asks and a second one within 3 s writes.
static void clearclicked()
{
    std::string name = mapnamebox->text;
    if (!mapnameok(name))
        return;
    auto file = ReadFile(mapfilename(name));
    // A file of 8 bytes or fewer holds at most the two 4-byte size ints, so emptying it is done
    // without asking.
    int holdsmap = file && file->bytes.size() > 8; // more than the size
    int now = Milliseconds();
    // Example: an ask at 10000 ms followed by a click on the same name at 12500 ms gives 2500 <=
    // 3000, which is confirmed. A different name or a later click asks again instead.
    int confirmed = editor.clearasked >= 0 && editor.clearname == name && now - editor.clearasked <= CLEARCONFIRMMS;
    if (holdsmap && !confirmed) {
        editor.clearasked = now;
        editor.clearname = name;
        mapmessage("press clear again to empty " + name);
        return;
    }
    // The pending ask is spent whether or not newmap succeeds, so the next clear of a real map
    // asks again.
    editor.clearasked = -1;
    if (newmap(name))
        mapmessage("Map " + name + " emptied");
}

static void saveclicked()
{
    std::string name = mapnamebox->text;
    // When the name is refused, mapnameok has already shown why, and savemap is not called.
    if (mapnameok(name) && savemap(name))
        mapmessage("Map " + name + " saved");
}

// 16..256 in steps of 16, wrapping at both ends.
static int colourstep(int v, int up)
{
    // Example: 256 up gives 272, which is over 256, so it wraps to 16. 16 down gives 0, which is
    // under 16, so it wraps to 256.
    v += up ? COLOURSTEP : -COLOURSTEP;
    if (v > 256)
        return COLOURSTEP;
    if (v < COLOURSTEP)
        return 256;
    return v;
}

static void colourrows()
{
    // Each button pair writes through the pointer for its channel, so button 3 (green minus)
    // changes myg.
    int *channel[3] = {&myr, &myg, &myb};
    for (int i = 0; i < 6; i++) {
        colourbuttons[i]->update();
        // update runs before pushed is read for each button, in the same order as the other
        // widgets.
        if (colourbuttons[i]->pushed())
            *channel[i / 2] = colourstep(*channel[i / 2], i % 2 == 0);
    }
}

static void fadedcolour(float f) { SetColor(int(myr * f), int(myg * f), int(myb * f)); }

// One size box: its sign, drawn again while the pointer is on it, and one
// step per press of the left button.
static void sizebox(int x1, int y1, int x2, int y2, const char *sign, int &value, int step)
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    // The first size row is drawn at y 0 and the second at y 10, picked by whether the box starts
    // at the top.
    DrawString(sign, float(x1 + 5) - ox, float(y1 == 0 ? 0 : 10) - oy);
    if (!pointinrect(PointerX(), PointerY(), x1, y1, x2, y2))
        return;
    DrawString(sign, float(x1 + 5) - ox, float(y1 == 0 ? 0 : 10) - oy);
    if (MouseHeld(1)) {
        // The size stays within 15..200 tiles. For example, 15 minus 5 gives 10, which clamps back
        // to 15.
        value = std::clamp(value + step, int(MINMAPSIZE), int(MAXEDITSIZE));
        ClearMouse();
    }
}

static void sizerows()
{
    float ox, oy;
    GetDrawOrigin(ox, oy);
    // The origin is subtracted so the values stay at the screen's top-left corner whatever the
    // scroll.
    DrawString(std::to_string(mapw), -ox, -oy);
    DrawString(std::to_string(maph), -ox, 10 - oy);
    DrawString("W", 40 - ox, -oy);
    DrawString("H", 40 - ox, 10 - oy);
    sizebox(50, 0, 60, 10, "+", mapw, SIZESTEP);
    sizebox(65, 0, 75, 10, "-", mapw, -SIZESTEP);
    sizebox(50, 11, 60, 20, "+", maph, SIZESTEP);
    sizebox(65, 11, 75, 20, "-", maph, -SIZESTEP);
}

void editorpanel()
{
    // The panel takes input only while its fade is above 0, so once it has faded out, its buttons
    // and name box are not updated.
    if (editor.panelfade <= 0 || !mapnamebox)
        return;
    float ox, oy;
    GetDrawOrigin(ox, oy);
    fadedcolour(editor.panelfade);
    DrawSprite(colim, 590 - ox, 41 - oy);
    colourrows();
    fadedcolour(editor.panelfade);
    DrawString(std::to_string(myr), 605 - ox, 30 - oy);
    DrawString(std::to_string(myg), 605 - ox, 42 - oy);
    DrawString(std::to_string(myb), 605 - ox, 53 - oy);
    // Both buttons are updated before either is read.
    clearbutton->update();
    savebutton->update();
    if (clearbutton->pushed())
        clearclicked();
    if (savebutton->pushed())
        saveclicked();
    fadedcolour(editor.panelfade);
    sizerows();
    mapnamebox->update();
    SetColor(255, 255, 255);
}

static void pick(int i)
{
    // Index i is 1..29 for block kinds 0..28 and 30..35 for tools 1..6. For example, i = 31 gives
    // tool 2, TOOL_GENLIGHT.
    if (i <= NOPALETTEKINDS) {
        editor.tool = TOOL_BLOCK;
        editor.kind = i - 1;
    } else {
        editor.tool = i - NOPALETTEKINDS;
    }
    ClearMouse();
}

void editorpalette()
{
    // A fade of -1, held while a light or stripe is being aimed, also hides the palette and its
    // buttons.
    if (palettefade <= 0)
        return;
    float ox, oy;
    GetDrawOrigin(ox, oy);
    SetBlend(BLEND_ALPHA);
    SetColor(0, 0, 0);
    // The backing's alpha runs from 0.5 at the start of the fade to about 0.83 at full fade.
    SetAlpha(palettefade / 3 + 0.5f);
    DrawRect(150 - ox, 80 - oy, 340, 200);
    SetAlpha(1);
    SetBlend(BLEND_LIGHT);
    fadedcolour(palettefade);
    DrawSprite(tilecor, 320 - ox, 180 - oy);
    // The loop starts at 1, so slot 0 is never read; null slots are skipped.
    for (int i = 1; i <= NOPALETTE; i++) {
        if (!palette[i])
            continue;
        palette[i]->update();
        if (palette[i]->pushed())
            pick(i);
    }
    // The draw scale is left at 1 for whatever draws after the palette.
    SetDrawScale(1, 1);
    SetColor(255, 255, 255);
}

#include "maps/editor.h"

#include <algorithm>

#include "assets/assets.h"
#include "frontend/button.h"
#include "frontend/light.h"
#include "frontend/star.h"
#include "frontend/stripe.h"
#include "frontend/textbox.h"
#include "maps/chooser.h"
#include "maps/maps.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "world/hud.h"
#include "world/world.h"

TEditor editor;
float palettefade;

void reseteditor()
{
    editor = TEditor();
    palettefade = 0;
    chooserfade = 0;
    choosershown = 0;
    choosernamebox = nullptr;
    choosertyping = 0;
}

void entereditor()
{
    editor = TEditor();
    editor.lastminimap = Milliseconds();
    palettefade = 0;
    myr = 32 + 128 * RandomInt(0, 2);
    myg = 32 + 128 * RandomInt(0, 2);
    myb = 32 + 128 * RandomInt(0, 2);
    // stripes and bookmarks stay
    tablereset(lights, nolights);
    tablereset(blocks, noblocks);
    tablereset(spawns, nospawns);
    tablereset(mines, nomines);
    boxworld = 0;
    SetFont(smallfont);
    if (mapnamebox) {
        mapnamebox->text = "newmapp";
        mapnamebox->active = 0;
    }
    makestars(100);
}

// An unfinished light or stripe would go on aiming in a match: it goes,
// and the chooser closes so the menu's buttons take clicks again.
void leaveeditor()
{
    for (int i = 1; i <= tablelast(lights, nolights); i++)
        if (lights[i] && lights[i]->stance == 0)
            lights[i] = nullptr;
    for (int i = 1; i <= tablelast(stripes, nostripes); i++)
        if (stripes[i] && stripes[i]->stance == 0)
            stripes[i] = nullptr;
    palettefade = 0;
    choosershown = 0;
    chooserfade = 0;
    choosernamebox = nullptr;
    choosertyping = 0;
    if (mapnamebox)
        mapnamebox->active = 0;
    SetFont(textfont);
}

static int typing() { return mapnamebox && mapnamebox->active; }

static void stepfade(float &f, int up, float step)
{
    if (up && f < 1)
        f = std::min(1.0f, f + step);
    else if (!up && f > 0)
        f = std::max(0.0f, f - step);
}

static void togglekeys()
{
    if (KeyPressed('F')) {
        choosershown = 1 - choosershown;
        listmaps();
    }
    chooserfade = std::clamp(chooserfade + (choosershown ? 0.3f : -0.3f), 0.0f, 1.0f);
    if (KeyPressed(VK_F5)) {
        editor.panelshown = 1 - editor.panelshown;
        // the name is typed only while the panel shows
        if (!editor.panelshown && mapnamebox)
            mapnamebox->active = 0;
    }
    stepfade(editor.panelfade, editor.panelshown, 0.2f);
    // an aiming light or stripe holds the fade at -1 whatever Space does
    if (palettefade >= 0)
        stepfade(palettefade, KeyHeld(VK_SPACE) && !typing(), 0.2f);
}

static void drawchooser()
{
    if (chooserfade == 0)
        return;
    choosernamebox = mapnamebox ? &mapnamebox->text : nullptr;
    choosertyping = typing();
    mapchooser(chooserfade);
}

int editorframe()
{
    editor.cleargrey = std::max(8, editor.cleargrey - 30);
    SetClsColor(editor.cleargrey, editor.cleargrey, editor.cleargrey);
    drawstars(100);
    togglekeys();
    editorplace();
    editorscroll();
    editoroutline();
    if (!choosershown)
        editorcontent();
    editorerase();
    editorhints();
    // read every frame, so an R typed into the name is not kept for later
    if (KeyPressed('R') && !typing())
        return 0;
    editorpanel();
    editorpalette();
    SetColor(255, 255, 255);
    float ox, oy;
    GetDrawOrigin(ox, oy);
    DrawSprite(bkg, -ox, -oy);
    editorminimap();
    drawchooser();
    // its notices (the clear prompt, saved, refused) show here, not on the
    // menu after leaving
    drawmessages();
    GetDrawOrigin(ox, oy);
    SetColor(255, 255, 255);
    DrawSprite(mouse, float(PointerX()) - ox, float(PointerY()) - oy);
    ShowFrame(-1);
    Cls();
    return 1;
}

void mapeditor()
{
    entereditor();
    while (editorframe()) {
    }
    leaveeditor();
}

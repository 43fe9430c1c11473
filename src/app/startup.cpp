#include "app/startup.h"

#include "assets/assets.h"
#include "app/cmdline.h"
#include "app/preload.h"
#include "assets/catalogue.h"
#include "assets/embedded_table.h"
#include "frontend/music.h"
#include "frontend/options.h"
#include "frontend/settings.h"
#include "maps/editor.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/backend.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "world/hiscores.h"
#include "world/hud.h"
#include "world/world.h"

int loadsteps = 0;

static int started = 0;
static int lastshown; // when the last loading step shown was up (Milliseconds)

int registerembeddedfiles()
{
    int n = 0;
    for (const TEmbeddedBlob *b = EmbeddedTable(); b->name; b++, n++)
        RegisterFile(b->name, b->data, (size_t)b->size);
    return n;
}

// The command line may have answered the question already.
void askdisplaymode()
{
    int full = commandline.fullscreen >= 0 ? commandline.fullscreen : AskYesNo("Do you wish to run fullscreen?");
    screendepth = full ? gfxquality : 0; // the remembered picture depth, 16 at first

}

void opendisplay()
{
    OpenDisplay(screenw, screenh, screendepth, 60);
    SetMouseVisible(false); // the game draws its own pointer
}

static int channel(double v) { return v < 0 ? 0 : v > 255 ? 255 : (int)v; }

// A screen shows one picture a refresh: a step that comes sooner after the
// one shown would be covered before it is seen, so it is only counted, and
// start-up does not wait for its swap. The first and the last always show.
static bool showstep()
{
    return loadsteps <= 1 || loadsteps >= LOADINGSTEPS || Milliseconds() - lastshown >= 1000 / 60;
}

void loadingstep()
{
    loadsteps++;
    if (!showstep())
        return;
    Cls();
    double n = loadsteps;
    // The bar is sized for 191 steps; past that it runs off the right edge
    // and the red part would go negative, so it stops at 0.
    SetColor(channel((1 - n / 191) * 255 / 2), channel(n / 191 * 255 / 2), 0);
    DrawRect(0, 0, (float)(n * 640 / 191), 480);
    SetColor(255, 255, 255);
    if ((loadsteps / 4 + 1) % 2 == 1) {
        const char *text = "loading...";
        DrawString(text, (float)(320 - StringWidth(text) / 2), 240);
    }
    ShowFrame(0); // start-up is no interactive loop: no waiting for the 60 Hz slot
    lastshown = Milliseconds();
}

static void loadasset(const TAsset &a, bool background)
{
    switch (a.kind) {
    case ASSET_FONT: {
        TFontRef f = LoadFont(a.name, a.size, FONT_SMOOTH);
        if (a.font)
            *a.font = f;
        break;
    }
    case ASSET_SOUND: {
        TSoundRef s = LoadSoundEffect(a.name, a.flags ? SOUND_LOOP : 0);
        if (a.sound)
            *a.sound = s;
        break;
    }
    case ASSET_IMAGE:
    case ASSET_STRIP:
        if (a.image) // cut into pages on both cores; strips may finish during the menu
            *a.image = background && a.kind == ASSET_STRIP ? deferpreloaded(a) : takepreloaded(a);
        break;
    }
}

void loadassets(bool background)
{
    startpreload(PageSide());
    // ca.ttf comes first so the loading screen can write.
    loadasset(catalogue[1], background);
    SetFont(smallfont);
    loadingstep();
    for (int i = 2; i <= NOASSETS; i++) {
        loadasset(catalogue[i], background);
        if (catalogue[i].image == &bkg)
            AutoCentreSprites(true); // every image after the frame is drawn about its centre
        loadingstep();
    }
    endpreload(background);
}

void setfixedhandles()
{
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.handlex >= 0 && a.image && *a.image)
            SetSpriteHandle(*a.image, (float)a.handlex, (float)a.handley);
    }
}

void fillblockkinds()
{
    for (int k = 0; k < NOBLOCKKINDS; k++) {
        const TAsset *a = FindAsset(blockkindfiles[k]);
        blockkinds[k] = a && a->image ? *a->image : nullptr;
    }
}

void settledefaults()
{
    SeedRandom((uint32_t)Milliseconds());
    SetBlend(BLEND_LIGHT); // the whole game draws additively from here on
    SetFont(textfont);
}

int startup()
{
    if (started)
        return 0;
    started = 1;
    registerembeddedfiles();
    initworld(); // frame timer, world tables, replication host
    askdisplaymode();
    loadgame();
    return 1;
}

void loadgame()
{
    opendisplay();
    loadassets(true);
    setfixedhandles();
    fillblockkinds();
    loadingstep(); // the last of the 200 steps, with every handle set
    makeeditorwidgets();
    createhudbuttons();
    settledefaults();
    allocatemusicchannel();
    applysettings(startsettings()); // the options as last left, else their defaults
    createhiscoreentries();
    // The computer names go here.
    SetWindowTitle("Vexidor");
}

void resetstartup()
{
    stoppreload();
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (a.image)
            *a.image = nullptr;
        if (a.sound)
            *a.sound = nullptr;
        if (a.font)
            *a.font = nullptr;
    }
    for (auto &b : blockkinds)
        b = nullptr;
    AutoCentreSprites(false);
    screendepth = 0;
    loadsteps = 0;
    lastshown = 0;
    started = 0;
}

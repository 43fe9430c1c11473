// The build bar (Space) and the panel of the selected barracks or upgrade
// building (Q W E R T), both made of buttons with tooltips.
#include "world/hud.h"

#include <algorithm>

#include "assets/assets.h"
#include "buildings/building.h"
#include "frontend/button.h"
#include "frontend/remark.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "players/player.h"
#include "world/match.h"
#include "world/screen.h"
#include "world/world.h"

enum { HUDBUTTONS = 6 }; // entries 1..5 of each row

struct thudbutton {
    int choice;            // building kind of the bar; unit type or upgrade of a panel
    const TImageRef *im;
    int x;
    int key;               // panel key, 0 for the bar
    const char *lines[3];  // tooltip
};

// The widgets of a row, made at start-up.
struct thudwidgets {
    std::shared_ptr<tbutton> b;
    std::shared_ptr<tremark> tip;
};
static thudwidgets barwidgets[HUDBUTTONS], unitwidgets[HUDBUTTONS], upgwidgets[HUDBUTTONS];

static const thudbutton barbuttons[HUDBUTTONS] = {
    {},
    {BK_BARACKS, &baracks, 320, 0, {"Tower", "100 $"}},
    {BK_SCOLLECTOR, &factory, 260, 0, {"Colector", "50 $"}},
    {BK_GENERATOR, &generatorfront, 380, 0, {"Generator", "50 $"}},
    {BK_UPG, &upi, 210, 0, {"Upgrade", "30 $"}},
    {BK_TOWER, &towrem, 420, 0, {"Canon", "100 &"}},
};

static const thudbutton unitbuttons[HUDBUTTONS] = {
    {},
    {1, &mitraintel, 200, 'Q', {"default", "Activate", "Machine Gun"}},
    {2, &kamikazeintel, 260, 'W', {"30 $", "Activate", "Kamikaze"}},
    {3, &tankintel, 320, 'E', {"100 $", "Activate", "Tank"}},
    {4, &sniperintel, 380, 'R', {"40 $", "Activate", "Sniper"}},
    {5, &laserintel, 440, 'T', {"50 $", "Activate", "Laser"}},
};

static const thudbutton upgbuttons[HUDBUTTONS] = {
    {},
    {2, &mitupg, 200, 'Q', {"10 $", "Upgrade", "Mitra range"}},
    {3, &lasupg, 260, 'W', {"20 $", "Upgrade", "Laser stun"}},
    {1, &speedupg, 320, 'E', {"default", "Upgrade", "Speed"}},
    {4, &lifeupg, 380, 'R', {"20 $", "Upgrade", "Life"}},
    {5, &dmgupg, 440, 'T', {"20 $", "Upgrade", "Damage"}},
};

enum { BARY = 40, PANELY = 430 };

// A button and the tooltip shown while the pointer is on its picture; the
// tooltip hangs below the bar, above the panel.
static void makebutton(const thudbutton &h, thudwidgets &w, int y, int tipy)
{
    w.b = tbutton::cbutton(h.x, y, *h.im, 0);
    int wd = *h.im ? SpriteWidth(*h.im) : 0, ht = *h.im ? SpriteHeight(*h.im) : 0;
    w.tip = tremark::cremark(h.x, tipy, h.x - wd / 2, y - ht / 2, h.x + wd / 2 - 1, y + ht / 2 - 1);
    for (const char *line : h.lines)
        if (line)
            w.tip->addtext(line);
}

void createhudbuttons()
{
    for (int i = 1; i < HUDBUTTONS; i++) {
        makebutton(barbuttons[i], barwidgets[i], BARY, BARY + 35);
        makebutton(unitbuttons[i], unitwidgets[i], PANELY, PANELY - 80);
        makebutton(upgbuttons[i], upgwidgets[i], PANELY, PANELY - 80);
    }
}

void clearhudbuttons()
{
    for (int i = 0; i < HUDBUTTONS; i++)
        barwidgets[i] = unitwidgets[i] = upgwidgets[i] = thudwidgets();
}

static void tint(float f) { SetColor(int(myr * f), int(myg * f), int(myb * f)); }

// The building follows the pointer from a spot clear of the screen's
// top-left corner until it is placed. Every bar button marks a change of
// plan, the tower's too (its key does not).
static void barrequest(int kind)
{
    int px = mx, py = my;
    mx = std::max(mx, 100);
    my = std::max(my, 100);
    if (buildrequest(kind) && localplayer)
        localplayer->ChStrat = 1;
    mx = px;
    my = py;
}

void drawbuildbar()
{
    int space = matchstate.chatmode == 0 && KeyHeld(VK_SPACE);
    if (space)
        buildbar = buildbar < 1 ? buildbar + 0.1f : buildbar;
    else if (buildbar > 0)
        buildbar = std::max(0.0f, buildbar - 0.1f);
    if (buildbar <= 0)
        return;
    float f = std::min(buildbar, 1.0f);
    tint(f);
    if (buibar)
        DrawSprite(buibar, screenx(320), screeny(BARY));
    for (int i = 1; i < HUDBUTTONS; i++) {
        thudwidgets &w = barwidgets[i];
        if (!w.b)
            continue;
        tint(f);
        w.b->update();
        w.tip->update();
        if (w.b->pushed())
            barrequest(barbuttons[i].choice);
    }
}

// Tint of a panel button by its state: locked, unlocked, current.
static void statetint(int state)
{
    float f = panelshown;
    if (state == 0)
        SetColor(int(128 * f), int(64 * f), int(64 * f));
    else if (state == 2)
        SetColor(0, int(128 * f), int(255 * f));
    else
        tint(f);
}

static int choose(const TUnitRef &b, int upg, int k)
{
    return upg ? switchupgrade(b, k) : chooseunittype(b, k);
}

void drawpanel()
{
    panelshown = nselected == 1 ? 1.0f : 0.0f;
    TUnitRef b = selbuilding;
    if (nselected != 1 || !b || !localplayer)
        return;
    int upg = b->unittype == "upg";
    if (!upg && b->unittype != "baracks")
        return;
    myr = localplayer->ur;
    myg = localplayer->ug;
    myb = localplayer->ub;
    tint(panelshown / 2);
    if (buibar)
        DrawSprite(buibar, screenx(320), screeny(PANELY));
    const thudbutton *row = upg ? upgbuttons : unitbuttons;
    thudwidgets *widgets = upg ? upgwidgets : unitwidgets;
    int chatting = matchstate.chatmode != 0;
    for (int i = 1; i < HUDBUTTONS; i++) {
        const thudbutton &h = row[i];
        thudwidgets &w = widgets[i];
        if (!w.b)
            continue;
        statetint(b->utypes[h.choice]);
        w.b->update();
        w.tip->update();
        if (w.b->pushed()) {
            choose(b, upg, h.choice);
        } else if (!chatting && KeyPressed(h.key)) {
            // typed into the chat line, the same letters must not buy anything
            choose(b, upg, h.choice);
            ClearKeys();
            PlaySoundEffect(denysnd);
        }
    }
}

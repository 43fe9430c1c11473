/*
 * Runs the main menu loop: entermainmenu opens a new host, picks the player colour and makes the
 * buttons and stars, then mainmenuframe draws one frame at a time until Escape. Each frame draws
 * the title animation kept in menustate, the buttons and the option lines. It hands control to the
 * match, the replay list or the editor when one is chosen, and on return backtomenu clears the
 * keys and restarts the animation.
 */
#include "frontend/menu.h"

#include <algorithm>
#include <string>

#include "assets/assets.h"
#include "frontend/afis.h"
#include "frontend/button.h"
#include "frontend/music.h"
#include "frontend/options.h"
#include "frontend/replaylist.h"
#include "frontend/star.h"
#include "maps/editor.h"
#include "net/multiplayer.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/random.h"
#include "world/hudtext.h"
#include "world/matchhooks.h"
#include "world/world.h"

TMenu menustate;
std::shared_ptr<tbutton> startbutton, editorbutton;
void (*menustart)() = multiplayer;

enum { MENUSTARS = 100 };

void restartmenu() { menustate = TMenu(); }

// Keys pressed in another screen (its own Escape) are not the menu's.
static void backtomenu()
{
    ClearKeys();
    restartmenu();
}

void resetmenu()
{
    restartmenu();
    startbutton = editorbutton = nullptr;
    menustart = multiplayer;
}

void entermainmenu()
{
    if (host)
        CloseHost(host);
    host = CreateHost(); // a fresh one for the next game
    // Each channel is 128 times RandomInt(0, 2), drawn again until none is 0, so the colour never
    // lacks a red, green or blue part.
    do {
        myr = 128 * RandomInt(0, 2);
        myg = 128 * RandomInt(0, 2);
        myb = 128 * RandomInt(0, 2);
    } while (myr == 0 || myg == 0 || myb == 0);
    startbutton = tbutton::cbutton(320, 250, start, 1);
    editorbutton = tbutton::cbutton(320, 300, mapedim, 1);
    makestars(MENUSTARS);
    useserverlist = 0;
    backtomenu();
}

template <class T, int N>
static void emptytable(std::shared_ptr<T> (&table)[N], int &count)
{
    if (count)
        tablereset(table, count);
}

void resetmenuworld()
{
    camx = camy = 0;
    emptytable(buildings, nobuildings);
    emptytable(runits, norunits);
    emptytable(rbuildings, norbuildings);
    emptytable(players, noplayers);
    nounitexps = 0;
}

static void rightaligned(const std::string &text, float y)
{
    DrawString(text, float(SCREENW - StringWidth(text)), y);
}

// The corner lines sit on the bottom edge, wholly on the screen.
static void texts()
{
    SetColor(40, 40, 40);
    rightaligned("press esc to exit to windows", bottomrow(0));
    rightaligned("press p to watch a replay", bottomrow(2));
    SetColor(128, 255, 255);
    rightaligned("version 1.5 b", bottomrow(1));
    SetColor(128, 30, 30);
    DrawString("Read the read me tutorial", 0, bottomrow(0));
    if (!musicnote.empty())
        DrawString(musicnote, 0, bottomrow(1));
}

// The title's glow shrinks from twice its size, then breathes.
static void titlestep()
{
    TMenu &m = menustate;
    if (!m.titleswing) {
        // Shrinking from 2 at 0.05 per frame, the glow takes 32 frames to reach 0.4; the swing
        // then takes 20 frames each way between 0.4 and 0.6.
        m.titlescale -= 0.05f;
        if (m.titlescale <= 0.4f) {
            m.titlescale = 0.4f;
            m.titleswing = 1;
        }
    } else {
        m.titlescale += m.titlestep;
        if (m.titlescale >= 0.6f || m.titlescale <= 0.4f)
            m.titlestep = -m.titlestep;
    }
    m.sweep = std::min(320.0f, m.sweep + 16);
}

static void drawtitle()
{
    TMenu &m = menustate;
    // Dropping from 255 by 30 a frame, the background reaches 15 after 8 frames and rests at 8
    // from the ninth.
    m.cleargrey = std::max(8, m.cleargrey - 30);
    SetClsColor(m.cleargrey, m.cleargrey, m.cleargrey);
    // glow is 0 at scale 0.4 and 1 at 0.6, so the halo's colour brightens and dims with the swing.
    float glow = (m.titlescale - 0.4f) / 0.2f;
    SetColor(int(myr * glow), int(myg * glow), int(myb * glow));
    SetDrawScale(m.titlescale, m.titlescale);
    DrawSprite(cerc, 320, 80);
    SetDrawScale(1, 1);
    titlestep();
    SetColor(myr, myg, myb);
    // The first sweep's sprite moves from x = -320 to 0, and the second, turned half round, from
    // 960 to 640.
    DrawSprite(lum, m.sweep - 320, 80);
    SetDrawRotation(180);
    DrawSprite(lum, 960 - m.sweep, 80);
    SetDrawRotation(0);
    SetColor(255, 255, 255);
    DrawSprite(bkg2, 320, 240);
    DrawSprite(title, 320, 80);
}

int mainmenuframe()
{
    // a press and release between two frames counts too
    if (KeyPressed(VK_ESCAPE) || KeyHeld(VK_ESCAPE))
        return 0;
    SetFont(textfont);
    texts();
    // Here the message lines drawn below lose one unit of life per frame, whatever value a match
    // left in timescale.
    timescale = 1;
    boxworld = 0;
    SetDrawOrigin(0, 0);
    drawstars(MENUSTARS);
    drawtitle();
    startbutton->update();
    editorbutton->update();
    SetColor(myr, myg, myb);
    optionlines();
    // It is called every frame, so the camera and the match tables stay empty while the menu
    // shows.
    resetmenuworld();
    SetColor(255, 255, 255);
    updateafises();
    DrawSprite(mouse, float(PointerX()), float(PointerY()));
    DrawSprite(bkg, 0, 0);
    if (startbutton->pushed()) {
        BeginImageLoads(); // a match will draw them
        menustart();
        backtomenu();
    }
    if (KeyPressed('P')) {
        BeginImageLoads();
        replaylistscreen();
        backtomenu();
    }
    if (editorbutton->pushed()) {
        ClearMouse();
        BeginImageLoads();
        mapeditor();
        backtomenu();
    }
    musicstep();
    ShowFrame(-1);
    Cls();
    return 1;
}

void mainmenu()
{
    entermainmenu();
    while (mainmenuframe()) {
    }
}

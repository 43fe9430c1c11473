#include "world/matchsteps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/assets.h"
#include "buildings/building.h"
#include "frontend/afis.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/random.h"
#include "players/player.h"
#include "world/camera.h"
#include "world/geometry.h"
#include "world/match.h"
#include "world/matchhooks.h"
#include "world/screen.h"
#include "world/world.h"

void refreshminimap()
{
    int now = Milliseconds();
    if (now - minimaptime > 800 * timescale) {
        minimaptime = now;
        ClearPixels(minimap, 0);
        minimapredraw = 1;
    } else {
        minimapredraw = 0;
    }
}

// A new name: an earlier screenshot with the same number is never replaced.
static std::string screenshotname()
{
    std::string name;
    for (int tries = 0; tries < 20; tries++) {
        name = "screenshot" + std::to_string(int(RandomFloat(0, 10000))) + ".png";
        if (FileType(name) == FILETYPE_NONE)
            break;
    }
    return name;
}

// A tap that falls between two frames counts too (KeyPressed first: it
// forgets the count).
void screenshotkey() { matchstate.shotpending = KeyPressed(VK_F11) > 0 || KeyHeld(VK_F11); }

void takescreenshot()
{
    // Taken once the frame is drawn: at the frame's start the screen has
    // just been cleared and the picture would be black.
    if (!matchstate.shotpending)
        return;
    matchstate.shotpending = 0;
    auto shot = GrabScreen(0, 0, SCREENW, SCREENH);
    if (shot)
        SavePNG(shot, screenshotname());
}

void strikekey()
{
    if (!localplayer)
        return;
    if (KeyHeld(VK_LCONTROL) && localplayer->energy >= 25 && MouseHeld(1)) {
        generatorstrike(mx - camx, my - camy, localplayer.get());
        ClearMouse();
    }
}

static void localcolour(int &r, int &g, int &b)
{
    r = localplayer ? localplayer->ur : myr;
    g = localplayer ? localplayer->ug : myg;
    b = localplayer ? localplayer->ub : myb;
}

void chatkey()
{
    if (!KeyPressed(VK_RETURN))
        return;
    TMatch &m = matchstate;
    if (m.chatmode == 1 && !m.chattext.empty()) {
        if (m.chattext == "/kirpa" && localplayer) {
            localplayer->Money += 1000;
            localplayer->energy += 1000;
        }
        int r, g, b;
        localcolour(r, g, b);
        tafis::cafis(m.chattext, r, g, b, 0);
    } else {
        m.chattext = "";
    }
    m.chatmode = m.chatmode ? 0 : 1;
    // What was typed while the line was closed went to the keys, not to it.
    if (m.chatmode == 1)
        while (NextChar() != 0) {
        }
}

void autopankey()
{
    if (!KeyPressed(VK_F12) || !spectating)
        return;
    autopan = autopan ? 0 : 1;
    int r, g, b;
    localcolour(r, g, b);
    tafis::cafis(autopan ? "autopan on" : "autopan off", r, g, b, 0);
}

void chatline()
{
    SetColor(255, 255, 255);
    TMatch &m = matchstate;
    if (m.chatmode != 1)
        return;
    int c = NextChar();
    if (c == 8) {
        if (!m.chattext.empty())
            m.chattext.pop_back();
    } else if (c >= 32) {
        // Control characters (the Enter that opened the line) are not text.
        m.chattext += char(c);
    }
    if (c != 0)
        ClearKeys();
    std::string cursor = (Milliseconds() / 500) % 2 == 1 ? ":" : "";
    DrawString("chat: " + m.chattext + cursor, screenx(150), screeny(380));
}

static void updatebuildings()
{
    tableeach(buildings, nobuildings, [](TUnit &b) { b.Update(); });
    // buildings is the one table whose count shrinks.
    while (nobuildings > 0 && !tableget(buildings, nobuildings))
        nobuildings -= 1;
}

static void checkselbuilding()
{
    if (selbuilding && selbuilding->life <= 0) {
        selbuilding = nullptr;
        nselected = 0;
    } else if (selbuilding && !selbuilding->selected) {
        selbuilding = nullptr;
    }
    if (!selbuilding && localplayer && localplayer->notow != 0)
        dragging = 0;
}

void worldpassa()
{
    tableeach(players, noplayers, [](TPlayer &p) { p.totu = 0; });
    updatebuildings();
    checkselbuilding();
    tableeach(runits, norunits, [](TUnit &u) { u.Draw(); });
    updatestripes();
    drawmines();
    SetDrawRotation(0);
    tableeach(rbuildings, norbuildings, [](TUnit &u) { u.Update(); });
    SetDrawRotation(0);
    updatelights();
    updateunitexps();
    updatefballs();
    updaterfballs();
    SetDrawRotation(0);
}

void worldpassb()
{
    tableeach(players, noplayers, [](TPlayer &p) { p.UPDATE(); });
    drawblocks();
    camerastep();
}

// A build key pressed while the chat line is open or a building waits for
// its place is dropped, not kept to place a building later.
void forgetbuildkeys()
{
    for (int k = 1; k < NOBUILDINGKINDS; k++)
        KeyPressed(buildingkinds[k].key);
}

void moneykeys()
{
    // Both presses are taken every frame: a press made while Left Shift was
    // up must not wait for a later Shift (also the order-queue key) to fire.
    int zero = KeyPressed(VK_0), nine = KeyPressed(VK_9);
    if (!localplayer || !KeyHeld(VK_LSHIFT))
        return;
    if (zero)
        localplayer->Money = 100000 - localplayer->Money;
    if (nine && localplayer->tarpl)
        localplayer->tarpl->Money += 100;
}

void occupancysweep()
{
    for (int i = 0; i <= mapw && i < GRIDSIZE; i++) {
        for (int j = 0; j <= maph && j < GRIDSIZE; j++) {
            const TUnitRef &u = tilegrid[i][j];
            if (!u)
                continue;
            // Compared as floats: a position far off the map (or NaN) is
            // simply outside, with no out-of-range conversion.
            float px = std::trunc(u->x), py = std::trunc(u->y);
            float pad = 30 * u->sz;
            bool inside = 30 * i - pad <= px && px <= 30 * i + 30 + pad && 30 * j - pad <= py &&
                          py <= 30 * j + 30 + pad;
            if (u->life <= 0 || !inside)
                tilegrid[i][j] = nullptr;
        }
    }
}

void drawbackground()
{
    SetColor(255, 255, 255);
    DrawSprite(bkg, float(-camx), float(-camy));
}

void drawminimapframe()
{
    SetColor(20, 20, 20);
    drawbox(int(screenx(0)), int(screeny(380)), int(screenx(100)), int(screeny(480)));
    DrawRect(screenx(0), screeny(380), 100, 100);
    SetColor(0, 64, 255);
    float s = 100.0f / (30 * std::max(mapw, 1)), t = 100.0f / (30 * std::max(maph, 1));
    int x1 = int(-camx * s), x2 = int((640 - camx) * s);
    int y1 = int(380 - camy * t), y2 = int(380 + (480 - camy) * t);
    drawbox(int(screenx(x1)), int(screeny(y1)), int(screenx(x2)), int(screeny(y2)));
}

void minimapjump()
{
    if (!MouseHeld(1) || !pointinrect(mx, my, 0, 380, 100, 480) || dragging || nodrag)
        return;
    camx = int(320 - mx * 0.3f * mapw);
    camy = int(240 - (my - 380) * 0.3f * maph);
    clampcamera();
    dragx1 = mx - camx;
    dragy1 = my - camy;
}

void fadein()
{
    TMatch &m = matchstate;
    if (m.fade <= 0)
        return;
    SetBlend(BLEND_ALPHA);
    SetAlpha(m.fade);
    SetColor(0, 0, 0);
    DrawRect(screenx(0), screeny(0), SCREENW, SCREENH);
    SetBlend(BLEND_LIGHT);
    SetAlpha(1);
    m.fade = std::max(0.0f, m.fade - 0.03f * timescale);
}

void clearframe()
{
    if (!motionblur) {
        Cls();
        return;
    }
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.75f);
    SetColor(0, 0, 0);
    DrawRect(float(-camx - 640), float(-camy - 480), 1920, 1440);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(BLEND_LIGHT);
}

/*
 * Moves the camera each frame, either from edge or arrow-key scrolling or by auto-panning toward
 * players, then clamps it to the map and sets the draw origin. camx and camy are offsets added to
 * world positions, so the world point under screen pixel (mx, my) is (mx - camx, my - camy).
 * Auto-pan reads the atk, xa and ya fields that unitalert sets, and so follows intrusions.
 * selectionbox keeps the drag anchor in world coordinates and publishes dragging and the sel
 * rectangle, which the units' box selection reads; nodrag marks a press that an object took.
 */
#include "world/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/geometry.h"
#include "world/world.h"

static void manualscroll()
{
    // One tile per frame, whatever the frame rate.
    if (mx >= DisplayWidth() - 5 || KeyHeld(VK_RIGHT))
        camx -= 30;
    if (my >= DisplayHeight() - 5 || KeyHeld(VK_DOWN))
        camy -= 30;
    if (mx < 6 || KeyHeld(VK_LEFT))
        camx += 30;
    if (my < 6 || KeyHeld(VK_UP))
        camy += 30;
}

static bool living(const TPlayerRef &p) { return p && !p->IsDead; }

// The next living player after panplayer by place, else the first living.
static TPlayerRef nextpanplayer()
{
    int last = tablelast(players, noplayers);
    // Players are cycled in order of place, wrapping to the first living one; if none is alive,
    // the current one stays.
    int current = panplayer ? panplayer->place : 0;
    for (int i = 1; i <= last; i++) {
        if (living(players[i]) && players[i]->place > current)
            return players[i];
    }
    for (int i = 1; i <= last; i++) {
        if (living(players[i]))
            return players[i];
    }
    return panplayer;
}

static void autopanstep()
{
    int now = Milliseconds();
    // Every 10 seconds the view moves on to the next player, unless the current one is under
    // alert.
    if (now - pantimer > 10000 && (!panplayer || panplayer->atk == 0)) {
        pantimer = now;
        panplayer = nextpanplayer();
    }
    if (now - pantimer2 > 2500) {
        pantimer2 = now;
        int last = tablelast(players, noplayers);
        // Every 2.5 seconds the first living player under alert takes over, and the target becomes
        // the alert point, or the player's start when not alerted.
        for (int i = 1; i <= last; i++) {
            if (living(players[i]) && players[i]->atk != 0) {
                panplayer = players[i];
                break;
            }
        }
        if (panplayer && panplayer->atk == 1) {
            panx = panplayer->xa;
            pany = panplayer->ya;
        } else if (panplayer) {
            panx = panplayer->StartX;
            pany = panplayer->StartY;
        }
    }
    // Close a thirtieth of the remaining distance per frame.
    float cx = float(320 - camx), cy = float(240 - camy);
    float d = distance(float(panx), float(pany), cx, cy);
    float a = angleto(float(panx), float(pany), cx, cy) / 180.0f * 3.14159265f;
    camx = int(std::cos(a) * d / 30 + camx);
    camy = int(camy - std::sin(a) * d / 30);
}

void clampcamera()
{
    // The lower bound keeps the map's right and bottom edges on screen: with mapw 40 and width
    // 640, camx stays at or above -560.
    camx = std::max(std::min(camx, 0), -30 * mapw + DisplayWidth());
    camy = std::max(std::min(camy, 0), -30 * maph + DisplayHeight());
    // A map smaller than the screen: the upper bound wins.
    camx = std::min(camx, 0);
    camy = std::min(camy, 0);
    SetDrawOrigin(float(camx), float(camy));
}

void camerastep()
{
    if (autopan == 0)
        manualscroll();
    else
        autopanstep();
    clampcamera();
}

static bool overminimap(int x, int y) { return pointinrect(x, y, 0, 380, 100, 480) != 0; }

void selectionbox()
{
    int wx = mx - camx, wy = my - camy;
    bool reset;
    if (overminimap(mx, my))
        reset = !(MouseHeld(1) && !overminimap(dragx1 + camx, dragy1 + camy));
    else
        reset = !MouseHeld(1) || nodrag == 1;
    if (!MouseHeld(1))
        nodrag = 0; // the press that an object consumed has ended
    // While no box is drawn the anchor follows the pointer, so a new press starts its box where it
    // lands.
    if (reset) {
        dragx1 = wx;
        dragy1 = wy;
        dragging = 0;
        return;
    }
    dragging = 1;
    dragx2 = wx;
    dragy2 = wy;
    selleft = std::min(dragx1, dragx2);
    selright = std::max(dragx1, dragx2);
    seltop = std::min(dragy1, dragy2);
    selbottom = std::max(dragy1, dragy2);
    SetColor(0, 128, 255);
    drawbox(selleft, seltop, selright, selbottom);
    SetColor(0, 15, 30);
    DrawRect(float(selleft), float(seltop), float(selright - selleft), float(selbottom - seltop));
}

void attackmovekey()
{
    if (KeyHeld(VK_A)) {
        // Clearing the keys makes it flip once per key-down event.
        attackmode = attackmode ? 0 : 1;
        ClearKeys();
    }
    if (MouseHeld(2)) {
        // A right press always leaves attack-move mode and clears the mouse state.
        attackmode = 0;
        ClearMouse();
    }
}

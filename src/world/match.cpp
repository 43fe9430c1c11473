/*
 * Runs one match from setup to teardown. startmatch starts any recording, resets the camera,
 * clock, HUD and match state and initialises the local players. matchframe handles input, advances
 * the world (or freezes it once the host left), draws and shows the frame, and returns 0 when
 * leavekey reports a leave. endmatch finishes recording, drops links, clears the world and makes a
 * new host.
 */
#include "world/match.h"

#include <algorithm>

#include "assets/assets.h"
#include "frontend/star.h"
#include "net/dispatch.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/replay.h"
#include "platform/sound.h"
#include "players/player.h"
#include "world/camera.h"
#include "world/hud.h"
#include "world/matchhooks.h"
#include "world/matchsteps.h"
#include "world/replaymatch.h"
#include "world/screen.h"
#include "world/world.h"

// Replaced by a fresh TMatch at each startmatch, so nothing from the previous match carries over.
TMatch matchstate;

void startmatch()
{
    FinishImageLoads(); // the strips a match draws may still be loading after start-up
    replaymatchstart();
    TReplayScope replayframe; // the match start is frame 0 of a recording
    boxworld = 0;
    panplayer = std::make_shared<TPlayer>();
    matchstart = Milliseconds();
    if (localplayer) {
        // Puts the start point at (320, 240), the middle of the 640 x 480 view, since screen
        // position is world position plus camx/camy.
        camx = 320 - localplayer->StartX;
        camy = 240 - localplayer->StartY;
    }
    matchclock = Milliseconds();
    // taps of F7 and F11 before the match are not the match's
    KeyPressed(VK_F7);
    KeyPressed(VK_F11);
    starthud();
    matchstate = TMatch();
    // An F7 still down as the match opens is recorded as held, so leavekey does not count it as a
    // fresh press.
    matchstate.f7held = KeyHeld(VK_F7);
    hostleft = 0;
    makestars(nostars);
    if (ishost && useserverlist)
        slrem();
    Delay(250);
    // Players from slot 2 up get their network data; only those that are local and alive are
    // initialised here, and localplayer after the loop.
    int last = tablelast(players, noplayers);
    for (int i = 2; i <= last; i++) {
        TPlayerRef p = players[i];
        if (!p)
            continue;
        p->setnetdata();
        if (!p->IsRemote && !p->IsDead)
            p->init();
    }
    if (localplayer && !localplayer->IsDead)
        localplayer->init();
    clickstate = 0;
}

int matchframe()
{
    TReplayScope replayframe;
    doubleclickpress();
    mx = PointerX();
    my = PointerY();
    SetDrawRotation(0);
    framestart = float(Milliseconds());
    resetpathbudget();
    refreshminimap();
    screenshotkey();
    strikekey();
    SetFont(smallfont);
    chatkey();
    autopankey();
    chatline();
    drawstars(nostars);
    if (clickmark == 1) {
        clickmarker(mx - camx, my - camy);
        clickmark = 0;
    }
    // Frame-length factor where 1 means 60 frames per second: a 33.3 ms frame gives 2.0, while a
    // 10 ms frame is floored to 16.67 ms and gives 1.0.
    timescale = std::max(16.666666f, frametime) / 1000 * 60;
    SetColor(160, 160, 160);
    controlgroups();
    dispatch();
    // Once the host is gone the match is over: the world stands still, so
    // nothing frozen in its last state goes on firing or taking hits.
    if (hostleft) {
        hostleftstep();
    } else {
        worldpassa();
        worldpassb();
    }
    selectionbox();
    attackmovekey();
    DrawPixmap(minimap, screenx(0), screeny(380));
    drawinterface();
    drawhostleft();
    // Build keys act only with the chat line closed, placing allowed and the host present;
    // otherwise their presses are consumed.
    if (matchstate.chatmode == 0 && canplace == 1 && !hostleft)
        buildkeys();
    else
        forgetbuildkeys();
    moneykeys();
    if (Milliseconds() - matchstate.lastsweep > 1000) {
        matchstate.lastsweep = Milliseconds();
        occupancysweep();
    }
    drawbackground();
    drawminimapframe();
    minimapjump();
    fadein();
    SetColor(255, 255, 255);
    doubleclickselect();
    doubleclickrelease();
    takescreenshot();
    ShowFrame(-1);
    clearframe();
    musicstep();
    if (leavekey())
        return 0;
    if (frametimer)
        frametimer->Wait();
    // frametime is measured after the wait, so the next frame's timescale includes the frame cap.
    frametime = float(Milliseconds()) - framestart;
    return 1;
}

// Looping laser sounds of the local barracks' units and of replicas would
// play on.
void silencelasers()
{
    tableeach(runits, norunits, [](TUnit &u) {
        if (u.ch)
            u.ch->Stop();
    });
    int last = tablelast(buildings, nobuildings);
    for (int i = 1; i <= last; i++) {
        const TUnitRef &b = buildings[i];
        if (!b || b->unittype != "baracks")
            continue;
        for (int k = 1; k <= 3; k++) {
            TUnitRef u = unitslot(b, k);
            if (u && u->unittype == "laser" && u->ch)
                u->ch->Stop();
        }
    }
}

void unlinkmatch()
{
    tableeach(players, noplayers, [](TPlayer &p) { p.droplinks(); });
    tableeach(buildings, nobuildings, [](TUnit &b) { unlinkbuilding(b); });
}

void endmatch()
{
    // Recording is finished first, while the match world still exists.
    replaymatchend();
    silencelasers();
    if (localplayer) {
        localplayer->IsDead = 1;
        localplayer->setnetdata();
    }
    if (host)
        SyncHost(host);
    unlinkmatch();
    resetmatchworld();
    panplayer = nullptr;
    selbuilding = nullptr;
    if (host) {
        for (const TNetObjectRef &o : HostObjects(host, HOSTOBJ_ALL)) {
            if (ObjectIsLocal(o))
                CloseObject(o);
        }
        CloseHost(host);
    }
    // The next lobby starts from a clean host.
    host = CreateHost();
}

int runmatch()
{
    startmatch();
    while (matchframe()) {
    }
    // The result is read before endmatch tears the match down.
    int left = hostleft;
    endmatch();
    return left;
}

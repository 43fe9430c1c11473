/*
 * Runs the game browser screen: it fetches the list of games from the server list, draws it as
 * scrollable rows with a host button, and starts joining or hosting from clicks. Each browserframe
 * takes pending server-list answers, asks again on space or now and then while the list is empty,
 * draws, and polls a join in progress. Once a join finishes or a host starts, it runs the lobby
 * and maybe a match, then comes back to a fresh browser. The browser global holds the list, scroll
 * offset and fetch state, and enterbrowser resets it.
 */
#include "net/browser.h"

#include <cmath>

#include "assets/assets.h"
#include "frontend/afis.h"
#include "frontend/star.h"
#include "frontend/widget.h"
#include "net/connect.h"
#include "net/hostjoin.h"
#include "net/lobby.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "world/match.h"
#include "world/world.h"

TBrowser browser;
int (*lobbyrun)() = lobby;

// Rows are numbered from FIRSTINDEX, so with s = 0 the first entry has index 8 and sits at y = 8 *
// 20 + 10 = 170, below the up and down bands at 120 to 160.
enum { FIRSTINDEX = 8 };

void browserfetch(int force)
{
    // Only one request runs at a time. Without force, a repeat waits BROWSERRETRYMS after the last
    // ask. The state is marked only when sllist accepts the request, so a refused request is tried
    // again on the next call.
    if (browser.fetching)
        return;
    if (!force && browser.asked && Milliseconds() - browser.lastfetch < BROWSERRETRYMS)
        return;
    if (sllist(SLGAME)) {
        browser.fetching = 1;
        browser.asked = 1;
        browser.lastfetch = Milliseconds();
    }
}

void enterbrowser()
{
    browser = TBrowser();
    ClearMouse();
    ClearKeys();
    useserverlist = 1;
    camx = camy = 0;
    SetDrawOrigin(0, 0);
    makestars(100);
    browserfetch(1);
}

// Answers of earlier requests (an announcement's, a list's) come back here.
static void takeanswers()
{
    TSlResult r;
    while (sltake(r)) {
        // Answers other than a list are shown only when an announcement failed. A list answer ends
        // the fetch, replaces the whole list and scrolls back to the top.
        if (r.opt != SL_LIST) {
            if (r.result != SLR_OK && r.opt == SL_ADD)
                browser.note.set(slmessage(r));
            continue;
        }
        browser.fetching = 0;
        browser.fetched = 1;
        browser.problem = slmessage(r);
        browser.list = r.entries;
        browser.s = 0;
    }
}

// After a lobby (and maybe a match) run from the browser: back to a fresh
// screen with the host closed.
static void backfromgame()
{
    if (host)
        CloseHost(host);
    host = CreateHost();
    enterbrowser();
    camx = camy = 0;
}

static void playgame()
{
    ClearMouse();
    if (lobbyrun() == LOBBY_START)
        runmatch();
    useserverlist = 1;
    backfromgame();
}

static void hostbutton()
{
    SetDrawScale(0.8f, 0.8f);
    DrawSprite(hostgameim, 540, 100);
    int over = pointerinbox(540 - 80, 100 - 25, 540 + 80, 100 + 25);
    if (over)
        DrawSprite(hostgameim, 540, 100);
    SetDrawScale(1, 1);
    if (!over || !MousePushed(1) || joinbusy())
        return;
    ClearMouse();
    std::string msg;
    if (!hostgame(msg)) {
        browser.note.set(msg);
        return;
    }
    playgame();
}

static void clickentry(int i)
{
    TServerEntry &e = browser.list[i];
    // The join test runs before the toggle, so a first click lights an entry and a second click on
    // the lit entry joins it and turns the light off. Lighting one entry unlights all the others.
    if (e.li && !joinbusy())
        joinstart(e.ip);
    for (size_t k = 0; k < browser.list.size(); k++)
        if (int(k) != i)
            browser.list[k].li = 0;
    e.li = 1 - e.li;
    ClearMouse();
}

static void drawrows()
{
    SetFont(textfont);
    for (int k = 0; k < int(browser.list.size()); k++) {
        int index = k + FIRSTINDEX;
        if (index < browser.s || index > browser.s + BROWSERROWS - 1)
            continue;
        float y = float((index - browser.s) * 20 + 10);
        int over = PointerY() >= y && PointerY() < y + 20 && PointerX() >= 445 - 245 && PointerX() <= 445 + 245;
        int grey = index % 2 ? 15 : 30;
        if (browser.list[k].li)
            SetColor(255, 255, 0);
        else if (over)
            SetColor(127, 127, 0);
        else
            SetColor(grey, grey, grey);
        DrawSprite(mapbar, 445, y + 10);
        SetColor(100, 200, 200);
        DrawString(browser.list[k].server, 200, y + 5);
        if (over && MousePushed(1))
            clickentry(k);
    }
}

// The "up" and "down" bands lie over the rows: they take a click first.
static void scrollclick()
{
    int count = int(browser.list.size()) + FIRSTINDEX;
    if (!MousePushed(1) || PointerX() < 445 - 120 || PointerX() > 445 + 120)
        return;
    // each step only while more than a screenful lies at or past s
    if (PointerY() >= 120 && PointerY() < 140 && count - browser.s > BROWSERROWS - 1)
        browser.s += 4;
    else if (PointerY() >= 140 && PointerY() < 160 && browser.s >= 4)
        browser.s -= 4;
    else
        return;
    // The mouse is cleared only when a click is taken, so the row drawn underneath does not also
    // see that click.
    ClearMouse();
}

static void drawscrolling()
{
    SetColor(myr / 2, myg / 2, myb / 2);
    DrawSprite(mapbar, 445, 130);
    DrawSprite(mapbar, 445, 150);
    SetColor(255, 255, 255);
    textcentre("up", 445, 125);
    textcentre("down", 445, 145);
}

static void drawbrowser()
{
    fadeclear(browser.grey, 8);
    updateafises();
    SetColor(0, 100, 50);
    drawstars(100);
    SetFont(textfont);
    SetColor(128, 64, 64);
    DrawString("Welcome, " + myname, 10, 10);
    SetColor(250, 250, 250);
    textright("press space to refresh the list of games", 635, 450);
    textright("press R to return to the main menu", 635, 460);
    textright("double-tap a game to join it", 635, 470);
    SetColor(myr, myg, myb);
    textcentre("server", 320, 95);
    // the pulsing title
    browser.pulse += 0.05f;
    // The scale swings between 0.4 and 0.6 as pulse grows by 0.05 each frame.
    float p = 0.5f + 0.1f * std::sin(browser.pulse);
    SetDrawScale(p, p);
    SetColor(myr, myg, myb);
    DrawSprite(cerc, 100, 420);
    DrawSprite(lum, 100, 420);
    DrawSprite(title, 100, 420);
    SetDrawScale(1, 1);
    SetColor(255, 255, 255);
}

static void drawstatus()
{
    SetColor(200, 200, 200);
    std::string line;
    if (joinbusy())
        line = "connecting to " + joinaddress() + "...";
    else if (browser.fetching && !browser.fetched)
        line = "fetching the list...";
    else if (!browser.problem.empty())
        line = browser.problem;
    else if (browser.fetched && browser.list.empty())
        line = "no games are listed";
    textcentre(line, 320, 400);
    browser.note.draw(320, 420);
}

int browserframe()
{
    myname = lastname;
    if (leavekeytapped() && !joinbusy()) {
        ClearKeys();
        useserverlist = 0;
        return SCREEN_LEAVE;
    }
    takeanswers();
    if (KeyPressed(VK_SPACE))
        browserfetch(1);
    else if (browser.list.empty())
        browserfetch(0); // unreachable or empty: retried now and then, not every frame
    drawbrowser();
    // While a join is in progress, the host button, scrolling and rows are neither drawn nor
    // clickable, so no second join or host can start.
    if (!joinbusy()) {
        hostbutton();
        scrollclick();
        drawrows();
        drawscrolling();
    }
    drawstatus();
    std::string msg;
    int done = joinpoll(msg);
    if (done < 0)
        browser.note.set(msg);
    SetColor(255, 255, 255);
    DrawSprite(bkg, 0, 0);
    DrawSprite(mouse, float(PointerX()), float(PointerY()));
    ShowFrame();
    // The lobby runs only after this frame is shown, and playgame re-enters the browser, so the
    // next frame starts from a fresh list.
    if (done > 0)
        playgame();
    return SCREEN_ON;
}

int serverbrowser()
{
    enterbrowser();
    for (;;) {
        int r = browserframe();
        if (r != SCREEN_ON)
            return r;
    }
}

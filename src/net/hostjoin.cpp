/*
 * Draws the host/join screen and turns its three buttons into hosting, a background join or the
 * server browser. enterhostjoin rebuilds every widget from scratch, fills the boxes with the
 * remembered address and name and shows a pending message once. Each hostjoinframe draws, then
 * either polls a running join, ignoring the buttons meanwhile, or reads the buttons; each button
 * first passes through takename, which stores the typed texts and stops on an empty name.
 * hostjoinscreen repeats frames until one returns something other than SCREEN_ON.
 */
#include "net/hostjoin.h"

#include "assets/assets.h"
#include "frontend/button.h"
#include "frontend/settings.h"
#include "frontend/slide.h"
#include "frontend/star.h"
#include "frontend/textbox.h"
#include "net/browser.h"
#include "net/connect.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "world/hudtext.h"
#include "world/matchhooks.h"
#include "world/world.h"

THostJoinScreen hostjoin;
std::string hostjoinmessage;

void enterhostjoin()
{
    THostJoinScreen &s = hostjoin;
    // A fresh value drops the widgets, grey and note left from an earlier visit.
    s = THostJoinScreen();
    s.slide = tslide::cslide();
    s.hostb = tbutton::cbutton(320, 200, hostgameim, 1);
    s.joinb = tbutton::cbutton(320, 280, joingameim, 1);
    s.listb = tbutton::cbutton(315, 360, vxservim, 1);
    s.addressbox = ttextbox::ctextbox(320, 60, mapbar);
    s.addressbox->text = lastaddress;
    s.namebox = ttextbox::ctextbox(320, 100, mapbar);
    s.namebox->text = lastname;
    s.namebox->placeholder = lastname == "Name"; // never typed: a hint
    s.slide->addbutton(s.hostb);
    s.slide->addbutton(s.joinb);
    s.slide->addbutton(s.listb);
    s.slide->addtextbox(s.addressbox);
    s.slide->addtextbox(s.namebox);
    if (!hostjoinmessage.empty())
        s.note.set(hostjoinmessage);
    // Cleared once handed to the note, so it shows on one opening only.
    hostjoinmessage.clear();
    ClearMouse();
    makestars(100);
    // Entered from here, the lobby is not announced on the server list, and leaving it returns to
    // the main menu rather than the list.
    useserverlist = 0;
    camx = camy = 0;
    SetDrawOrigin(0, 0);
}

static void drawhostjoin()
{
    fadeclear(hostjoin.grey, 0);
    SetFont(textfont);
    SetColor(40, 40, 40);
    textright("press r to return to the main menu", 635, bottomrow(0));
    textcentre("this is the ip. this is not necessarily if you host the game", 320, 35);
    textcentre("this is the name that you'll have the whole game", 320, 75);
    textcentre("the host should be the most powerful computer available", 320, 165);
    textcentre("you have to type in the ip of the host before joining", 320, 235);
    SetColor(0, 100, 50);
    drawstars(100);
    SetColor(myr, myg, myb);
    hostjoin.slide->update();
    SetColor(255, 255, 255);
    DrawSprite(bkg, 0, 0);
}

// The typed texts become the remembered ones; 0 (with a notice) when the
// name is empty, which would make a free-looking lobby row.
static int takename()
{
    lastname = hostjoin.namebox->text;
    lastaddress = hostjoin.addressbox->text;
    if (!nameok(lastname)) {
        hostjoin.note.set("type a name first");
        return 0;
    }
    savesettings(); // kept for the next start
    return 1;
}

static int buttons()
{
    std::string msg;
    // takename runs only for a pushed button, and a refused name stops the action there.
    if (hostjoin.hostb->pushed() && takename()) {
        if (hostgame(msg)) {
            ClearMouse();
            return SCREEN_LOBBY;
        }
        hostjoin.note.set(msg);
    }
    if (hostjoin.joinb->pushed() && takename()) {
        // Buttons are read only while no join runs, so joinstart cannot meet a running attempt
        // here.
        if (addressok(lastaddress))
            joinstart(lastaddress);
        else
            hostjoin.note.set("\"" + lastaddress + "\" is not an address");
    }
    if (hostjoin.listb->pushed() && takename()) {
        // The browser runs its own frames; on coming back the screen is rebuilt from scratch.
        if (serverbrowser() == SCREEN_LEAVE)
            return SCREEN_LEAVE;
        hostjoin.grey = 255;
        enterhostjoin();
    }
    return SCREEN_ON;
}

int hostjoinframe()
{
    int editing = hostjoin.addressbox->active || hostjoin.namebox->active;
    // R is ignored while a join runs or a text box takes typing, so an 'r' typed into the name
    // does not leave and no attempt thread is left running.
    if (leavekeytapped() && !joinbusy() && !editing) {
        ClearKeys();
        return SCREEN_LEAVE;
    }
    drawhostjoin();
    int result = SCREEN_ON;
    std::string msg;
    if (joinbusy()) {
        SetColor(200, 200, 200);
        textcentre("connecting to " + joinaddress() + "...", 320, 320);
        // 0 keeps drawing "connecting to", 1 goes to the lobby, -1 shows the reason and the screen
        // stays open.
        int done = joinpoll(msg);
        if (done > 0) {
            ClearMouse();
            result = SCREEN_LOBBY;
        } else if (done < 0) {
            hostjoin.note.set(msg);
        }
    } else {
        result = buttons();
    }
    hostjoin.note.draw(320, 420);
    SetColor(255, 255, 255);
    DrawSprite(mouse, float(PointerX()), float(PointerY()));
    ShowFrame();
    musicstep();
    return result;
}

int hostjoinscreen()
{
    enterhostjoin();
    for (;;) {
        int r = hostjoinframe();
        if (r != SCREEN_ON)
            return r;
    }
}

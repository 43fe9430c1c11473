#include "net/lobby.h"

#include <algorithm>

#include "assets/assets.h"
#include "frontend/afis.h"
#include "frontend/button.h"
#include "frontend/description.h"
#include "frontend/slide.h"
#include "frontend/star.h"
#include "frontend/textbox.h"
#include "frontend/widget.h"
#include "maps/chooser.h"
#include "maps/maps.h"
#include "maps/transfer.h"
#include "net/chatlimit.h"
#include "net/connect.h"
#include "net/dispatch.h"
#include "net/serverlist.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "players/player.h"
#include "world/hudtext.h"
#include "world/matchhooks.h"
#include "world/world.h"

TLobby lobbystate;
int lobbycount;
float chooserfade;

enum {
    LOBBYNAMEMAX = 32,
    LOBBYMAXEARLY = 65536, // match objects kept for the first dispatch; the layer holds no more copies
};

static TLobby &L = lobbystate;

// Values other machines wrote are bounded where they are read.
static int slotcolour(const TNetObjectRef &o, int slot) { return std::clamp(GetInt(o, slot), 0, 255); }
static int slotteam(const TNetObjectRef &o) { return std::clamp(GetInt(o, LS_TEAM), 0, int(LOBBYMAXTEAM)); }
static int slotdif(const TNetObjectRef &o)
{
    int d = GetInt(o, LS_DIF);
    return d >= 0 && d <= 4 ? d : 0;
}
static std::string slotname(const TNetObjectRef &o)
{
    std::string s = GetString(o, LS_NAME).substr(0, LOBBYNAMEMAX);
    for (char &c : s)
        if (!printablechar((unsigned char)c))
            c = '?';
    return s;
}
static int iscomputer(const TNetObjectRef &o) { return GetString(o, LS_USER).empty(); }
static int objgone(const TNetObjectRef &o)
{
    int st = o ? ObjectState(o) : OBJ_CLOSED;
    return st == OBJ_CLOSED || st == OBJ_DISCARDED;
}

int lobbyrowshown(int i)
{
    return i >= 1 && i <= LOBBYROWS && !L.rows[i].name.empty() && L.rows[i].team != 0 && !objgone(L.rows[i].obj);
}

int lobbyrowfree(int i) { return i >= 2 && i <= LOBBYROWS && !lobbyrowshown(i); }

// A row whose participant left: its record goes too, so nothing of it
// reaches the match.
static void freerow(int i)
{
    TLobbyRow &row = L.rows[i];
    if (row.place > 0 && row.place < MAXPLAYERS && players[row.place] && players[row.place]->obj == row.obj)
        players[row.place] = nullptr;
    row = TLobbyRow();
}

static int firstfreerow(int last)
{
    for (int i = 2; i <= last && i <= LOBBYROWS; i++)
        if (lobbyrowfree(i))
            return i;
    return 0;
}

static void fillrow(int i, const std::string &name, const TNetObjectRef &o, int place)
{
    freerow(i);
    TLobbyRow &row = L.rows[i];
    row.name = name.empty() ? "?" : name;
    row.glow = 255;
    row.r = slotcolour(o, LS_RED);
    row.g = slotcolour(o, LS_GREEN);
    row.b = slotcolour(o, LS_BLUE);
    row.team = 1;
    row.obj = o;
    row.place = place;
}

static void writelocalslots()
{
    TNetObjectRef o = localplayer->obj;
    SetInt(o, LS_TEAM, 1);
    SetInt(o, LS_DIF, 0);
    SetInt(o, LS_SPECTATOR, 0);
    SetString(o, LS_USER, myname);
    SetString(o, LS_NAME, myname);
    SetString(o, LS_MARK, "player___");
    SetString(o, LS_KIND, "player___");
    SetString(o, LS_OWNER, myname);
    SetInt(o, LS_RED, myr);
    SetInt(o, LS_GREEN, myg);
    SetInt(o, LS_BLUE, myb);
}

void resetlobby()
{
    L = TLobby();
    lobbycount = 0;
    chooserfade = 0;
    resetchatlimit();
}

void enterlobby()
{
    resetlobby();
    ClearMouse();
    ClearKeys(); // the Return that ended the name is not a chat
    L.slide = tslide::cslide();
    L.startb = tbutton::cbutton(DisplayWidth() / 2, 90, start, 1);
    L.desc = tdescription::cdescription(DisplayWidth() / 2, 40, nullptr, nullptr);
    if (ishost) {
        L.slide->addbutton(L.startb);
        L.slide->adddescription(L.desc);
    }
    tablereset(players, noplayers);
    localplayer = TPlayer::CPlayer(0, 0, 0, myr, myg, myb, 0, 0, nullptr);
    localplayer->id = myname;
    mapplayers = 1;
    if (ishost && useserverlist) {
        sladd(SLGAME, myname);
        L.lastref = Milliseconds();
    }
    if (myobj)
        CloseObject(myobj);
    writelocalslots();
    fillrow(1, myname, localplayer->obj, localplayer->place);
    chosenmap = nullptr;
    makestars(100);
    camx = camy = 0;
    // a spectated match must not leave the camera following or the frame
    // factor of its last frame to the next one
    timescale = 1;
    autopan = 0;
    spectating = 0;
    choosershown = 0;
}

// ---- input areas

static int pointerin(int x1, int y1, int x2, int y2)
{
    int px = PointerX(), py = PointerY() - camy;
    return px >= x1 && px <= x2 && py >= y1 && py <= y2;
}

// A left click in the box, taken once.
static int clickin(int x1, int y1, int x2, int y2)
{
    if (choosershown || !MousePushed(1) || !pointerin(x1, y1, x2, y2))
        return 0;
    ClearMouse();
    return 1;
}

static int newcomponent() { return 64 + 19 * RandomInt(1, 10); }

// ---- the steps of a frame

static void refreshannouncement()
{
    if (ishost && useserverlist && Milliseconds() - L.lastref >= LOBBYREFMS) {
        slref(SLGAME, localplayer->id);
        L.lastref = Milliseconds();
    }
    TSlResult r;
    while (sltake(r))
        if (r.opt == SL_ADD && r.result != SLR_OK)
            L.note.set(slmessage(r));
}

static void drawheader()
{
    SetFont(textfont);
    SetColor(40, 40, 40);
    textright(useserverlist ? "press r to return to server" : "press r to return to the main menu", 635, bottomrow(0));
    SetColor(150, 150, 150);
    textright("press ENTER chat", 635, bottomrow(1));
    SetColor(0, 100, 50);
    drawstars(100);
    SetColor(40, 40, 40);
    if (!choosershown && ishost)
        textright("press f to choose a map", 635, bottomrow(2));
    SetColor(myr, myg, myb);
    DrawSprite(mapbar, 320, 20);
    if (myr == 255 && myg == 255 && myb == 255)
        SetColor(128, 128, 128);
    else
        SetColor(255 - myr, 255 - myb, 255 - myg);
    textcentre(chosenmap ? chosenmap->name : "you must choose a map first", 320, 14);
    if (lobbycount > mapplayers) {
        SetColor(255, 80, 80);
        DrawString(std::to_string(lobbycount - mapplayers) + " players out!", 100, 50);
    }
    SetColor(255, 255, 255);
}

static void setspectating(int on)
{
    spectating = on;
    SetInt(localplayer->obj, LS_SPECTATOR, on);
    L.rows[1].spectator = on;
}

static void spectatorswitch()
{
    int over = pointerin(90, 80, 190, 120);
    if (spectating)
        SetColor(255, 255, 255);
    else
        SetColor(255, 0, 0);
    DrawSprite(spectateim, 140, 100);
    if (over)
        DrawSprite(spectateim, 140, 100);
    SetColor(255, 255, 255);
    if (lobbycount <= mapplayers && clickin(90, 80, 190, 120))
        setspectating(1 - spectating);
}

TPlayerRef lobbynewcomputer()
{
    int i = firstfreerow(LOBBYCOMPROWS);
    if (!i) {
        L.note.set("no room for another computer");
        return nullptr;
    }
    int r = newcomponent(), g = newcomponent(), b = newcomponent();
    TPlayerRef p = TPlayer::CPlayer(0, 0, 1, r, g, b, 1, 0, nullptr);
    if (!p) {
        L.note.set("no room for another computer");
        return nullptr;
    }
    p->Name = "Computer";
    TNetObjectRef o = p->obj;
    SetString(o, LS_NAME, "Computer");
    SetString(o, LS_MARK, "player___");
    SetString(o, LS_KIND, "player___");
    SetString(o, LS_OWNER, "Computer");
    SetInt(o, LS_TEAM, 1);
    SetInt(o, LS_RED, r);
    SetInt(o, LS_GREEN, g);
    SetInt(o, LS_BLUE, b);
    SetInt(o, LS_DIF, 0);
    SetInt(o, LS_SPECTATOR, 0);
    fillrow(i, "Computer", o, p->place);
    return p;
}

static void computerbutton()
{
    if (!ishost)
        return;
    int usable = chosenmap && lobbycount <= mapplayers;
    DrawSprite(addcomputer, 500, 100);
    if (usable && pointerin(450, 80, 550, 120))
        DrawSprite(addcomputer, 500, 100);
    if (clickin(450, 80, 550, 120) && chosenmap && lobbycount < mapplayers)
        lobbynewcomputer();
}

static int nextteam(int team) { return team >= mapplayers ? 1 : team + 1; }

static void ownsettings()
{
    // a joined machine without a place only watches (once a map tells
    // how many places there are)
    if (!ishost && chosenmap && mapplayers < lobbycount && !spectating)
        setspectating(1);
    if (pointerin(390, 155, 560, 185)) {
        SetColor(int((1 - L.colourblink) * myr), int((1 - L.colourblink) * myg), int((1 - L.colourblink) * myb));
        DrawSprite(playercolor, 470, 173);
        L.colourblink -= 0.05f;
        if (L.colourblink <= 0)
            L.colourblink = 1;
        SetColor(255, 255, 255);
    }
    if (clickin(390, 155, 560, 185)) {
        myr = newcomponent();
        myg = newcomponent();
        myb = newcomponent();
        SetInt(localplayer->obj, LS_RED, myr);
        SetInt(localplayer->obj, LS_GREEN, myg);
        SetInt(localplayer->obj, LS_BLUE, myb);
        L.colourblink = 1;
    }
    if (clickin(310, 160, 330, 180))
        SetInt(localplayer->obj, LS_TEAM, nextteam(GetInt(localplayer->obj, LS_TEAM)));
}

// Only the host's messages are taken: the map, and this machine's start
// position (kept from whichever sync brought it).
static void takemessages()
{
    for (const TNetObjectRef &m : HostMessages(host)) {
        if (receivemap(m))
            continue;
        if (GetString(m, 3) != "sl" || MessageSender(m) != NET_HOSTID || ishost)
            continue;
        int x = GetInt(m, 1), y = GetInt(m, 2);
        if (x <= 0 || y <= 0 || x >= mapw * tilesize || y >= maph * tilesize)
            continue;
        L.havesl = 1;
        L.slx = x;
        L.sly = y;
    }
}

static void arrival(const TNetObjectRef &o)
{
    int i = firstfreerow(LOBBYROWS);
    std::string name = slotname(o);
    if (!i) {
        L.note.set("the lobby is full: " + name + " cannot take part");
        return;
    }
    TPlayerRef p = TPlayer::CPlayer(0, 0, 0, slotcolour(o, LS_RED), slotcolour(o, LS_GREEN), slotcolour(o, LS_BLUE),
                                    1, 1, o);
    if (!p) {
        L.note.set("the lobby is full: " + name + " cannot take part");
        return;
    }
    fillrow(i, name, o, p->place);
    if (ishost)
        sendmap(o);
}

static int hoststarted();

// A machine already in its match: its objects wait for the match's first
// dispatch. Before the host starts nobody is in a match, so what comes
// then is nobody's; what closed meanwhile is nothing to make either.
static void keepformatch(const TNetObjectRef &o, int &started)
{
    if (started < 0)
        started = L.go || hoststarted();
    if (started && L.matchobjects.size() < LOBBYMAXEARLY)
        L.matchobjects.push_back(o);
}

static void arrivals()
{
    std::erase_if(L.matchobjects, objgone);
    int started = -1; // looked up only when a match object comes
    for (const TNetObjectRef &o : HostObjects(host, HOSTOBJ_CREATED)) {
        if (objgone(o))
            continue;
        std::string kind = GetString(o, LS_KIND);
        // A lobby player's object may first reach a slow machine together
        // with the start, its mark already the match id: a player all the same.
        if (kind == "player___")
            arrival(o);
        else if (kind == "afis" && chatallowed(o))
            tafis::cafis(GetString(o, 0), GetInt(o, 1), GetInt(o, 2), GetInt(o, 3), 1, 0);
        else if (kind != "afis" && !kind.empty())
            keepformatch(o, started);
    }
}

// Two users of one name would share an id in the match: the machine with
// the higher number takes its number into its name.
static void uniquename()
{
    if (ishost)
        return;
    int me = HostMachine(host);
    for (int i = 2; i <= LOBBYROWS; i++) {
        if (!lobbyrowshown(i) || iscomputer(L.rows[i].obj))
            continue;
        int other = ObjectOwner(L.rows[i].obj);
        if (L.rows[i].name != myname || other <= 0 || other >= me)
            continue;
        myname = lastname + std::to_string(me);
        SetString(localplayer->obj, LS_NAME, myname);
        SetString(localplayer->obj, LS_OWNER, myname);
        SetString(localplayer->obj, LS_USER, myname);
        localplayer->id = myname;
        L.rows[1].name = myname;
        return;
    }
}

// Only the host's own lobby object starts the match: a user named "go"
// or a computer's object does not.
static int hoststarted()
{
    for (const TNetObjectRef &o : HostObjects(host, HOSTOBJ_ALL)) {
        if (GetString(o, LS_KIND) != "player___" || GetString(o, LS_NAME) != "go" || GetInt(o, LS_STARTED) != 1)
            continue;
        if (ishost ? o == localplayer->obj : ObjectOwner(o) == NET_HOSTID && !iscomputer(o) && !objgone(o))
            return 1;
    }
    return 0;
}

static std::string rowlabel(const TLobbyRow &row)
{
    static const char *difs[] = {"Random", "Easy", "Normal", "Hard", "Ammaser"};
    if (iscomputer(row.obj))
        return std::string("Computer ") + difs[row.dif];
    return row.name;
}

// The remove button at the end of a row; 1 when clicked.
static int removebutton(int y)
{
    DrawSprite(closeim, 595, float(y));
    if (pointerin(580, y - 15, 610, y + 15))
        DrawSprite(closeim, 595, float(y));
    return clickin(580, y - 15, 610, y + 15);
}

static void computerrowclicks(int i, int y)
{
    TLobbyRow &row = L.rows[i];
    TNetObjectRef o = row.obj;
    if (clickin(120, y - 15, 310, y + 15))
        SetInt(o, LS_DIF, (row.dif + 1) % 5);
    if (clickin(390, y - 15, 560, y + 15)) {
        SetInt(o, LS_RED, newcomponent());
        SetInt(o, LS_GREEN, newcomponent());
        SetInt(o, LS_BLUE, newcomponent());
    }
    if (clickin(310, y - 10, 330, y + 10))
        SetInt(o, LS_TEAM, nextteam(row.team));
    if (removebutton(y)) {
        SetInt(o, LS_TEAM, 0);
        CloseObject(o);
        freerow(i);
    }
}

// The host removes another machine: its link ends, and with it every row
// and object of that machine.
static void machinerowclicks(int i, int y)
{
    if (!removebutton(y))
        return;
    DropMachine(host, ObjectOwner(L.rows[i].obj));
    freerow(i);
}

static int machinehasrow(int machine)
{
    for (int i = 2; i <= LOBBYROWS; i++)
        if (lobbyrowshown(i) && ObjectOwner(L.rows[i].obj) == machine)
            return 1;
    return 0;
}

// Machines joined to this host that show no row yet (no name sent, or
// nothing at all): listed all the same, so the host can remove them.
static void silentrows(int y)
{
    for (int machine : HostMachines(host)) {
        if (machinehasrow(machine))
            continue;
        drawlobbyrow(320, float(y), 0, "joining...", -1, 90, 90, 90, 0);
        if (removebutton(y))
            DropMachine(host, machine);
        y += 30;
    }
}

static void drawrows()
{
    DrawSprite(lobbyimage, 320, 240);
    lobbycount = 0;
    int y = 170;
    for (int i = 1; i <= LOBBYROWS; i++) {
        TLobbyRow &row = L.rows[i];
        if (row.name.empty())
            continue;
        if (!lobbyrowshown(i)) {
            if (i > 1)
                freerow(i);
            continue;
        }
        TNetObjectRef o = row.obj;
        row.r = slotcolour(o, LS_RED);
        row.g = slotcolour(o, LS_GREEN);
        row.b = slotcolour(o, LS_BLUE);
        row.team = slotteam(o);
        row.dif = slotdif(o);
        row.spectator = GetInt(o, LS_SPECTATOR) != 0;
        if (i > 1 && !iscomputer(o))
            row.name = slotname(o).empty() ? row.name : slotname(o);
        if (row.team == 0)
            continue;
        if (ishost && i > 1 && ObjectIsLocal(o) && iscomputer(o))
            computerrowclicks(i, y);
        else if (ishost && i > 1 && !ObjectIsLocal(o))
            machinerowclicks(i, y);
        if (!row.spectator)
            lobbycount++;
        drawlobbyrow(320, float(y), 0, rowlabel(row), row.team, row.r, row.g, row.b, row.glow, row.spectator);
        if (row.glow >= 0)
            row.glow -= 20;
        y += 30;
    }
    if (ishost)
        silentrows(y);
}

static void startbutton()
{
    if (!ishost || choosershown || !chosenmap || lobbycount > mapplayers)
        return;
    if (L.startb->pushed())
        lobbyhoststart();
}

static void chooser()
{
    if (ishost && !L.chatting && KeyPressed('F')) {
        choosershown = 1 - choosershown;
        // the list is read again on opening; closing keeps the chosen map
        if (choosershown)
            listmaps();
        ClearKeys();
        camy = 0;
    }
    chooserfade = std::clamp(chooserfade + (choosershown ? 0.3f : -0.3f), 0.0f, 1.0f);
    if (choosershown) {
        if (PointerY() >= DisplayHeight() - 5)
            camy -= 30;
        else if (PointerY() <= 5)
            camy += 30;
    }
    SetDrawOrigin(0, 0);
    DrawSprite(bkg, 0, 0);
    if (chooserfade > 0)
        mapchooser(chooserfade);
    SetDrawOrigin(0, 0);
    SetColor(255, 255, 255);
    DrawSprite(mouse, float(PointerX()), float(PointerY()));
}

static void chat()
{
    if (KeyPressed(VK_RETURN)) {
        if (L.chatting && !L.chat.empty())
            tafis::cafis(L.chat, slotcolour(localplayer->obj, LS_RED), slotcolour(localplayer->obj, LS_GREEN),
                         slotcolour(localplayer->obj, LS_BLUE), 0, 0);
        if (L.chatting)
            L.chat.clear();
        L.chatting = 1 - L.chatting;
        ClearKeys();
        return;
    }
    if (!L.chatting)
        return;
    int c = NextChar();
    if (c == 8 && !L.chat.empty())
        L.chat.pop_back();
    else if (c && printablechar(c) && L.chat.size() < 60)
        L.chat += char(c);
    if (c)
        ClearKeys();
    SetColor(255, 255, 255);
    DrawString("chat: " + L.chat + ((Milliseconds() / 500) % 2 ? ":" : ""), 150, 380);
}

static void scrolllist()
{
    if (choosershown)
        return;
    if (mapplayers < 11) {
        camx = camy = 0;
        return;
    }
    if (PointerY() >= DisplayHeight() - 5 || KeyHeld(VK_DOWN))
        camy -= 10;
    else if (PointerY() <= 5 || KeyHeld(VK_UP))
        camy += 10;
    camy = std::clamp(camy, -(mapplayers - 8) * 30, 0);
}

static int leavekey()
{
    if (!leavekeytapped() || choosershown || L.chatting)
        return LOBBY_ON;
    ClearKeys();
    SetInt(localplayer->obj, LS_TEAM, 0);
    CloseHost(host);
    if (ishost && useserverlist)
        slrem(SLGAME);
    return useserverlist ? LOBBY_LIST : LOBBY_MENU;
}

// The match's first dispatch takes what arrived for it during the lobby.
static int leavetomatch()
{
    SyncHost(host);
    // what this last sync brought (the host's starting base, often) is
    // listed only until the next sync, the match's first dispatch
    arrivals();
    for (const TNetObjectRef &o : L.matchobjects)
        dispatchlater(o);
    L.matchobjects.clear();
    return LOBBY_START;
}

// After the start is seen: the joined side may still wait for its start
// position, drawing and syncing meanwhile.
static int startwait()
{
    if (ishost || lobbyjoinstart())
        return leavetomatch();
    SetFont(textfont);
    SetColor(200, 200, 200);
    textcentre("the match is starting...", 320, 240);
    ShowFrame();
    SyncHost(host);
    return LOBBY_ON;
}

static int startingframe()
{
    fadeclear(L.grey, 0);
    takemessages();
    arrivals();
    return startwait();
}

int lobbyframe()
{
    if (L.go)
        return startingframe();
    refreshannouncement();
    mx = PointerX();
    my = PointerY();
    SetDrawOrigin(0, 0);
    fadeclear(L.grey, 0);
    drawheader();
    // the list and what belongs to it scroll with camy; the slide stays
    SetDrawOrigin(0, float(camy));
    spectatorswitch();
    computerbutton();
    ownsettings();
    SetDrawOrigin(0, 0);
    SetColor(myr, myg, myb);
    L.slide->update();
    SetColor(255, 255, 255);
    takemessages();
    arrivals();
    uniquename();
    if (hoststarted()) {
        // this sync's arrivals and messages are taken already
        L.go = 1;
        L.gotime = Milliseconds();
        return startwait();
    }
    SetDrawOrigin(0, float(camy));
    drawrows();
    SetDrawOrigin(0, 0);
    startbutton();
    chooser();
    chat();
    updateafises();
    L.note.draw(320, 420);
    ShowFrame();
    scrolllist();
    musicstep();
    SyncHost(host);
    if (!ishost && HostPeers(host) == 0) {
        L.lostreason = HostDropReason(host);
        CloseHost(host);
        return LOBBY_LOST;
    }
    return leavekey();
}

int lobby()
{
    enterlobby();
    for (;;) {
        int r = lobbyframe();
        if (r != LOBBY_ON)
            return r;
    }
}

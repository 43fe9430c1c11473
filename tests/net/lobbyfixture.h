// The lobby driven frame by frame on the headless backend, with other
// machines played by the test: hosts and peers of this process on loopback.
#pragma once
#include "world/imagesfixture.h"
#include "world/worldfixture.h"

#include <string>

#include "assets/assets.h"
#include "maps/maps.h"
#include "maps/spawn.h"
#include "net/connect.h"
#include "net/dispatch.h"
#include "net/lobby.h"
#include "platform/headless/headless.h"
#include "platform/net_helpers.h"
#include "players/player.h"

class LobbyTest : public WorldTest {
protected:
    THostRef th;                  // the test's listening host (joined mode)
    std::vector<THostRef> peers;  // the test's joined machines
    int port = 0;

    void SetUp() override
    {
        WorldTest::SetUp();
        ResetDrawState();
        loadimages({"start.bmp", "hostgameim.bmp", "joingameim.bmp", "vxservim.bmp", "mapbar.bmp"});
        resetlobby();
        resetdispatch();
        myr = 128;
        myg = 255;
        myb = 128;
        lastname = "Name";
        port = FreePort();
    }
    void TearDown() override
    {
        for (auto &p : peers)
            CloseHost(p);
        if (th)
            CloseHost(th);
        resetlobby();
        resetdispatch();
        unloadimages();
        lastname = "Name";
        lastaddress = "127.0.0.1";
        gameport = GAME_PORT;
        WorldTest::TearDown();
    }
    // This machine hosts; the lobby is entered.
    void Host(const std::string &name = "Host")
    {
        lastname = name;
        ASSERT_TRUE(ListenHostAt(host, "127.0.0.1", port));
        ishost = 1;
        myname = name;
        myobj = CreateObject(host);
        lobbyslots();
        enterlobby();
    }
    // This machine joins the test's host; the lobby is entered.
    void Join(const std::string &name = "Name")
    {
        th = CreateHost();
        ASSERT_TRUE(ListenHostAt(th, "127.0.0.1", port));
        lastname = name;
        ASSERT_TRUE(ConnectHost(host, "127.0.0.1", port, 3000));
        ishost = 0;
        myname = name;
        myobj = CreateObject(host);
        lobbyslots();
        enterlobby();
    }
    // Another machine joins whichever host listens on the port.
    THostRef Peer()
    {
        THostRef p = CreateHost();
        EXPECT_TRUE(ConnectHost(p, "127.0.0.1", port, 3000));
        peers.push_back(p);
        return p;
    }
    // A user's lobby object on a machine of the test.
    static TNetObjectRef User(const THostRef &on, const std::string &name, int team = 1)
    {
        TNetObjectRef o = CreateObject(on);
        SetString(o, LS_USER, name);
        SetString(o, LS_NAME, name);
        SetString(o, LS_MARK, "player___");
        SetString(o, LS_KIND, "player___");
        SetString(o, LS_OWNER, name);
        SetInt(o, LS_TEAM, team);
        SetInt(o, LS_RED, 200);
        SetInt(o, LS_GREEN, 10);
        SetInt(o, LS_BLUE, 10);
        return o;
    }
    // One lobby frame and a sync of every test machine; the lobby's result.
    int Frame()
    {
        int r = lobbyframe();
        if (th)
            SyncHost(th);
        for (auto &p : peers)
            SyncHost(p);
        return r;
    }
    // Frames until the lobby returns, at most n; LOBBY_ON when it never did.
    int Frames(int n)
    {
        for (int i = 0; i < n; i++) {
            int r = Frame();
            if (r != LOBBY_ON)
                return r;
        }
        return LOBBY_ON;
    }
    void Click(int x, int y)
    {
        InputPointer(x, y);
        InputMouseDown(1);
        Frame();
        InputMouseUp(1);
        InputPointer(320, 300);
        Frame();
    }
    // A press and release that both fall between two frames, as on a busy
    // machine: no frame ever sees the button held.
    void QuickClick(int x, int y)
    {
        InputPointer(x, y);
        InputMouseDown(1);
        InputMouseUp(1);
        Frame();
        InputPointer(320, 300);
        Frame();
    }
    // A map as the chooser would leave it: places and start positions.
    void Map(int places, int positions)
    {
        mapw = maph = 40;
        for (int i = 1; i <= positions; i++)
            TSpawn::cspawn(100 + 150 * i, 300);
        chosenmap = std::make_shared<tfile>();
        chosenmap->name = "testmap";
        mapplayers = places;
    }
    static TNetObjectRef RowObj(int i) { return lobbystate.rows[i].obj; }
    static int Shown()
    {
        int n = 0;
        for (int i = 1; i <= LOBBYROWS; i++)
            n += lobbyrowshown(i);
        return n;
    }
    static std::string Texts()
    {
        std::string all;
        for (const DrawRecord &d : HeadlessLastFrame())
            if (d.kind == "text")
                all += d.text + "|";
        return all;
    }
};

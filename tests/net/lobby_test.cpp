// The lobby as host and as joined machine, other machines played by the
// test over loopback: rows, places, computers, chat, the start and the
// faults of trusting other machines.
#include "net/lobbyfixture.h"

#include "frontend/afis.h"
#include "frontend/button.h"
#include "platform/random.h"

TEST_F(LobbyTest, PlayersOutUntilSomeoneWatchesThenTheHostStarts)
{
    Host();
    Map(2, 2);
    THostRef a = Peer(), b = Peer();
    TNetObjectRef ua = User(a, "Ann"), ub = User(b, "Bob");
    Frames(5);
    ASSERT_EQ(Shown(), 3);
    EXPECT_EQ(lobbycount, 3);
    EXPECT_NE(Texts().find("1 players out!"), std::string::npos);
    Click(320, 90); // start: refused, too many players
    EXPECT_NE(GetString(localplayer->obj, LS_NAME), "go");
    SetInt(ub, LS_SPECTATOR, 1);
    Frames(4); // the header shows the count of the frame before
    EXPECT_EQ(lobbycount, 2);
    EXPECT_EQ(Texts().find("players out!"), std::string::npos) << Texts();
    Click(320, 90);
    EXPECT_EQ(GetString(localplayer->obj, LS_NAME), "go");
    EXPECT_EQ(Frames(3), LOBBY_START);
    // both players got a place, the watcher none
    EXPECT_NE(localplayer->StartX, 0);
    int ann = 0, bob = 0;
    for (int i = 1; i <= noplayers; i++) {
        if (players[i] && players[i]->IsRemote && GetString(players[i]->obj, LS_NAME) == "Ann")
            ann = players[i]->StartX;
        if (players[i] && players[i]->IsRemote && GetString(players[i]->obj, LS_NAME) == "Bob")
            bob = players[i]->StartX + 1;
    }
    EXPECT_NE(ann, 0);
    EXPECT_EQ(bob, 1) << "the watcher has no place";
    (void)ua;
}

TEST_F(LobbyTest, AJoinedMachineWithoutAPlaceWatches)
{
    Join("Joe");
    TNetObjectRef hostobj = User(th, "Boss");
    TNetObjectRef other = User(Peer(), "Ann");
    Frames(5);
    ASSERT_EQ(Shown(), 3);
    EXPECT_EQ(spectating, 0) << "no map yet: nobody knows the places";
    TNetObjectRef mine;
    for (const TNetObjectRef &o : HostObjects(th, HOSTOBJ_ALL))
        if (GetString(o, LS_NAME) == "Joe")
            mine = o;
    ASSERT_TRUE(mine);
    TNetObjectRef na = CreateMessage(th);
    SetString(na, 0, "na");
    SetString(na, 1, "duel");
    SetInt(na, 2, 2);
    SetInt(na, 3, 2);
    SendMessage(na, mine);
    Frames(5);
    EXPECT_EQ(spectating, 1) << "two places, three players";
    EXPECT_EQ(GetInt(localplayer->obj, LS_SPECTATOR), 1);
}

TEST_F(LobbyTest, TeamCyclesThroughThePlaces)
{
    Host();
    Map(4, 4);
    Frame();
    std::vector<int> seen;
    for (int i = 0; i < 5; i++) {
        Click(320, 170);
        seen.push_back(GetInt(localplayer->obj, LS_TEAM));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2}));
}

TEST_F(LobbyTest, ClicksBetweenTwoFramesAreNotLost)
{
    Host();
    Map(4, 4);
    Frame();
    QuickClick(500, 100); // add a computer
    ASSERT_EQ(Shown(), 2);
    QuickClick(320, 200); // its team number
    EXPECT_EQ(GetInt(RowObj(2), LS_TEAM), 2);
    QuickClick(320, 170); // our own team
    EXPECT_EQ(GetInt(localplayer->obj, LS_TEAM), 2);
    // a click on nothing is gone by the next frame: moving onto start later
    // starts nothing
    QuickClick(40, 460);
    InputPointer(320, 90);
    Frames(3);
    EXPECT_NE(GetString(localplayer->obj, LS_NAME), "go");
    QuickClick(320, 90); // start
    EXPECT_EQ(GetString(localplayer->obj, LS_NAME), "go");
}

TEST_F(LobbyTest, ComputersRandomDifficultyAndAmmaserKind)
{
    SeedRandom(7);
    Host();
    Map(4, 4);
    Frame();
    Click(500, 100);
    Click(500, 100);
    ASSERT_EQ(Shown(), 3);
    // the second computer: difficulty clicked up to Ammaser
    for (int i = 0; i < 4; i++)
        Click(200, 230);
    EXPECT_EQ(GetInt(RowObj(3), LS_DIF), 4);
    Click(320, 90);
    ASSERT_EQ(Frames(3), LOBBY_START);
    TPlayerRef random = players[2], ammaser = players[3];
    ASSERT_TRUE(random && ammaser);
    EXPECT_GE(random->dif, 1);
    EXPECT_LE(random->dif, 4);
    EXPECT_EQ(ammaser->dif, 4);
    EXPECT_GE(ammaser->massu, 1);
    EXPECT_LE(ammaser->massu, 5);
    EXPECT_EQ(ammaser->id.rfind("Ammaser ", 0), 0u) << ammaser->id;
    EXPECT_NE(random->id, ammaser->id);
    EXPECT_EQ(GetString(ammaser->obj, LS_MARK), ammaser->id);
    EXPECT_EQ(ammaser->Name, "team 1");
}

TEST_F(LobbyTest, OnlyRowsUpToFourteenTakeComputers)
{
    Host();
    Map(20, 20);
    Frame();
    for (int i = 0; i < LOBBYCOMPROWS; i++)
        Click(500, 100);
    EXPECT_EQ(Shown(), LOBBYCOMPROWS) << "the host and 13 computers";
    EXPECT_NE(Texts().find("no room for another computer"), std::string::npos);
    // a removed computer frees its row for the next
    Click(595, 200);
    EXPECT_EQ(Shown(), LOBBYCOMPROWS - 1);
    EXPECT_EQ(players[lobbystate.rows[2].place], nullptr);
    Click(500, 100);
    EXPECT_EQ(Shown(), LOBBYCOMPROWS);
    EXPECT_TRUE(lobbyrowshown(2));
}

TEST_F(LobbyTest, ChatPostsOnlyWhatWasTyped)
{
    Host();
    Frame();
    auto enter = [&] {
        InputKeyDown(VK_RETURN);
        Frame();
        InputKeyUp(VK_RETURN);
    };
    enter();
    enter(); // nothing typed
    EXPECT_EQ(noafises, 0);
    enter();
    for (char c : std::string("hi x")) {
        InputChar(c);
        Frame();
    }
    InputChar(8);
    Frame();
    enter();
    ASSERT_EQ(noafises, 1);
    EXPECT_EQ(afises[1]->tip, "hi ");
    EXPECT_EQ(GetString(afises[1]->obj, netkind), "afis") << "shown on every machine";
}

TEST_F(LobbyTest, ADepartedRowIsReused)
{
    Host();
    Map(8, 8);
    THostRef a = Peer(), b = Peer();
    TNetObjectRef ua = User(a, "Ann");
    Frames(4);
    ASSERT_TRUE(lobbyrowshown(2));
    CloseObject(ua);
    Frames(4);
    EXPECT_FALSE(lobbyrowshown(2));
    User(b, "Bob");
    Frames(4);
    ASSERT_TRUE(lobbyrowshown(2));
    EXPECT_EQ(lobbystate.rows[2].name, "Bob");
    EXPECT_EQ(Shown(), 2);
}

TEST_F(LobbyTest, AUserNamedGoStartsNothing)
{
    Join("Joe");
    User(th, "Boss");
    TNetObjectRef prank = User(Peer(), "go");
    SetInt(prank, LS_STARTED, 1);
    EXPECT_EQ(Frames(20), LOBBY_ON);
    // a host that calls itself "go" starts nothing before it starts
    TNetObjectRef named = User(th, "go");
    EXPECT_EQ(Frames(20), LOBBY_ON);
    (void)named;
}

TEST_F(LobbyTest, AComputerFirstSeenTogetherWithTheStartTakesPart)
{
    Join("Eve");
    TNetObjectRef boss = User(th, "Boss");
    Frames(5);
    // A slow machine gets the host's new computer and the start in one
    // sync: the computer's object already carries its match id.
    TNetObjectRef comp = CreateObject(th);
    SetString(comp, LS_NAME, "Computer");
    SetString(comp, LS_KIND, "player___");
    SetString(comp, LS_OWNER, "Computer");
    SetInt(comp, LS_TEAM, 2);
    SetString(comp, LS_MARK, "Ammaser Jonas");
    SetString(comp, LS_ALLY, "team 2");
    SetString(boss, LS_NAME, "go");
    SetInt(boss, LS_STARTED, 1);
    ASSERT_EQ(Frames(400), LOBBY_START);
    int computers = 0, remote = 0;
    for (int i = 1; i <= noplayers; i++) {
        if (!players[i] || !players[i]->IsRemote)
            continue;
        remote++;
        computers += GetString(players[i]->obj, LS_MARK) == "Ammaser Jonas";
    }
    EXPECT_EQ(computers, 1) << "the computer plays on this machine too";
    EXPECT_EQ(remote, 2);
}

TEST_F(LobbyTest, WhatTheLastLobbySyncBringsReachesTheMatch)
{
    Join("Eve");
    TNetObjectRef boss = User(th, "Boss");
    Map(4, 4);
    Frames(5);
    Click(140, 100); // only watch: the start does not wait for a position
    ASSERT_EQ(spectating, 1);
    SetString(boss, LS_NAME, "go");
    SetInt(boss, LS_STARTED, 1);
    Frame(); // the host sends the start
    Frame(); // this machine's sync takes it
    // The host is in its match already: its first object comes in the sync
    // this machine makes on leaving the lobby.
    TNetObjectRef early = CreateObject(th);
    SetString(early, netkind, "player");
    SetInt(early, 10, 700);
    SyncHost(th);
    ASSERT_EQ(lobbyframe(), LOBBY_START) << "the start came in the sync before";
    int before = noplayers;
    dispatch();
    int seen = 0;
    for (int i = before + 1; i <= noplayers; i++)
        seen += players[i] && players[i]->StartX == 700;
    EXPECT_EQ(seen, 1) << "the match's first dispatch makes its replica";
}

TEST_F(LobbyTest, OnlyTheHostsMapAndStartPositionCount)
{
    Join("Joe");
    TNetObjectRef boss = User(th, "Boss");
    THostRef rogue = Peer();
    Frames(5);
    TNetObjectRef mine;
    for (const TNetObjectRef &o : HostObjects(rogue, HOSTOBJ_ALL))
        if (GetString(o, LS_NAME) == "Joe")
            mine = o;
    ASSERT_TRUE(mine);
    auto send = [&](const THostRef &from, const TNetObjectRef &to, const std::string &tag, int a, int b) {
        TNetObjectRef m = CreateMessage(from);
        if (tag == "na") {
            SetString(m, 0, "na");
            SetString(m, 1, "evil");
            SetInt(m, 2, 2);
            SetInt(m, 3, 9);
        } else if (tag == "wh") {
            SetString(m, 0, "wh");
            SetInt(m, 1, a);
            SetInt(m, 2, b);
        } else {
            SetInt(m, 1, a);
            SetInt(m, 2, b);
            SetString(m, 3, "sl");
        }
        SendMessage(m, to);
    };
    send(rogue, mine, "na", 0, 0);
    send(rogue, mine, "sl", 300, 300);
    Frames(5);
    EXPECT_EQ(chosenmap, nullptr);
    EXPECT_EQ(lobbystate.havesl, 0);
    // the host's map, then a start position off the map and one on it
    TNetObjectRef mineonhost;
    for (const TNetObjectRef &o : HostObjects(th, HOSTOBJ_ALL))
        if (GetString(o, LS_NAME) == "Joe")
            mineonhost = o;
    ASSERT_TRUE(mineonhost);
    send(th, mineonhost, "na", 0, 0);
    send(th, mineonhost, "wh", 40, 40);
    send(th, mineonhost, "sl", 5000, 300);
    Frames(5);
    ASSERT_TRUE(chosenmap);
    EXPECT_EQ(mapplayers, 9);
    EXPECT_EQ(lobbystate.havesl, 0) << "off the 40 x 40 map";
    send(th, mineonhost, "sl", 600, 450);
    Frames(5);
    EXPECT_EQ(lobbystate.havesl, 1);
    // the start, many frames later, still uses it
    Frames(30);
    SetString(boss, LS_NAME, "go");
    SetInt(boss, LS_STARTED, 1);
    ASSERT_EQ(Frames(10), LOBBY_START);
    EXPECT_EQ(localplayer->StartX, 600);
    EXPECT_EQ(localplayer->StartY, 450);
    EXPECT_EQ(localplayer->id, "Joe");
    EXPECT_EQ(localplayer->Name, "team 1");
}

TEST_F(LobbyTest, AJoinedStartWaitsAWhileForItsPosition)
{
    Join("Joe");
    TNetObjectRef boss = User(th, "Boss");
    Frames(5);
    SetString(boss, LS_NAME, "go");
    SetInt(boss, LS_STARTED, 1);
    int frames = 0;
    int r = LOBBY_ON;
    while (r == LOBBY_ON && frames < 400) {
        r = Frame();
        frames++;
    }
    EXPECT_EQ(r, LOBBY_START);
    EXPECT_GE(frames, LOBBYSLWAITMS * 60 / 1000 - 5) << "waited about 3 s of frames";
    EXPECT_LT(frames, 400);
}

TEST_F(LobbyTest, EqualNamesAreMadeUnique)
{
    Join("Name");
    User(th, "Name");
    Frames(6);
    EXPECT_EQ(myname, "Name2");
    EXPECT_EQ(GetString(localplayer->obj, LS_NAME), "Name2");
    EXPECT_EQ(localplayer->id, "Name2");
}

TEST_F(LobbyTest, ValuesFromOthersAreBounded)
{
    Host();
    Map(4, 4);
    TNetObjectRef u = User(Peer(), "Odd");
    SetInt(u, LS_RED, 9999);
    SetInt(u, LS_GREEN, -5);
    SetInt(u, LS_TEAM, 1000000);
    SetInt(u, LS_DIF, 77);
    Frames(4);
    ASSERT_TRUE(lobbyrowshown(2));
    EXPECT_EQ(lobbystate.rows[2].r, 255);
    EXPECT_EQ(lobbystate.rows[2].g, 0);
    EXPECT_EQ(lobbystate.rows[2].team, LOBBYMAXTEAM);
    EXPECT_EQ(lobbystate.rows[2].dif, 0);
    SetInt(u, LS_TEAM, -3); // read as having left
    Frames(4);
    EXPECT_FALSE(lobbyrowshown(2));
}

TEST_F(LobbyTest, KeyRLeavesWithTeamZero)
{
    Host();
    Frame();
    InputKeyDown('R');
    EXPECT_EQ(Frame(), LOBBY_MENU);
    InputKeyUp('R');
    EXPECT_EQ(GetInt(localplayer->obj, LS_TEAM), 0);
}

TEST_F(LobbyTest, ATapOfRBetweenTwoFramesLeavesButNotOneTypedInTheChat)
{
    Host();
    Frame();
    InputKeyDown(VK_RETURN); // the chat line opens
    InputKeyUp(VK_RETURN);
    Frame();
    InputKeyDown('R');
    InputChar('r');
    InputKeyUp('R');
    EXPECT_EQ(Frame(), LOBBY_ON);
    EXPECT_EQ(lobbystate.chat, "r");
    InputKeyDown(VK_RETURN); // sent; the chat line closes
    InputKeyUp(VK_RETURN);
    EXPECT_EQ(Frames(3), LOBBY_ON) << "the typed r is not taken up as a leave";
    InputKeyDown('R');
    InputKeyUp('R');
    EXPECT_EQ(Frame(), LOBBY_MENU);
}

TEST_F(LobbyTest, AJoinedMachineWhoseHostVanishesLeaves)
{
    Join("Joe");
    User(th, "Boss");
    Frames(4);
    CloseHost(th);
    th = nullptr;
    EXPECT_EQ(Frames(400), LOBBY_LOST);
    EXPECT_EQ(lobbystate.lostreason, "the host closed the game") << "for the host/join screen";
}

// The Return that ended typing the name on the host/join screen is not the
// lobby's: the chat stays closed, so "f" still opens the map chooser.
TEST_F(LobbyTest, AKeyPressedBeforeTheLobbyIsNotItsOwn)
{
    InputKeyDown(VK_RETURN);
    InputKeyUp(VK_RETURN);
    Host();
    Frames(2);
    EXPECT_EQ(lobbystate.chatting, 0);
    InputKeyDown('F');
    Frames(1);
    InputKeyUp('F');
    EXPECT_EQ(choosershown, 1);
}

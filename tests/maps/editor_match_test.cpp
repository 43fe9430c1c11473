// The editor's map in play: a map drawn and saved in the editor through
// injected input is chosen in the lobby, the user and one computer start
// on its two start positions and the match frame runs on it.
#include "maps/editor_fixture.h"

#include <algorithm>
#include <cmath>

#include "net/dispatch.h"
#include "net/lobby.h"
#include "players/player.h"
#include "units/unit.h"
#include "world/match.h"

namespace {

constexpr int MATCHFRAMES = 1000;

class EditorMatch : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        resetlobby();
    }
    void TearDown() override
    {
        resetlobby();
        resetdispatch();
        EditorTest::TearDown();
    }
    void Key(int vk)
    {
        InputKeyDown(vk);
        Frame();
        InputKeyUp(vk);
        Frame();
    }
    // Holds Space for the palette, clicks one of its buttons and waits
    // until it has faded, so the next click places.
    void Pick(int x, int y)
    {
        InputKeyDown(VK_SPACE);
        Frames(6);
        Click(x, y);
        InputKeyUp(VK_SPACE);
        for (int i = 0; i < 30 && palettefade > 0; i++)
            Frame();
    }
    void PickKind(int kind) { Pick(180 + 40 * (kind % 8), 100 + 40 * (kind / 8)); }
    // The pointer at the bottom right edge until the view shows that corner.
    void ScrollToCorner()
    {
        InputPointer(639, 479);
        for (int i = 0; i < 200 && (camx != 640 - 30 * mapw || camy != 480 - 30 * maph); i++)
            Frame();
        ASSERT_EQ(camx, 640 - 30 * mapw);
        ASSERT_EQ(camy, 480 - 30 * maph);
    }
    // The lobby, one frame at a time.
    int Lobby(int frames = 1)
    {
        int r = LOBBY_ON;
        for (int i = 0; i < frames && r == LOBBY_ON; i++)
            r = lobbyframe();
        return r;
    }
    void LobbyClick(int x, int y)
    {
        InputPointer(x, y);
        InputMouseDown(1);
        Lobby();
        InputMouseUp(1);
        InputPointer(320, 300);
        Lobby();
    }
    void LobbyKey(int vk)
    {
        InputKeyDown(vk);
        Lobby();
        InputKeyUp(vk);
        Lobby(4);
    }
};

bool onmap(const TUnit &u)
{
    return std::isfinite(u.x) && std::isfinite(u.y) && u.x >= 0 && u.y >= 0 && u.x < float(30 * mapw) &&
           u.y < float(30 * maph);
}

// The first living barracks of p.
TUnitRef barracksof(const TPlayer &p)
{
    for (int i = 1; i < PLAYERLIST; i++)
        if (p.towers[i] && p.towers[i]->life > 0)
            return p.towers[i];
    return nullptr;
}

TEST_F(EditorMatch, ADrawnMapIsPlayedByTheUserAndAComputer)
{
    // Drawing, in the view's first screen: a wall, a non-blocking block in
    // another colour, a block drawn and erased again, a start position with
    // a mine beside it and an aimed light.
    PickKind(0);
    for (int x = 14; x <= 17; x++)
        Click(30 * x + 10, 30 * 12 + 10);
    ShowPanel();
    Click(585, 35); // more red
    Key(VK_F5);
    for (int i = 0; i < 30 && editor.panelfade > 0; i++)
        Frame();
    PickKind(27);
    Click(30 * 18 + 10, 30 * 12 + 10);
    PickKind(7);
    Click(30 * 19 + 10, 30 * 12 + 10);
    Click(30 * 19 + 10, 30 * 12 + 10, 2);
    Pick(380, 260); // start position
    Click(255, 255);
    Pick(180, 260); // mine
    Click(375, 255);
    Pick(220, 260); // light
    Click(500, 100);
    Click(560, 100);
    // The far corner: the other start position and its mine.
    ScrollToCorner();
    InputPointer(320, 240);
    Pick(380, 260);
    Click(945 + camx, 945 + camy);
    Pick(180, 260);
    Click(825 + camx, 945 + camy);
    ASSERT_EQ(nospawns, 2);
    ASSERT_EQ(nomines, 2);
    ASSERT_EQ(noblocks, 6);

    ShowPanel();
    Click(150, 20); // the name box
    mapnamebox->text = "";
    Type("playtest");
    Key(VK_RETURN);
    Click(280, 20);
    ASSERT_EQ(LastMessage(), "Map playtest saved");
    InputKeyDown('R');
    ASSERT_FALSE(Frame()) << "R leaves the editor";
    InputKeyUp('R');
    // Whatever the editor left in the world is not what the match plays.
    resetworld();
    resetmaps();

    // The lobby of a hosting user: the map from the chooser, the user on
    // team 2, one Hard computer on team 1, then start.
    ishost = 1;
    myname = "user";
    myr = 255, myg = 128, myb = 0;
    SeedRandom(11);
    enterlobby();
    Lobby(2);
    LobbyKey('F');
    ASSERT_EQ(choosershown, 1);
    ASSERT_EQ(nofiles, 1);
    ASSERT_EQ(files[1]->name, "playtest");
    EXPECT_EQ(files[1]->nop, 2);
    LobbyClick(300, files[1]->y + 10);
    LobbyClick(300, files[1]->y + 10);
    ASSERT_EQ(mapw, 40) << LastMessage();
    LobbyKey('F');
    ASSERT_EQ(choosershown, 0);
    ASSERT_EQ(mapplayers, 2);
    LobbyClick(500, 100); // add a computer
    for (int i = 0; i < 3; i++)
        LobbyClick(200, 200); // its difficulty: Easy, Normal, Hard
    LobbyClick(320, 170);     // the user's team
    ASSERT_EQ(GetInt(localplayer->obj, LS_TEAM), 2);
    LobbyClick(320, 90); // start
    ASSERT_EQ(Lobby(10), LOBBY_START);

    // What the match plays is what was drawn.
    EXPECT_EQ(mapw, 40);
    EXPECT_EQ(maph, 40);
    for (int x = 14; x <= 17; x++)
        EXPECT_EQ(blocked[x][12], 1) << x;
    EXPECT_EQ(blocked[18][12], 0) << "kind 27 does not block";
    EXPECT_EQ(blocked[19][12], 0) << "erased";
    EXPECT_EQ(nomines, 2);
    TPlayerRef cpu;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        if (players[i] && players[i] != localplayer)
            cpu = players[i];
    ASSERT_TRUE(cpu);
    EXPECT_EQ(cpu->dif, 3);
    TPlayer &me = *localplayer;
    ASSERT_FALSE(me.IsDead);
    std::pair<int, int> starts[] = {{me.StartX, me.StartY}, {cpu->StartX, cpu->StartY}};
    std::sort(std::begin(starts), std::end(starts));
    EXPECT_EQ(starts[0], std::make_pair(255, 255));
    EXPECT_EQ(starts[1], std::make_pair(945, 945));

    startmatch();
    int frames = 0;
    while (frames < MATCHFRAMES && matchframe())
        frames++;
    EXPECT_EQ(frames, MATCHFRAMES);
    for (const TPlayer *p : {&me, cpu.get()}) {
        SCOPED_TRACE(p->id);
        EXPECT_FALSE(p->IsDead);
        TUnitRef b = barracksof(*p);
        ASSERT_TRUE(b) << "its base stands";
        EXPECT_LT(std::hypot(b->x - float(p->StartX), b->y - float(p->StartY)), 300.0f);
    }
    EXPECT_GT(cpu->notow + cpu->nocolec, 1) << "the computer built its base";
    int seen = 0;
    for (int i = 1; i <= tablelast(buildings, nobuildings); i++) {
        const TUnitRef &b = buildings[i];
        if (!b)
            continue;
        seen++;
        EXPECT_TRUE(onmap(*b)) << b->unittype << " at " << b->x << ", " << b->y;
        if (b->unittype != "baracks")
            continue;
        for (int k = 1; k < UNITSLOTS; k++) {
            TUnitRef u = unitslot(b, k);
            EXPECT_TRUE(!u || !u->deployed || onmap(*u)) << u->unittype << " at " << u->x << ", " << u->y;
        }
    }
    EXPECT_GT(seen, 2);
    endmatch();
}

} // namespace

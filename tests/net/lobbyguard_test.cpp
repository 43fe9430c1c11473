// The lobby against peers that misbehave inside every limit of the layer:
// objects made and closed every sync, lobby objects coming and going,
// bursts of chat lines, machines that never say who they are; and what the
// lobby sets up on entering and on starting.
#include "net/lobbyfixture.h"

#include <algorithm>

#include "frontend/afis.h"
#include "net/chatlimit.h"

// A peer that closes its previous batch and opens `n` new objects of a
// match kind, every sync.
struct Flood {
    THostRef from;
    std::vector<TNetObjectRef> live;
    void Batch(int n)
    {
        for (auto &o : live)
            CloseObject(o);
        live.clear();
        for (int i = 0; i < n; i++) {
            TNetObjectRef o = CreateObject(from);
            SetString(o, netkind, "tank");
            live.push_back(o);
        }
    }
};

TEST_F(LobbyTest, OnlyObjectsOfAStartedMatchAreKeptAndOnlyWhileOpen)
{
    Join("Joe");
    TNetObjectRef boss = User(th, "Boss");
    Flood flood{Peer(), {}};
    Frames(4);
    size_t most = 0;
    for (int f = 0; f < 40; f++) {
        flood.Batch(500);
        Frame();
        most = std::max(most, lobbystate.matchobjects.size());
    }
    EXPECT_EQ(most, 0u) << "nobody is in a match before the host starts";
    // the host starts; this machine waits for its start position meanwhile
    SetString(boss, LS_NAME, "go");
    SetInt(boss, LS_STARTED, 1);
    for (int i = 0; i < 100 && !lobbystate.go; i++)
        Frame();
    ASSERT_EQ(lobbystate.go, 1);
    int over = 0;
    for (int f = 0; f < 40; f++) {
        flood.Batch(500);
        Frame();
        over += lobbystate.matchobjects.size() > HostObjects(host, HOSTOBJ_ALL).size();
    }
    EXPECT_EQ(over, 0) << "never more than is alive";
    EXPECT_GT(lobbystate.matchobjects.size(), 0u) << "a machine in its match: kept for the first dispatch";
    EXPECT_LE(lobbystate.matchobjects.size(), 500u);
}

TEST_F(LobbyTest, AHostKeepsNothingOfAFloodBeforeItStarts)
{
    Host();
    Flood flood{Peer(), {}};
    for (int f = 0; f < 20; f++) {
        flood.Batch(500);
        Frame();
    }
    EXPECT_EQ(lobbystate.matchobjects.size(), 0u);
}

TEST_F(LobbyTest, ArrivalsAndDeparturesDoNotFillTheLobby)
{
    Host();
    Map(8, 8);
    THostRef rogue = Peer();
    for (int c = 0; c < 200; c += 10) {
        std::vector<TNetObjectRef> batch;
        for (int i = 0; i < 10; i++)
            batch.push_back(User(rogue, "x" + std::to_string(c + i)));
        Frames(3);
        for (auto &o : batch)
            CloseObject(o);
        Frames(3);
    }
    ASSERT_EQ(Shown(), 1);
    User(Peer(), "Ann");
    Frames(4);
    int ann = 0;
    for (int i = 2; i <= LOBBYROWS; i++)
        ann += lobbyrowshown(i) && lobbystate.rows[i].name == "Ann";
    EXPECT_EQ(ann, 1) << "after 200 came and went";
    EXPECT_EQ(Texts().find("the lobby is full"), std::string::npos) << Texts();
}

TEST_F(LobbyTest, EnteringStopsTheCameraFollowAndResetsTheFrameFactor)
{
    autopan = 1; // as a spectated match leaves them
    timescale = 3.5f;
    Host();
    EXPECT_EQ(autopan, 0);
    EXPECT_FLOAT_EQ(timescale, 1);
}

static int lines(const std::string &text)
{
    int n = 0;
    for (int i = 1; i <= noafises; i++)
        n += afises[i] && afises[i]->tip == text;
    return n;
}

static void chat(const THostRef &from, const std::string &text, int n)
{
    for (int i = 0; i < n; i++) {
        TNetObjectRef o = CreateObject(from);
        SetString(o, netkind, "afis");
        SetString(o, 0, text);
        SetInt(o, 1, 255);
    }
}

TEST_F(LobbyTest, ChatBurstsShowAScreenfulPerMachinePerSecond)
{
    Host();
    THostRef rogue = Peer(), friendly = Peer();
    Frames(3);
    chat(rogue, "spam", 300);
    chat(friendly, "hello", 1);
    Frames(4);
    EXPECT_EQ(lines("spam"), CHATLINESPERSECOND);
    EXPECT_EQ(lines("hello"), 1) << "another machine still gets through";
    HeadlessAdvanceClock(CHATWINDOWMS);
    chat(rogue, "spam", 300);
    Frames(4);
    EXPECT_EQ(lines("spam"), 2 * CHATLINESPERSECOND) << "the next second, the next screenful";
}

TEST_F(LobbyTest, TheHostListsEveryJoinedMachineAndRemovesAny)
{
    Host();
    Map(4, 4);
    THostRef silent = Peer(); // joined, and says nothing at all
    THostRef ann = Peer();
    User(ann, "Ann");
    Frames(4);
    ASSERT_EQ(Shown(), 2);
    EXPECT_NE(Texts().find("joining..."), std::string::npos) << Texts();
    EXPECT_EQ(lobbycount, 2) << "a machine without a name is not a player";
    // rows: the host at y 170, Ann at 200, the silent machine at 230
    Click(595, 230);
    for (int i = 0; i < 400 && HostDropReason(silent).empty(); i++)
        Frame();
    EXPECT_EQ(HostDropReason(silent), "removed by the host");
    Frames(2);
    EXPECT_EQ(Texts().find("joining..."), std::string::npos) << Texts();
    Click(595, 200);
    for (int i = 0; i < 400 && HostDropReason(ann).empty(); i++)
        Frame();
    EXPECT_EQ(HostDropReason(ann), "removed by the host");
    Frames(2);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(HostPeers(host), 0);
}

TEST_F(LobbyTest, OnceStartedTheHostTurnsNewcomersAwayWithTheReason)
{
    Host();
    Map(2, 2);
    Frame();
    Click(320, 90);
    ASSERT_EQ(GetString(localplayer->obj, LS_NAME), "go");
    THostRef late = CreateHost();
    EXPECT_EQ(ConnectHost(late, "127.0.0.1", port, 2000), 0);
    EXPECT_EQ(HostDropReason(late), "the game has already started");
    EXPECT_EQ(HostPeers(host), 0);
}

// The host enters its match at once; a joined machine may take seconds
// more (loading, waiting for its start position). Its record is not given
// up on before its first heartbeat of the match.
TEST_F(LobbyTest, AMachineSlowToEnterTheMatchIsNotTakenForGone)
{
    Host();
    Map(2, 2);
    THostRef a = Peer();
    TNetObjectRef ua = User(a, "Ann");
    Frames(4);
    TPlayerRef ann;
    for (int i = 1; i <= noplayers; i++)
        if (players[i] && players[i]->IsRemote)
            ann = players[i];
    ASSERT_TRUE(ann);
    auto seconds = [&](int s) {
        for (int i = 0; i < s * 60 && !ann->IsDead; i++) {
            ann->UPDATE();
            HeadlessAdvanceClock(16);
            SyncEach({host, a});
        }
    };
    seconds(8);
    EXPECT_EQ(ann->IsDead, 0) << "still loading, not gone";
    SetString(ua, 2, "Ann"); // its machine's first match slots
    SetInt(ua, 6, 0);
    SetFloat(ua, 25, 1);
    ASSERT_TRUE(SyncUntil({a, host}, [&] { return GetFloat(ann->obj, 25) == 1; }, 200));
    seconds(4);
    EXPECT_EQ(ann->IsDead, 0);
    seconds(2);
    EXPECT_EQ(ann->IsDead, 1) << "silent five seconds after its first heartbeat";
}

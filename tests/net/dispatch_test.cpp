#include "world/worldfixture.h"

#include "frontend/afis.h"
#include "net/dispatch.h"
#include "platform/net_helpers.h"
#include "players/player.h"
#include "world/match.h"

using Dispatch = WorldTest;

static TNetObjectRef tagged(const std::string &tag)
{
    auto o = CreateObject(host);
    SetString(o, netkind, tag);
    return o;
}

TEST_F(Dispatch, PlayerAndAfisRowsMakeTheirReplicas)
{
    auto p = tagged("player");
    SetInt(p, 10, 600);
    SetInt(p, 11, 900);
    SetInt(p, 3, 11);
    SetString(p, 2, "far");
    dispatchobject(p);
    ASSERT_EQ(noplayers, 1);
    EXPECT_EQ(players[1]->IsRemote, 1);
    EXPECT_EQ(players[1]->StartX, 600);
    EXPECT_EQ(players[1]->ur, 11);
    EXPECT_EQ(players[1]->obj, p);

    auto a = tagged("afis");
    SetString(a, 0, "hello");
    SetInt(a, 1, 5);
    dispatchobject(a);
    ASSERT_NE(afises[1], nullptr);
    EXPECT_EQ(afises[1]->tip, "hello");
    EXPECT_EQ(afises[1]->r, 5);
    EXPECT_EQ(GetString(afises[1]->obj, netkind), "") << "never published again";
}

// Colours from another machine end up in float arithmetic when the line
// fades: they are kept in 0..255 on receipt.
TEST_F(Dispatch, AfisColoursAreClampedOnReceipt)
{
    auto a = tagged("afis");
    SetString(a, 0, "loud");
    SetInt(a, 1, 2000000000);
    SetInt(a, 2, -7);
    SetFloat(a, 3, 1e30f);
    dispatchobject(a);
    ASSERT_NE(afises[1], nullptr);
    EXPECT_EQ(afises[1]->r, 255);
    EXPECT_EQ(afises[1]->g, 0);
    EXPECT_EQ(afises[1]->b, 255);
}

TEST_F(Dispatch, UnknownClosedAndLobbyObjectsMakeNothing)
{
    dispatchobject(tagged(""));
    dispatchobject(tagged("player___"));
    dispatchobject(tagged("tankx"));
    auto closed = tagged("player");
    CloseObject(closed);
    dispatchobject(closed);
    dispatchobject(nullptr);
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(noafises, 0);
}

// Two hosts on loopback: what one machine creates becomes a replica on the
// other, once.
TEST_F(Dispatch, RemotePlayerAndChatArriveOverLoopback)
{
    auto other = CreateHost();
    int port = FreePort();
    ASSERT_EQ(ListenHostAt(host, "127.0.0.1", port), 1);
    ASSERT_EQ(JoinHost(host, other, port), 1);
    auto po = CreateObject(other);
    SetString(po, netkind, "player");
    SetString(po, 2, "visitor");
    SetInt(po, 10, 30);
    SetFloat(po, 25, 1); // a player's machine beats from its first match update
    auto ao = CreateObject(other);
    SetString(ao, netkind, "afis");
    SetString(ao, 0, "hi from there");
    SyncUntil({other}, [] {
        dispatch();
        return noplayers >= 1 && noafises >= 1;
    });
    for (int i = 0; i < 5; i++) {
        SyncHost(other);
        dispatch();
    }
    EXPECT_EQ(noplayers, 1);
    EXPECT_EQ(noafises, 1);
    if (noplayers == 1) {
        players[1]->setnetdata();
        EXPECT_EQ(players[1]->id, "visitor");
    }
    CloseHost(other);
}

// Leaving with F7 marks the local record dead where the others can see it,
// through its slot, not only by its objects closing or its heartbeat
// stalling.
TEST_F(Dispatch, PeersSeeTheLeavingPlayerDead)
{
    auto other = CreateHost();
    int port = FreePort();
    // The leaver joined the other machine's game, as a player's machine
    // joins the host's; leaving, it waits for the host to take its last sync.
    ASSERT_EQ(ListenHostAt(other, "127.0.0.1", port), 1);
    ASSERT_EQ(JoinHost(other, host, port), 1);
    localplayer = TPlayer::CPlayer(300, 300, 0, 1, 2, 3, 0, 0, nullptr);
    localplayer->id = "leaver";
    localplayer->setnetdata();
    TNetObjectRef seen;
    SyncUntil({host, other}, [&] {
        for (auto &o : HostObjects(other, HOSTOBJ_ALL))
            if (GetString(o, 2) == "leaver")
                seen = o;
        return seen != nullptr;
    });
    ASSERT_NE(seen, nullptr);
    TPlayer mirror; // the record the other machine keeps
    mirror.IsRemote = 1;
    mirror.obj = seen;
    mirror.setnetdata();
    EXPECT_EQ(mirror.IsDead, 0);
    startmatch();
    InputKeyDown(VK_F7);
    EXPECT_EQ(matchframe(), 0);
    endmatch();
    EXPECT_TRUE(SyncUntil({other}, [&] { return GetInt(seen, 6) == 1; }));
    mirror.setnetdata();
    EXPECT_EQ(mirror.IsDead, 1);
    CloseHost(other);
}

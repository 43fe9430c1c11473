#include "world/worldfixture.h"

#include <chrono>
#include <thread>

#include "frontend/afis.h"
#include "net/dispatch.h"
#include "players/player.h"

using Dispatch = WorldTest;

static TNetObjectRef tagged(const std::string &tag)
{
    auto o = CreateObject(host);
    SetString(o, netkind, tag);
    return o;
}

TEST_F(Dispatch, PlayerAndAfisRowsMakeTheirReplicas)
{
    if (!netslotswork())
        GTEST_SKIP() << "needs the replication layer";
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

TEST_F(Dispatch, UnknownClosedAndLobbyObjectsMakeNothing)
{
    if (!netslotswork())
        GTEST_SKIP() << "needs the replication layer";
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
    int port = 0;
    for (int p = 47000 + getpid() % 1000; p < 48100 && !port; p += 37)
        port = ListenHost(host, p) ? p : 0;
    if (!port || !ConnectHost(other, "127.0.0.1", port, 2000)) {
        CloseHost(other);
        GTEST_SKIP() << "needs the replication layer";
    }
    auto po = CreateObject(other);
    SetString(po, netkind, "player");
    SetString(po, 2, "visitor");
    SetInt(po, 10, 30);
    auto ao = CreateObject(other);
    SetString(ao, netkind, "afis");
    SetString(ao, 0, "hi from there");
    for (int i = 0; i < 200 && (noplayers < 1 || noafises < 1); i++) {
        SyncHost(other);
        dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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

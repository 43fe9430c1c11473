// When the host of a match goes: the joined machines end their match
// cleanly (nothing closes, blasts or hits; one notice), and a host leaves
// only on a second F7 while others still play, relaying meanwhile. Real
// ENet on loopback, the other machines played by the test.
#include "net/lobbyfixture.h"

#include <thread>

#include "frontend/afis.h"
#include "units/unitsfixture.h"
#include "world/match.h"

namespace {

int lines(const std::string &part)
{
    int n = 0;
    for (int i = 1; i <= noafises; i++)
        n += afises[i] && afises[i]->tip.find(part) != std::string::npos;
    return n;
}

// A lobby object as its machine rewrites it on entering the match.
void inmatch(const TNetObjectRef &o, const std::string &id, const std::string &team)
{
    SetString(o, 2, id);
    SetString(o, 8, team);
    SetInt(o, 6, 0);
    SetFloat(o, 25, 1);
}

class HostLeft : public LobbyTest {
protected:
    TUnitRef tank;
    float life = 0;
    int exps = 0;

    void SetUp() override
    {
        LobbyTest::SetUp();
        loadunitassets();
    }
    // This machine joined Boss's game and is in the match: Boss's deployed
    // kamikaze stands next to a tank of this machine.
    void JoinedMatch()
    {
        Join("Joe");
        SetHostTimeout(host, 200, 400);
        TNetObjectRef boss = User(th, "Boss");
        Frames(4);
        localplayer->Name = "team 1";
        localplayer->id = "Joe";
        startmatch();
        inmatch(boss, "Boss", "team 2");
        TNetObjectRef kami = CreateObject(th);
        SetString(kami, netkind, "kamikaze");
        SetInt(kami, netx, 300);
        SetInt(kami, nety, 300);
        SetInt(kami, 0, 1);
        SetInt(kami, 10, 100);
        SetString(kami, netowner, "team 2");
        SetString(kami, 17, "Boss");
        SetFloat(kami, 30, 80);
        tank = deployunit(3, *localplayer, 320, 300);
        life = tank->life;
        // the host's match runs: its heartbeat goes on until it goes
        for (int i = 0; i < 200 && (norunits == 0 || i < 10); i++) {
            SetFloat(boss, 25, float(2 + i));
            SyncHost(th);
            matchframe();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(norunits, 1) << "the host's kamikaze stands here";
        exps = nounitexps;
    }
    // Match frames until the host is found gone, at most ~5 s. Paced like
    // real frames: the stall of a silent player runs on the frame clock,
    // the link's timeout on the real one.
    void UntilHostLeft()
    {
        for (int i = 0; i < 300 && !hostleft; i++) {
            ASSERT_TRUE(matchframe());
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        ASSERT_EQ(hostleft, 1);
        // longer than a player may stall before it counts as gone
        for (int i = 0; i < (STALLMS + 1000) / 16; i++)
            ASSERT_TRUE(matchframe());
    }
    void ExpectCleanEnd()
    {
        EXPECT_FLOAT_EQ(tank->life, life) << "nothing of the host's dealt damage";
        EXPECT_EQ(lines("left the match"), 0) << "nobody left one by one";
        EXPECT_EQ(nounitexps, exps) << "no explosions";
        EXPECT_NE(Texts().find("the host left: the match is over"), std::string::npos) << Texts();
        for (int i = 1; i <= noplayers; i++)
            EXPECT_TRUE(!players[i] || !players[i]->IsRemote || !players[i]->IsDead);
        InputKeyDown(VK_F7);
        EXPECT_FALSE(matchframe()) << "F7 leaves at once";
        InputKeyUp(VK_F7);
    }
};

TEST_F(HostLeft, TheHostKilledEndsTheJoinedMatchCleanly)
{
    JoinedMatch();
    // killed: the host is never serviced again
    UntilHostLeft();
    EXPECT_EQ(HostDropReason(host), "the connection to the host was lost");
    ExpectCleanEnd();
}

TEST_F(HostLeft, TheHostClosingItsGameEndsTheJoinedMatchCleanly)
{
    JoinedMatch();
    CloseHost(th);
    th = nullptr;
    UntilHostLeft();
    EXPECT_EQ(HostDropReason(host), "the host closed the game");
    ExpectCleanEnd();
}

TEST_F(HostLeft, ABeatenHostAsksTwiceAndRelaysMeanwhile)
{
    Host("Boss");
    Map(4, 4);
    THostRef a = Peer(), b = Peer();
    TNetObjectRef ua = User(a, "Ann"), ub = User(b, "Bob");
    Frames(4);
    Click(320, 90);
    ASSERT_EQ(Frames(5), LOBBY_START);
    startmatch();
    localplayer->IsDead = 1; // beaten
    inmatch(ua, "Ann", "team 1");
    inmatch(ub, "Bob", "team 1");
    TNetObjectRef anns = CreateObject(a);
    SetString(anns, netkind, "tank");
    auto frame = [&] {
        int r = matchframe();
        SyncEach({a, b});
        return r;
    };
    for (int i = 0; i < 5; i++)
        frame();
    InputKeyDown(VK_F7);
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame()) << "held: one press";
    InputKeyUp(VK_F7);
    EXPECT_EQ(lines("2 players are still playing: leaving ends their match - press F7 again to leave"), 1);
    // still the hub: Ann's writes reach Bob
    SetInt(anns, 1, 42);
    bool seen = false;
    for (int i = 0; i < 200 && !seen; i++) {
        frame();
        for (auto &o : HostObjects(b, HOSTOBJ_ALL))
            seen = seen || (GetString(o, netkind) == "tank" && GetInt(o, 1) == 42);
    }
    EXPECT_TRUE(seen);
    InputKeyDown(VK_F7);
    EXPECT_FALSE(frame());
    InputKeyUp(VK_F7);
    endmatch();
    EXPECT_TRUE(SyncUntil({a, b}, [&] { return HostPeers(a) == 0 && HostPeers(b) == 0; }, 2000));
    EXPECT_EQ(HostDropReason(a), "the host closed the game");
}

} // namespace

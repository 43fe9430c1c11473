// A new user starts a match against one computer on a small shipped map and
// does nothing: the computer must build beyond its starting base, and its
// units must reach the user's base and hurt it in good time.
#include "world/worldfixture.h"

#include <cstdio>

#include "difseed.h"
#include "hostlobby.h"

#include "maps/maps.h"
#include "maps/maps_fixture.h"
#include "net/lobby.h"
#include "platform/net.h"
#include "platform/random.h"
#include "players/player.h"
#include "world/match.h"

namespace {

constexpr int FPS = 60;

// Units: the slowest kind takes 14.1 s to make. An Easy or Normal computer
// sends whatever stands on the map every 2 s, so its first unit leaves
// within two intervals (its first plan may retool the barracks once) and
// one dispatch. A Hard or Ammaser computer weaker than its enemy waits until
// its barracks is full: four intervals and one dispatch. Crossing a small
// map takes well under 30 s.
int sendbudget(int dif) { return dif <= 2 ? 31 * FPS : 59 * FPS; }
constexpr int WALK = 30 * FPS;

// Buildings: money 40 after the base and 0.85 a second from three
// collectors; the dearest first plan (a single-kind computer making tanks:
// 100 to retool, then 200 for its second barracks) is affordable after
// about 310 s.
constexpr int BUILDBUDGET = 6 * 60 * FPS;

struct Case {
    const char *map;
    int dif;
    unsigned seed;
};

class IdleUser : public WorldTest, public ::testing::WithParamInterface<Case> {
protected:
    ScratchFolder folder;
    TPlayerRef cpu;

    // The lobby's own steps, as the host of a match against one computer.
    void SetUp() override
    {
        WorldTest::SetUp();
        const Case &c = GetParam();
        SeedRandom(c.seed);
        myname = "newcomer";
        myr = myg = myb = 200;
        cpu = hostagainstcomputer(c.map, c.dif);
        ASSERT_NE(cpu, nullptr);
        startmatch();
    }
    void TearDown() override
    {
        endmatch();
        cpu = nullptr;
        resetlobby();
        WorldTest::TearDown();
    }
};

// Buildings ever listed for p (destroyed ones stay listed).
int listed(const TPlayer &p)
{
    int n = 0;
    for (int i = 1; i < PLAYERLIST; i++)
        n += (p.towers[i] != nullptr) + (p.buildings[i] != nullptr);
    return n;
}

// A building of p's has lost life.
int hurt(const TPlayer &p)
{
    for (int i = 1; i < PLAYERLIST; i++) {
        for (const TUnitRef *b : {&p.towers[i], &p.buildings[i]}) {
            if (*b && (*b)->life < (*b)->maxlife)
                return 1;
        }
    }
    return 0;
}

// A frame number in seconds; "-" for never.
std::string seconds(int frame)
{
    char s[32];
    std::snprintf(s, sizeof s, "%.1f s", frame / double(FPS));
    return frame < 0 ? "-" : s;
}

TEST_P(IdleUser, ComputerBuildsAndAttacksInGoodTime)
{
    const Case &c = GetParam();
    const TPlayer &me = *localplayer;
    ASSERT_EQ(me.IsDead, 0);
    ASSERT_EQ(me.notow, 1) << "the user's starting base";
    const int base = listed(*cpu);
    ASSERT_EQ(base, 4) << "the computer's starting base";
    int built = -1, hit = -1, fell = -1, f = 0;
    for (; f < BUILDBUDGET && (hit < 0 || (built < 0 && fell < 0)); f++) {
        ASSERT_EQ(matchframe(), 1);
        if (built < 0 && listed(*cpu) > base)
            built = f;
        if (hit < 0 && hurt(me))
            hit = f;
        if (fell < 0 && me.IsDead)
            fell = f;
    }
    std::printf("[ figures  ] %s %s seed %u (kind %d): first attack %s, base hurt %s, new building %s, "
                "user out %s (watched %s)\n",
                c.map, difname(c.dif), c.seed, cpu->massu, seconds(cpu->firstattack * FPS / 1000).c_str(),
                seconds(hit).c_str(), seconds(built).c_str(), seconds(fell).c_str(), seconds(f).c_str());
    ASSERT_GE(cpu->firstattack, 0) << "never sent its units";
    EXPECT_LE(cpu->firstattack, sendbudget(c.dif) * 1000 / FPS);
    ASSERT_GE(hit, 0) << "its units never hurt the user's base";
    EXPECT_LE(hit, sendbudget(c.dif) + WALK);
    // Its starting barracks may win before a new building is affordable.
    EXPECT_TRUE(built >= 0 || fell >= 0) << "nothing built in " << BUILDBUDGET / FPS << " s";
    if (fell >= 0 && built >= 0) {
        EXPECT_LT(built, fell);
    }
}

std::vector<Case> cases()
{
    std::vector<Case> v;
    for (int d = 1; d <= 4; d++) {
        for (unsigned s : {1u, 2u, 3u, 4u})
            v.push_back({"tiny", d, s});
        for (unsigned s : {1u, 2u})
            v.push_back({"duel", d, s});
    }
    return v;
}

std::string casename(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(info.param.map) + difname(info.param.dif) + "Seed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleUser, ::testing::ValuesIn(cases()), casename);

} // namespace

// Two computers of one difficulty on the shipped map "tiny", the local user
// watching: both lay out their bases, build beyond them, produce units and
// attack each other, and nothing is left over after the match.
#include "world/worldfixture.h"

#include <set>

#include "difseed.h"
#include "shippedmap.h"

#include "maps/maps.h"
#include "maps/maps_fixture.h"
#include "maps/spawn.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "players/player.h"
#include "players/queue.h"
#include "world/match.h"

namespace {

// About five minutes of play at 60 frames a second.
constexpr int MATCHFRAMES = 5 * 60 * 60;

// Pairs one computer's record with the largest noq seen on any frame. The strong reference is
// dropped before resetworld so the weak references taken in the test can expire.
struct Side {
    TPlayerRef p;
    int maxq = 0; // longest queue seen
};

// Two computers on a loaded map, plus a local record that only watches. The seed is set before the
// map loads and the players are made, so each case replays the same match.
class TinyMatch : public WorldTest, public ::testing::WithParamInterface<DifSeed> {
protected:
    ScratchFolder folder;
    Side side[2];

    void SetUp() override
    {
        WorldTest::SetUp();
        SeedRandom(GetParam().seed);
        ASSERT_EQ(loadmapbytes("tiny", shippedmap("tiny.vxmap")), 1);
        myr = 200;
        myg = 200;
        myb = 200;
        localplayer = TPlayer::CPlayer(0, 0, 0, myr, myg, myb, 0, 0, nullptr);
        localplayer->id = "watcher";
        localplayer->Name = "team 9";
        // Marked dead with spectating on, the local record gets no starting base and cannot be an
        // enemy.
        localplayer->IsDead = 1; // watches: no base of its own
        spectating = 1;
        // Computer t takes spawn t + 1 and gets the colour (80 + 100t, 200 - 100t, 80): (80, 200,
        // 80) for the first, (180, 100, 80) for the second.
        for (int t = 0; t < 2; t++) {
            auto s = takespawn(t + 1);
            ASSERT_NE(s, nullptr);
            TPlayerRef p = TPlayer::CPlayer(s->x, s->y, 1, 80 + 100 * t, 200 - 100 * t, 80, GetParam().dif, 0, nullptr);
            p->id = "cpu" + std::to_string(t + 1);
            p->Name = "team " + std::to_string(t + 1);
            // The two kinds differ by 2 mod 5, so the sides never share one: seed 1 gives kinds 2
            // and 4, seed 20261213 gives 4 and 1.
            p->massu = 1 + int((GetParam().seed + 2 * t) % 5); // single-kind: two kinds per seed
            side[t].p = p;
        }
        InputPointer(320, 240);
        startmatch();
    }
    void TearDown() override
    {
        for (Side &s : side)
            s.p = nullptr;
        WorldTest::TearDown();
    }
};

// Counts the non-null slots 1..PLAYERLIST-1 of both lists; slot 0 is not looked at.
int buildingsof(const TPlayer &p)
{
    int n = 0;
    for (int i = 1; i < PLAYERLIST; i++) {
        n += p.towers[i] != nullptr;
        n += p.buildings[i] != nullptr;
    }
    return n;
}

// Remembers the barracks' units not seen before.
using TUnitsSeen = std::set<std::weak_ptr<TUnit>, std::owner_less<std::weak_ptr<TUnit>>>;

// Keys are weak_ptr ordered by owner_less, so a unit seen on many frames is stored once and the
// set does not keep it alive.
void noteunits(const TUnitRef &b, TUnitsSeen &seen)
{
    if (!b)
        return;
    for (const TUnitRef &u : b->Units) {
        if (u)
            seen.insert(u);
    }
}

TEST_P(TinyMatch, BothBuildProduceAndAttack)
{
    // The starting base is one barracks and three collectors, four buildings, with money 40 left.
    for (Side &s : side) {
        EXPECT_EQ(s.p->notow, 1) << s.p->id;
        EXPECT_EQ(s.p->nocolec, 3) << s.p->id;
        EXPECT_FLOAT_EQ(s.p->Money, 40) << s.p->id;
    }
    TUnitsSeen seen; // every unit of the match, dead or alive
    for (int f = 0; f < MATCHFRAMES; f++) {
        ASSERT_EQ(matchframe(), 1);
        for (Side &s : side) {
            s.maxq = std::max(s.maxq, s.p->noq);
            for (int i = 1; i < PLAYERLIST; i++)
                noteunits(s.p->towers[i], seen);
        }
    }
    for (Side &s : side) {
        const TPlayer &p = *s.p;
        // More than 4 means at least one building added to the starting four.
        EXPECT_GT(buildingsof(p), 4) << p.id << ": something beyond the starting base";
        EXPECT_GT(p.made, 0) << p.id;
        EXPECT_GT(p.earned, 0) << p.id;
        // firstattack is in milliseconds: -1 or below means never, and the figures line divides it
        // by 1000.
        EXPECT_GE(p.firstattack, 0) << p.id << " sent units";
        std::printf("[ figures  ] dif %d seed %u %s: units %d, money earned %.1f, first attack %.1f s, "
                    "buildings %d, queue at most %d\n",
                    GetParam().dif, GetParam().seed, p.id.c_str(), p.made, p.earned, p.firstattack / 1000.0,
                    buildingsof(p), s.maxq);
    }
    // Weak references taken before endmatch can only be checked after every strong reference, in
    // Side or in the world, is gone.
    std::weak_ptr<TPlayer> a = side[0].p, b = side[1].p;
    std::weak_ptr<TUnit> barracks = side[0].p->towers[1];
    // endmatch must empty each production queue; the Side references are dropped next, so that
    // resetworld leaves nothing holding these objects.
    endmatch();
    for (Side &s : side) {
        EXPECT_EQ(s.p->noq, 0);
        s.p = nullptr;
    }
    resetworld();
    int alive = 0;
    for (const auto &u : seen)
        alive += !u.expired();
    EXPECT_EQ(alive, 0) << "of " << seen.size() << " units, none outlives the match";
    EXPECT_TRUE(a.expired()) << "no record outlives the match";
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(barracks.expired()) << "no building outlives the match";
}

// Four difficulties times three seeds give 12 cases, named like "EasySeed1" by difseedname.
INSTANTIATE_TEST_SUITE_P(Difficulties, TinyMatch,
                         ::testing::ValuesIn(difseeds({1, 2, 3, 4}, {20261213, 1, 2})), difseedname);

} // namespace

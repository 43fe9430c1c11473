// The maps that ship: they load, every start reaches every other start and
// every mine, each start has its home mines and room for a barracks, and the
// layout gives no start an advantage.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>

#include "maps.h"
#include "maps/mapfile.h"
#include "maps/spawn.h"
#include "units/mine.h"
#include "maps_fixture.h"

namespace {

struct Shipped {
    const char *name;
    int size, players, turn; // turn: a rotation (degrees) that maps the map onto itself
};
const Shipped shipped[] = {
    {"tiny", 40, 2, 180}, {"duel", 60, 2, 180}, {"crossroads", 100, 4, 90},
    {"hexfield", 150, 6, 0}, {"octagon", 200, 8, 90},
};

std::vector<uint8_t> Slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Builds per-tile flags from pixel positions divided by 30, with index y * w + x. Blocks of kind
// 26 to 28 do not count as walls. at() throws on a position outside the grid, so such an item
// fails the test.
struct Grid {
    int w, h;
    std::vector<char> blocked, mine;
    explicit Grid(const TMapData &m) : w(m.w), h(m.h), blocked(w * h, 0), mine(w * h, 0)
    {
        for (auto &b : m.blocks)
            if (b.kind < 26 || b.kind > 28)
                blocked.at(b.y / 30 * w + b.x / 30) = 1;
        for (auto &p : m.mines)
            mine.at(p.y / 30 * w + p.x / 30) = 1;
    }
    // A tile is free only if it is inside the map and holds no wall.
    bool Free(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && !blocked[y * w + x]; }
};

// Breadth-first flood over the four neighbours from tile sx,sy. It returns a seen flag for each
// tile, and t % w and t / w turn an index back into x and y.
std::vector<char> Reach(const Grid &g, int sx, int sy)
{
    std::vector<char> seen(g.w * g.h, 0);
    std::deque<int> q{sy * g.w + sx};
    seen[sy * g.w + sx] = 1;
    while (!q.empty()) {
        int t = q.front();
        q.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int x = t % g.w + dx, y = t / g.w + dy;
            if (g.Free(x, y) && !seen[y * g.w + x]) {
                seen[y * g.w + x] = 1;
                q.push_back(y * g.w + x);
            }
        }
    }
    return seen;
}

// Tries each top-left corner within 6 tiles of the start, 13 * 13 = 169 of them, looking for a 4 x
// 4 square with no wall and no mine. Because && stops early, mine[] is only read for tiles that
// Free() has already found inside the map.
bool BarracksRoom(const Grid &g, int sx, int sy)
{
    for (int y = sy - 6; y <= sy + 6; y++)
        for (int x = sx - 6; x <= sx + 6; x++) {
            bool ok = true;
            for (int j = y; j < y + 4; j++)
                for (int i = x; i < x + 4; i++)
                    ok = ok && g.Free(i, j) && !g.mine[j * g.w + i];
            if (ok)
                return true;
        }
    return false;
}

class ShippedMaps : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Before each test, the maps are written into the working directory.
    void SetUp() override { ASSERT_TRUE(GenerateMaps(".")); }
};

TEST_F(ShippedMaps, EveryMapIsPlayable)
{
    for (const Shipped &s : shipped) {
        SCOPED_TRACE(s.name);
        TMapData m;
        std::string error;
        ASSERT_TRUE(ParseMap(Slurp(std::string(s.name) + ".vxmap"), m, error)) << error;
        EXPECT_EQ(m.sections, MAPSEC_LIGHTS);
        EXPECT_EQ(m.w, s.size);
        EXPECT_EQ(m.h, s.size);
        EXPECT_EQ(m.players, s.players);
        ASSERT_EQ(int(m.spawns.size()), s.players);
        EXPECT_GT(int(m.mines.size()), 3 * s.players) << "mines between the starts";
        EXPECT_FALSE(m.lights.empty());
        EXPECT_FALSE(m.stripes.empty());
        Grid g(m);
        // Every start and every mine must be reachable from the first start's tile.
        auto seen = Reach(g, m.spawns[0].x / 30, m.spawns[0].y / 30);
        for (auto &p : m.spawns) {
            EXPECT_TRUE(p.x != 0 && p.y != 0);
            EXPECT_TRUE(seen[p.y / 30 * g.w + p.x / 30]) << "start cut off at " << p.x << "," << p.y;
            int near = 0;
            for (auto &q : m.mines)
                near += std::hypot(q.x - p.x, q.y - p.y) <= 5 * 30;
            EXPECT_GE(near, 3) << "home mines of " << p.x << "," << p.y;
            EXPECT_TRUE(BarracksRoom(g, p.x / 30, p.y / 30)) << p.x << "," << p.y;
        }
        for (auto &q : m.mines)
            EXPECT_TRUE(seen[q.y / 30 * g.w + q.x / 30]) << "mine cut off at " << q.x << "," << q.y;
    }
}

TEST_F(ShippedMaps, LayoutFavoursNoStart)
{
    for (const Shipped &s : shipped) {
        if (!s.turn)
            continue; // six starts on a square grid are only symmetric up to rounding
        SCOPED_TRACE(s.name);
        TMapData m;
        std::string error;
        ASSERT_TRUE(ParseMap(Slurp(std::string(s.name) + ".vxmap"), m, error));
        // For a turn of 180, (x, y) maps to (n-1-x, n-1-y). For 90, it maps to (y, n-1-x). With n
        // = 40, tile 0,0 goes to 39,39 or to 0,39.
        auto turned = [&](int tx, int ty) {
            int n = s.size;
            return s.turn == 180 ? std::pair{n - 1 - tx, n - 1 - ty} : std::pair{ty, n - 1 - tx};
        };
        std::set<std::pair<int, int>> walls, mines, starts;
        for (auto &b : m.blocks)
            if (b.kind < 26 || b.kind > 28)
                walls.insert({b.x / 30, b.y / 30});
        for (auto &p : m.mines)
            mines.insert({p.x / 30, p.y / 30});
        for (auto &p : m.spawns)
            starts.insert({p.x / 30, p.y / 30});
        // Every wall, mine and start tile must have its turned image in the same set, so each set
        // maps onto itself.
        for (auto *set : {&walls, &mines, &starts})
            for (auto [x, y] : *set)
                EXPECT_TRUE(set->count(turned(x, y))) << x << "," << y;
    }
}

// Holds for every map, the six-player one included: each start is as far
// from the centre as the others and has as many mines close by.
TEST_F(ShippedMaps, StartsAreAlike)
{
    for (const Shipped &s : shipped) {
        SCOPED_TRACE(s.name);
        TMapData m;
        std::string error;
        ASSERT_TRUE(ParseMap(Slurp(std::string(s.name) + ".vxmap"), m, error));
        // The centre is in pixels: a 40-tile map gives 600. An r0 of -1 marks that no start has
        // been seen yet, since a distance is never negative.
        float centre = s.size * 30 / 2.0f, r0 = -1;
        int home0 = -1;
        for (auto &p : m.spawns) {
            float r = std::hypot(p.x - centre, p.y - centre);
            int home = 0;
            for (auto &q : m.mines)
                home += std::hypot(q.x - p.x, q.y - p.y) <= 8 * 30;
            if (r0 < 0) {
                r0 = r;
                home0 = home;
            }
            // Every start must be within 45 pixels of the first one's distance from the centre. It
            // must also count the same number of mines within 240 pixels.
            EXPECT_NEAR(r, r0, 1.5f * 30) << p.x << "," << p.y;
            EXPECT_EQ(home, home0) << p.x << "," << p.y;
        }
    }
}

TEST_F(ShippedMaps, GeneratorIsDeterministic)
{
    // SetUp has already generated the maps once. Generating them a second time must give the same
    // bytes.
    auto first = Slurp("octagon.vxmap");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(GenerateMaps("."));
    EXPECT_EQ(Slurp("octagon.vxmap"), first);
}

} // namespace

namespace {

using ShippedInGame = MapsTest;

// Through the game's own loader: the grids it fills keep every start
// connected, and saving gives back the shipped bytes.
TEST_F(ShippedInGame, LoadIntoTheWorldAndSaveBackUnchanged)
{
    // This fixture is MapsTest, which does not write the maps itself, so they are generated here.
    ASSERT_TRUE(GenerateMaps("."));
    for (const Shipped &s : shipped) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(loadmap(s.name), 1) << LastMessage();
        EXPECT_EQ(mapw, s.size);
        EXPECT_EQ(nospawns, s.players);
        EXPECT_EQ(mapplayers, s.players);
        // flood fill over the world's blocked grid from the first start
        std::vector<char> seen(GRIDSIZE * GRIDSIZE, 0);
        std::deque<std::pair<int, int>> q{{spawns[1]->x / 30, spawns[1]->y / 30}};
        seen[q.front().first * GRIDSIZE + q.front().second] = 1;
        while (!q.empty()) {
            auto [i, j] = q.front();
            q.pop_front();
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int a = i + di, b = j + dj;
                if (a >= 0 && b >= 0 && a < mapw && b < maph && !blocked[a][b] && !seen[a * GRIDSIZE + b]) {
                    seen[a * GRIDSIZE + b] = 1;
                    q.push_back({a, b});
                }
            }
        }
        // Starts and mines are held in 1-based tables.
        for (int i = 1; i <= nospawns; i++)
            EXPECT_TRUE(seen[(spawns[i]->x / 30) * GRIDSIZE + spawns[i]->y / 30]) << i;
        for (int i = 1; i <= nomines; i++)
            EXPECT_EQ(tilegrid[int(mines[i]->x) / 30][int(mines[i]->y) / 30], mines[i]);
        // Saving the loaded world back to a file must give the same bytes that were loaded.
        ASSERT_TRUE(savemap("copy"));
        EXPECT_EQ(ReadBytes("copy.vxmap"), ReadBytes(std::string(s.name) + ".vxmap"));
    }
}

} // namespace

// Loading, saving and refusing map files against the world tables.
#include <gtest/gtest.h>

#include <functional>

#include "assets/assets.h"
#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/block.h"
#include "maps/spawn.h"
#include "maps_fixture.h"
#include "platform/draw.h"
#include "units/mine.h"

namespace {

using MapLoad = MapsTest;

// Counts the slots from 1 to count for which live holds, since the world tables are indexed from
// 1; a cleared slot still counts in the table's total but not here.
int LiveCount(int count, const std::function<bool(int)> &live)
{
    int n = 0;
    for (int i = 1; i <= count; i++)
        n += live(i);
    return n;
}

// Each case writes its ints as a map file, loads it into a freshly reset world and runs its check;
// records at zero, or blocks on tile (0, 0), leave their slot empty.
TEST_F(MapLoad, EdgeCasesOfTheFileRules)
{
    const struct {
        const char *what;
        std::vector<uint8_t> file;
        std::function<void()> check;
    } cases[] = {
        {"only 0, 0: an empty 40 x 40 field", Ints({0, 0}),
         [] {
             EXPECT_EQ(mapw, 40);
             EXPECT_EQ(maph, 40);
             EXPECT_EQ(nospawns + nomines + noblocks + nostripes + nolights, 0);
         }},
        {"a hole in the start positions", Ints({50, 50, 2, 3, 90, 90, 0, 0, 300, 300}),
         [] {
             // Spawn records are x, y pairs after the player count; the (0, 0) one is dropped and
             // the table closes up, so the third spawn takes place 2.
             ASSERT_EQ(nospawns, 2);
             EXPECT_EQ(spawns[1]->place, 1);
             EXPECT_EQ(spawns[2]->place, 2);
             EXPECT_EQ(spawns[2]->x, 300);
             EXPECT_EQ(mapplayers, 2);
         }},
        {"a block on tile (0, 0) goes, one beside it stays centred",
         Ints({50, 50, 0, 0, 0, 2, 10, 10, 3, 1, 1, 1, 40, 10, 3, 1, 1, 1}),
         [] {
             // Blocks are x, y, kind and three colour ints. With 30-unit tiles, x 40 is tile 1 and
             // is moved to its centre 45, while the block at (10, 10) falls on tile (0, 0) and
             // leaves slot 1 empty.
             EXPECT_EQ(noblocks, 2);
             EXPECT_EQ(blocks[1], nullptr);
             ASSERT_NE(blocks[2], nullptr);
             EXPECT_EQ(blocks[2]->x, 45);
             EXPECT_EQ(blocks[2]->y, 15);
             EXPECT_EQ(blocked[0][0], 0);
             EXPECT_EQ(blocked[1][0], 1);
         }},
        {"a walkable block kind does not block", Ints({50, 50, 0, 0, 0, 1, 95, 95, 27, 1, 1, 1}),
         [] {
             ASSERT_NE(blocks[1], nullptr);
             // Kind 27 at (95, 95) is tile (3, 3), which stays free.
             EXPECT_EQ(blocked[3][3], 0);
         }},
        {"a deleted mine written as zeros", Ints({50, 50, 0, 0, 3, 100, 100, 0, 0, 200, 130}),
         [] {
             EXPECT_EQ(nomines, 3);
             EXPECT_EQ(LiveCount(nomines, [](int i) { return mines[i] != nullptr; }), 2);
             // The mine at (200, 130) lies in tile (6, 4), so it is centred at (195, 135) and
             // entered there in the tile grid; the zero record enters nothing.
             EXPECT_EQ(mines[3]->x, 195);
             EXPECT_EQ(mines[3]->y, 135);
             EXPECT_EQ(tilegrid[6][4], mines[3]);
             EXPECT_EQ(tilegrid[0][0], nullptr);
         }},
        {"a light with image 7 takes the picture of the one before",
         Ints({50, 50, 0, 0, 0, 0, 0, 2, 300, 300, 0, -10, 10, 9, 9, 9, 1, 330, 300, 0, -10, 10, 9, 9, 9, 7}),
         [] {
             // Lights are nine ints each, the last being the picture number; 7 is replaced by the
             // previous light's number and picture.
             ASSERT_EQ(nolights, 2);
             EXPECT_EQ(lights[1]->image, 1);
             EXPECT_EQ(lights[2]->image, 1);
             EXPECT_EQ(lights[2]->im, lights[1]->im);
         }},
        {"a stripe starting at a zero is not made", Ints({50, 50, 0, 0, 0, 0, 2, 0, 40, 90, 40, 1, 1, 1, 0,
                                                           40, 40, 130, 40, 1, 1, 1, 0}),
         [] {
             // Stripes are eight ints each; the one with a zero first int is skipped without a
             // slot, so the second becomes stripe 1.
             ASSERT_EQ(nostripes, 1);
             EXPECT_EQ(stripes[1]->ix, 40);
             EXPECT_EQ(stripes[1]->stance, 1);
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetworld();
        WriteBytes("case.vxmap", c.file);
        ASSERT_EQ(loadmap("case"), 1) << LastMessage();
        c.check();
    }
}

TEST_F(MapLoad, ShortFileEmptiesTheOldMap)
{
    // The full file puts a mine on tile (5, 5) and a block on tile (6, 6), the cells checked after
    // the short load.
    WriteBytes("full.vxmap", Ints({50, 50, 2, 1, 90, 90, 1, 150, 150, 1, 200, 200, 3, 1, 1, 1}));
    WriteBytes("short.vxmap", Ints({60, 70}));
    ASSERT_TRUE(loadmap("full"));
    ASSERT_TRUE(loadmap("short"));
    EXPECT_EQ(mapw, 60);
    EXPECT_EQ(maph, 70);
    EXPECT_EQ(nospawns + nomines + noblocks, 0);
    EXPECT_EQ(blocked[6][6], 0);
    EXPECT_EQ(tilegrid[5][5], nullptr);
}

TEST_F(MapLoad, SaveLoadSaveGivesTheSameBytes)
{
    mapw = 70;
    maph = 80;
    TSpawn::cspawn(100, 100);
    TSpawn::cspawn(900, 900); // a hole here would close up on loading
    tmine::cmine(130, 140);
    auto dug = tmine::cmine(400, 400);
    // Clearing the second mine leaves a hole that saving writes as a zero record, seen below as
    // the parsed mine at x 0.
    tableclear(mines, dug->place);
    tmine::cmine(700, 100);
    tblock::createblock(300, 300, 0, 5, 10, 20, 30);
    tblock::createblock(330, 300, 0, 28, 40, 50, 60);
    tstripe::clight(45, 45, 135, 45, 1, 2, 3, 0, 1);
    tlight::clight(600, 600, 45, 0, 90, 200, 100, 0, nullptr, 0, generatorback, 1)->image = 1;
    tlight::clight(660, 600, 10, -20, 40, 0, 100, 200, nullptr, 0, light1, 1);
    ASSERT_TRUE(savemap("first"));
    auto first = ReadBytes("first.vxmap");
    TMapData m;
    std::string error;
    ASSERT_TRUE(ParseMap(first, m, error));
    EXPECT_EQ(m.players, 2);
    ASSERT_EQ(m.mines.size(), 3u);
    EXPECT_EQ(m.mines[1].x, 0);
    ASSERT_TRUE(loadmap("first"));
    ASSERT_TRUE(savemap("second"));
    // Saving what was loaded must give the first file byte for byte, holes and picture numbers
    // included.
    EXPECT_EQ(ReadBytes("second.vxmap"), first);
}

TEST_F(MapLoad, NewMapKeepsOnlyTheSize)
{
    mapw = 77;
    maph = 66;
    tblock::createblock(300, 300, 0, 5, 10, 20, 30);
    tmine::cmine(130, 140);
    ASSERT_TRUE(newmap("fresh"));
    // Only the width and height are written, and the block on tile (10, 10) and the mine on tile
    // (4, 4) are gone from the world.
    EXPECT_EQ(ReadBytes("fresh.vxmap"), Ints({77, 66}));
    EXPECT_EQ(noblocks + nomines, 0);
    EXPECT_EQ(blocked[10][10], 0);
    EXPECT_EQ(tilegrid[4][4], nullptr);
}

// Everything a refused file must leave as it was.
struct Snapshot {
    std::vector<uint8_t> map;
    int w, h, players, blockedsum;
    static Snapshot Take()
    {
        // Folds the blocked grid into one number, weighting cell (i, j) by i * 7 + j, so (1, 0)
        // adds 7 where (0, 1) adds 1.
        int sum = 0;
        for (int i = 0; i < GRIDSIZE; i++)
            for (int j = 0; j < GRIDSIZE; j++)
                sum += blocked[i][j] * (i * 7 + j);
        return Snapshot{EncodeMap(currentmap()), mapw, maph, mapplayers, sum};
    }
    bool operator==(const Snapshot &o) const
    {
        return map == o.map && w == o.w && h == o.h && players == o.players && blockedsum == o.blockedsum;
    }
};

TEST_F(MapLoad, RefusedFilesChangeNothingAndSaySo)
{
    // Two spawns, one mine and one block, so a refused load that touched any of these tables would
    // show in the snapshot.
    WriteBytes("good.vxmap", Ints({50, 50, 2, 2, 90, 90, 900, 900, 1, 150, 150, 1, 200, 200, 3, 1, 1, 1}));
    ASSERT_TRUE(loadmap("good"));
    Snapshot before = Snapshot::Take();
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"cut", Ints({60, 60, 2, 3, 90, 90, 150})},
        {"huge", Ints({300, 60})},
        {"crowded", Ints({60, 60, 2, 0, 0, 10000})},
        {"outside", Ints({60, 60, 2, 0, 1, 90, 7000})},
        {"oddkind", Ints({60, 60, 2, 0, 0, 1, 90, 90, 99, 1, 1, 1})},
    };
    // The cases in turn: three spawns with one and a half given, width 300, 10000 blocks, a mine
    // at y 7000 and block kind 99.
    for (auto &b : bad) {
        SCOPED_TRACE(b.name);
        WriteBytes(std::string(b.name) + ".vxmap", b.bytes);
        // A refusal must add a message line, and that line must name the file.
        int lines = noafises;
        EXPECT_EQ(loadmap(b.name), 0);
        EXPECT_EQ(previewmap(b.name), 0);
        EXPECT_TRUE(Snapshot::Take() == before);
        EXPECT_GT(noafises, lines);
        EXPECT_NE(LastMessage().find(b.name), std::string::npos) << LastMessage();
    }
    EXPECT_EQ(loadmap("missing"), 0);
    EXPECT_NE(LastMessage().find("Cannot open map missing"), std::string::npos);
    EXPECT_TRUE(Snapshot::Take() == before);
}

TEST_F(MapLoad, PreviewDrawsBlocksWithoutTouchingTheWorld)
{
    // A 20 by 20 map with one block at (315, 315), which is tile (10, 10), coloured 255, 0, 0.
    WriteBytes("pre.vxmap", Ints({20, 20, 0, 0, 0, 1, 315, 315, 3, 255, 0, 0}));
    mapw = maph = 100;
    ASSERT_TRUE(previewmap("pre"));
    EXPECT_EQ(mapw, 100);
    EXPECT_EQ(noblocks, 0);
    // The preview leaves the size and block table alone, marks itself shown and leaves
    // minimapredraw at 0.
    EXPECT_EQ(minimapredraw, 0);
    EXPECT_EQ(previewshown, 1);
    // a block at tile (10, 10) of a 20-tile map lands mid-picture, in red
    uint8_t *p = PixelPtr(minimap, 52, 52);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(PixelPtr(minimap, 5, 5)[2], 0);
}

TEST_F(MapLoad, ListingFindsOnlyMapFiles)
{
    // The listing must keep only regular files ending in lower-case .vxmap with a name before the
    // extension, sorted by name, so alpha comes first though it was written second.
    WriteBytes("beta.vxmap", Ints({60, 70, 4}));
    WriteBytes("alpha.vxmap", Ints({30}));
    WriteBytes("upper.VXMAP", Ints({1, 1, 1}));
    WriteBytes("backup.vxmap.old", Ints({1, 1, 1}));
    WriteBytes(".vxmap", Ints({1, 1, 1}));
    std::filesystem::create_directory("folder.vxmap");
    chosenmap = std::make_shared<tfile>();
    listmaps();
    ASSERT_EQ(nofiles, 2);
    EXPECT_EQ(files[1]->name, "alpha");
    // Entries step down by 30, and a header missing its height reads as 0.
    EXPECT_EQ(files[1]->y, 0);
    EXPECT_EQ(files[1]->sx, 30);
    EXPECT_EQ(files[1]->sy, 0);
    EXPECT_EQ(files[2]->name, "beta");
    EXPECT_EQ(files[2]->y, 30);
    EXPECT_EQ(files[2]->sx, 60);
    EXPECT_EQ(files[2]->sy, 70);
    EXPECT_EQ(files[2]->nop, 4);
    EXPECT_EQ(chosenmap, nullptr);
}

// The header (size and players) is what the list shows: one that loading
// would refuse is not offered.
TEST_F(MapLoad, ListingOffersOnlyHeadersThatLoad)
{
    // A file of no bytes is listed and loads, while headers with too large a size or a negative
    // player count are left out.
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        bool listed;
    } cases[] = {
        {"fine", Ints({60, 70, 4}), true},
        {"empty", {}, true},
        {"huge", Ints({2147483647, 2147483647, 2}), false},
        {"negativeplayers", Ints({60, 70, -1}), false},
        {"wide", Ints({201, 70, 4}), false},
    };
    for (auto &c : cases)
        WriteBytes(std::string(c.name) + ".vxmap", c.bytes);
    listmaps();
    for (auto &c : cases) {
        bool found = false;
        for (int i = 1; i <= nofiles; i++)
            if (files[i] && files[i]->name == c.name) {
                found = true;
                EXPECT_TRUE(loadmap(c.name)) << c.name;
            }
        EXPECT_EQ(found, c.listed) << c.name;
    }
}

} // namespace

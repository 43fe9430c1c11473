/*
 * Tests the map format on raw bytes. ParseMap reads the size, the player count and the counted
 * sections of spawns, mines, blocks, stripes and lights, records how many sections were complete,
 * and refuses a bad file with a reason. EncodeMap writes a parsed map back. The tests cover round
 * trips, files that stop after any section, the accepted ranges and the message for each refusal.
 */
#include "maps/mapfile.h"

#include <gtest/gtest.h>

#include "maps_fixture.h"

namespace {

// A complete file with one of everything: a hole in the start positions and
// a deleted mine written as zeros.
std::vector<uint8_t> FullFile()
{
    // Width, height and player count come first; each later section is a count followed by that
    // many records.
    auto f = Ints({50, 60, 2});
    // Spawns and mines are x, y pairs, and the middle record of each is zero.
    Append(f, Ints({3, 100, 100, 0, 0, 400, 400}));
    Append(f, Ints({3, 130, 70, 0, 0, 205, 310}));
    // Blocks take six ints each (x, y, kind and colour), so the second block has kind 26.
    Append(f, Ints({2, 40, 10, 5, 200, 100, 50, 10, 10, 26, 1, 2, 3}));
    Append(f, Ints({1, 300, 300, 390, 300, 9, 8, 7, 0}));
    // Lights take nine ints each; the second ends in picture 7, which parsing keeps as it is.
    Append(f, Ints({2, 500, 500, 90, 45, 135, 255, 0, 0, 1, 520, 500, 0, -10, 10, 1, 2, 3, 7}));
    return f;
}

TEST(MapFile, FullFileReadsEverySectionAndWritesBackTheSameBytes)
{
    TMapData m;
    std::string error;
    auto bytes = FullFile();
    ASSERT_TRUE(ParseMap(bytes, m, error)) << error;
    EXPECT_EQ(m.w, 50);
    EXPECT_EQ(m.h, 60);
    EXPECT_EQ(m.players, 2);
    EXPECT_EQ(m.sections, MAPSEC_LIGHTS);
    ASSERT_EQ(m.spawns.size(), 3u);
    // The hole is kept as a zero record rather than closed up, which is what lets the bytes encode
    // back unchanged.
    EXPECT_EQ(m.spawns[1].x, 0);
    ASSERT_EQ(m.blocks.size(), 2u);
    EXPECT_EQ(m.blocks[1].kind, 26);
    ASSERT_EQ(m.lights.size(), 2u);
    EXPECT_EQ(m.lights[1].image, 7);
    EXPECT_EQ(EncodeMap(m), bytes);
}

TEST(MapFile, ZeroSizeMeansForty)
{
    TMapData m;
    std::string error;
    ASSERT_TRUE(ParseMap(Ints({0, 0}), m, error));
    EXPECT_EQ(m.w, 40);
    EXPECT_EQ(m.h, 40);
    // Only the size section was read, so every table stays empty.
    EXPECT_EQ(m.sections, MAPSEC_SIZE);
    EXPECT_TRUE(m.spawns.empty() && m.mines.empty() && m.blocks.empty());
}

TEST(MapFile, MayEndAfterAnyCompleteSection)
{
    // byte offsets where each section of FullFile ends
    auto full = FullFile();
    const struct {
        size_t ints;
        int sections;
    } cuts[] = {{0, 0}, {2, 1}, {3, 2}, {10, 3}, {17, 4}, {30, 5}, {39, 6}};
    for (auto &c : cuts) {
        std::vector<uint8_t> part(full.begin(), full.begin() + c.ints * 4);
        TMapData m;
        std::string error;
        EXPECT_TRUE(ParseMap(part, m, error)) << c.ints << ": " << error;
        EXPECT_EQ(m.sections, c.sections) << c.ints;
    }
}

// Each case holds the ints and a word the error must contain; -5 as a size gets the same message
// as 201.
TEST(MapFile, RefusesBadFilesWithAReason)
{
    std::vector<uint8_t> full = FullFile();
    // Three whole ints and two more bytes, so the file stops partway through an int.
    std::vector<uint8_t> stray(full.begin(), full.begin() + 3 * 4 + 2);
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *says;
    } cases[] = {
        {"width without height", Ints({50}), "cut short"},
        {"three start positions, two given", Ints({50, 50, 2, 3, 30, 30, 60, 60}), "cut short"},
        {"block record cut in half", Ints({50, 50, 0, 0, 0, 1, 40, 40, 1}), "cut short"},
        {"stray bytes after a section", stray, "cut short"},
        {"too wide", Ints({201, 50}), "larger than 200"},
        {"too high", Ints({50, 201}), "larger than 200"},
        {"negative size", Ints({-5, 50}), "larger than 200"},
        {"negative players", Ints({50, 50, -1}), "players"},
        {"start positions above the table", Ints({50, 50, 2, 1000}), "too many start positions"},
        {"negative count", Ints({50, 50, 2, -1}), "too many start positions"},
        {"mines above the table", Ints({50, 50, 2, 0, 10000}), "too many mines"},
        {"blocks above the table", Ints({50, 50, 2, 0, 0, 10000}), "too many blocks"},
        {"stripes above the table", Ints({50, 50, 2, 0, 0, 0, 10000}), "too many stripes"},
        {"lights above the table", Ints({50, 50, 2, 0, 0, 0, 0, 10000}), "too many lights"},
        {"huge count, short file", Ints({50, 50, 2, 0, 9999}), "cut short"},
        {"mine left of the field", Ints({50, 50, 2, 0, 1, -30, 40}), "outside"},
        {"mine past the grids", Ints({50, 50, 2, 0, 1, 40, 6030}), "outside"},
        {"start position past the grids", Ints({50, 50, 2, 1, 6030, 40}), "outside"},
        {"block of unknown kind", Ints({50, 50, 2, 0, 0, 1, 40, 40, 34, 1, 1, 1}), "unknown kind"},
        {"block of negative kind", Ints({50, 50, 2, 0, 0, 1, 40, 40, -1, 1, 1, 1}), "unknown kind"},
        {"block outside", Ints({50, 50, 2, 0, 0, 1, 40, -40, 3, 1, 1, 1}), "outside"},
        {"block colour 256", Ints({50, 50, 2, 0, 0, 1, 40, 40, 3, 1, 256, 1}), "colour"},
        {"block colour -1", Ints({50, 50, 2, 0, 0, 1, 40, 40, 3, -1, 1, 1}), "colour"},
        {"stripe start far out", Ints({50, 50, 2, 0, 0, 0, 1, 2147483647, 40, 40, 40, 1, 1, 1, 0}), "stripes"},
        {"stripe end past the grids", Ints({50, 50, 2, 0, 0, 0, 1, 40, 40, 6030, 40, 1, 1, 1, 0}), "stripes"},
        {"stripe end left of the field", Ints({50, 50, 2, 0, 0, 0, 1, 40, 40, -1, 40, 1, 1, 1, 0}), "stripes"},
        {"stripe colour 300", Ints({50, 50, 2, 0, 0, 0, 1, 40, 40, 90, 40, 300, 1, 1, 0}), "stripes"},
        {"stripe angle huge", Ints({50, 50, 2, 0, 0, 0, 1, 40, 40, 90, 40, 1, 1, 1, 2147483647}), "stripes"},
        {"light angle huge", Ints({50, 50, 2, 0, 0, 0, 0, 1, 40, 40, 2147483647, 0, 90, 1, 1, 1, 0}), "lights"},
        {"light angle very negative", Ints({50, 50, 2, 0, 0, 0, 0, 1, 40, 40, 0, -3601, 90, 1, 1, 1, 0}), "lights"},
        {"light upper bound huge", Ints({50, 50, 2, 0, 0, 0, 0, 1, 40, 40, 0, 0, 3601, 1, 1, 1, 0}), "lights"},
        {"light outside", Ints({50, 50, 2, 0, 0, 0, 0, 1, 6030, 40, 0, 0, 90, 1, 1, 1, 0}), "lights"},
        {"light colour -5", Ints({50, 50, 2, 0, 0, 0, 0, 1, 40, 40, 0, 0, 90, 1, -5, 1, 0}), "lights"},
    };
    // Counts are checked against the tables before the records are read: 10000 mines is refused as
    // too many, while 9999 passes that check and is refused only because its records are missing.
    for (auto &c : cases) {
        TMapData m;
        std::string error;
        EXPECT_FALSE(ParseMap(c.bytes, m, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(MapFile, AcceptsTheLargestMapAndTheFarthestTile)
{
    TMapData m;
    std::string error;
    // 6029 is the largest coordinate accepted, one below the 6030 refused as outside, and 200 by
    // 200 is the largest size.
    EXPECT_TRUE(ParseMap(Ints({200, 200, 1, 1, 6029, 6029, 1, 6029, 0}), m, error)) << error;
    // Kind 33 is the highest accepted block kind.
    EXPECT_TRUE(ParseMap(Ints({200, 200, 1, 1, 30, 30, 0, 1, 30, 30, 33, 0, 0, 0}), m, error)) << error;
    // the edges of every range, and emptied stripe and light slots
    EXPECT_TRUE(ParseMap(Ints({50, 50, 2, 0, 0, 1, 6029, 0, 33, 255, 0, 255,                      //
                               2, 6029, 6029, 0, 0, 255, 255, 255, -3600, 0, 0, 0, 0, 0, 0, 0, 0, //
                               2, 6029, 0, 3600, -3600, 3600, 0, 255, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                         m, error))
        << error;
    ASSERT_EQ(m.lights.size(), 2u);
    EXPECT_EQ(m.lights[0].image, 7) << "any picture number is kept: it means the light before's";
}

// A light angle that no longer fits an int used to save back as its opposite;
// a map that loads saves back as it was.
TEST(MapFile, WhatLoadsSavesBackUnchanged)
{
    // The light's three ints after x and y sit at the accepted limits 3600, -3600 and 3600.
    auto bytes = Ints({50, 50, 2, 0, 0, 0, 1, 40, 40, 90, 40, 1, 2, 3, 90, 1, 40, 40, 3600, -3600, 3600, 4, 5, 6, 1});
    TMapData m;
    std::string error;
    ASSERT_TRUE(ParseMap(bytes, m, error)) << error;
    EXPECT_EQ(EncodeMap(m), bytes);
}

} // namespace

/*
 * Tests the map chooser against three map files written into the scratch folder: alpha loads as a
 * 50 x 60 map with one block, beta is listed as 70 x 80 for 4 players, and gamma holds a block of
 * no kind. listmaps fills files and nofiles, with files[1] alpha and files[3] gamma. Each test
 * drives mapchooser one frame at a time with injected clicks, then reads chosenmap, the checked
 * marks, the loaded size, the name box and the draw list.
 */
#include <gtest/gtest.h>

#include "frontend/onscreen.h"
#include "frontend/screen_assets.h"
#include "maps/chooser.h"
#include "maps_fixture.h"
#include "platform/headless/headless.h"

namespace {

class Chooser : public MapsTest {
protected:
    // Receives the name of a loaded map through choosernamebox.
    std::string namebox;
    void SetUp() override
    {
        MapsTest::SetUp();
        WriteBytes("alpha.vxmap", Ints({50, 60, 2, 0, 0, 1, 95, 95, 3, 255, 0, 0}));
        WriteBytes("beta.vxmap", Ints({70, 80, 4}));
        WriteBytes("gamma.vxmap", Ints({90, 80, 4, 0, 0, 1, 40, 40, 99, 1, 1, 1})); // a block of no kind
        choosernamebox = &namebox;
        // Typing is off, so the exit hint is drawn.
        choosertyping = 0;
        listmaps();
    }
    void TearDown() override
    {
        choosernamebox = nullptr;
        MapsTest::TearDown();
    }
    // One left click on the row at y (screen), then one chooser frame.
    void ClickRow(int y)
    {
        // Ten pixels below the row's y, inside the row; x 300 lies across the rows.
        InputPointer(300, y + 10);
        InputMouseDown(1);
        InputMouseUp(1);
        mapchooser(1);
    }
};

// The first click on a row marks it and shows a preview without loading; a second click on the
// same row loads it, sets the size, fills the name box and resets camy; a click on another row
// moves the mark and loads nothing.
TEST_F(Chooser, FirstClickMarksSecondLoadsAnotherMovesTheMark)
{
    ASSERT_EQ(nofiles, 3);
    ClickRow(files[1]->y);
    EXPECT_EQ(files[1]->checked, 1);
    EXPECT_EQ(chosenmap, files[1]);
    EXPECT_EQ(previewshown, 1);
    EXPECT_EQ(mapw, 200) << "a first click only previews";
    EXPECT_EQ(noblocks, 0);

    // With the view scrolled by -7 the row is drawn 7 pixels higher, so the click aims at its
    // world y plus camy.
    camy = -7;
    ClickRow(files[1]->y + camy); // screen = world + camera
    EXPECT_EQ(mapw, 50);
    EXPECT_EQ(maph, 60);
    EXPECT_EQ(noblocks, 1);
    EXPECT_EQ(namebox, "alpha");
    EXPECT_EQ(camy, 0);
    EXPECT_EQ(files[1]->checked, 1);
    EXPECT_EQ(chosenmap, files[1]);

    ClickRow(files[2]->y);
    EXPECT_EQ(files[1]->checked, 0);
    EXPECT_EQ(files[2]->checked, 1);
    EXPECT_EQ(chosenmap, files[2]);
    EXPECT_EQ(mapw, 50) << "moving the mark loads nothing";
}

// A press off every row chooses nothing and leaves the click for MouseClicked to read.
TEST_F(Chooser, PointerOffTheRowsClicksNothing)
{
    InputPointer(300, 200);
    InputMouseDown(1);
    mapchooser(1);
    EXPECT_EQ(chosenmap, nullptr);
    EXPECT_EQ(MouseClicked(1), 1) << "the click is left for the screen";
}

// Loading gamma fails on its block: nothing is marked, the earlier mark on alpha is cleared,
// chosenmap is null and the message names the file.
TEST_F(Chooser, RefusedMapIsNeitherMarkedNorChosen)
{
    ClickRow(files[1]->y);
    ClickRow(files[3]->y);
    EXPECT_EQ(files[3]->checked, 0);
    EXPECT_EQ(files[1]->checked, 0);
    EXPECT_EQ(chosenmap, nullptr);
    EXPECT_NE(LastMessage().find("gamma"), std::string::npos);
}

// camx is forced back to 0, and camy is kept between 0 and -(480 + files[3]->y), the last row's y
// plus a screen height.
TEST_F(Chooser, ScrollingStaysWithinTheList)
{
    camx = 50;
    camy = 100;
    mapchooser(1);
    EXPECT_EQ(camx, 0);
    EXPECT_EQ(camy, 0);
    camy = -5000;
    mapchooser(1);
    EXPECT_EQ(camy, -(480 + files[3]->y));
}

// Checks the columns of the beta row: name at 150, 35, players at or left of 460 and ending before
// the size, size ending at 635, all in 100, 100, 50.
TEST_F(Chooser, RowsShowNamePlayersAndSizeInTheFadedColour)
{
    mapchooser(0.5f);
    const DrawRecord *name = nullptr, *players = nullptr, *size = nullptr, *hint = nullptr;
    for (const DrawRecord &d : HeadlessDrawList()) {
        if (d.kind != "text")
            continue;
        name = d.text == "beta" ? &d : name;
        players = d.text == "4 players" ? &d : players;
        size = d.text == "70 x 80" ? &d : size;
        hint = d.text == "press f to exit" ? &d : hint;
    }
    ASSERT_NE(name, nullptr);
    ASSERT_NE(players, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(name->x, 150);
    EXPECT_EQ(name->y, 35);
    EXPECT_LE(players->x, 460);
    EXPECT_LT(players->x + players->w, size->x) << "the columns do not overlap";
    EXPECT_EQ(size->x + size->w, 635) << "the size ends at the right edge";
    EXPECT_EQ(name->r, 100);
    EXPECT_EQ(name->g, 100);
    EXPECT_EQ(name->b, 50);
    EXPECT_NE(hint, nullptr);
    // With typing on the exit hint is hidden; a new frame first leaves only the second call's
    // records in the list.
    choosertyping = 1;
    ShowFrame(-1);
    mapchooser(1);
    for (const DrawRecord &d : HeadlessDrawList())
        EXPECT_NE(d.text, "press f to exit") << "hidden while the name is typed";
}

// In the lobby's big font (its rows leave it set), the widest size stays
// on the screen, after its players column.
TEST_F(Chooser, RowsLieWhollyOnTheScreen)
{
    // Loads the screen assets that provide bigfont.
    LoadScreenAssets();
    // A 200 x 200 map for 8 players gives the widest size text.
    WriteBytes("wide.vxmap", Ints({200, 200, 8}));
    listmaps();
    // Kept so the font can be restored at the end and later tests draw in their usual font.
    TFontRef before = GetFont();
    SetFont(bigfont);
    ShowFrame(-1);
    mapchooser(1);
    const std::vector<DrawRecord> &list = HeadlessDrawList();
    EXPECT_EQ(textsoffscreen(list), "");
    float playersend = 0, sizex = 0;
    for (const DrawRecord &d : list) {
        if (d.text == "8 players")
            playersend = d.x + d.w;
        if (d.text == "200 x 200")
            sizex = d.x;
    }
    EXPECT_GT(sizex, 0);
    EXPECT_LT(playersend, sizex);
    SetFont(before);
}

} // namespace

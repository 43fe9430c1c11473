// The map editor driven through its frame function with injected input.
#include "maps/editor_fixture.h"

#include "frontend/onscreen.h"

// entereditor empties the blocks but keeps stripes and bookmarks, resets the name to "newmapp" and
// the tool to TOOL_BLOCK, and leaves each colour channel at 32, 160 or 288.
TEST_F(EditorTest, EnteringResetsTheStateAndTheMapLists)
{
    tblock::createblock(100, 100, 0, 1, 1, 1, 1);
    tstripe::clight(100, 100, 190, 100, 1, 1, 1, 0, 1);
    tbk::cbk(105, 105);
    mapnamebox->text = "old";
    editor.tool = TOOL_SPAWN;
    entereditor();
    EXPECT_EQ(noblocks, 0);
    EXPECT_EQ(nostripes, 1) << "stripes stay";
    EXPECT_EQ(nobks, 1) << "bookmarks stay";
    EXPECT_EQ(mapnamebox->text, "newmapp");
    EXPECT_EQ(editor.tool, TOOL_BLOCK);
    for (int c : {myr, myg, myb})
        EXPECT_TRUE(c == 32 || c == 160 || c == 288) << c;
}

// A click at 100, 80 falls in the tile spanning 90..119 and 60..89, whose centre, 105, 75, is
// where blocks, mines, spawns and bookmarks stand; lights and stripes stand at the pointer itself
// unless Shift snaps them to the centre.
TEST_F(EditorTest, EachToolPlacesAtTheTileCentre)
{
    struct Case {
        int tool;
        bool shift;
        int x, y; // where the object stands
    } cases[] = {
        {TOOL_BLOCK, false, 105, 75},    {TOOL_MINE, false, 105, 75},     {TOOL_SPAWN, false, 105, 75},
        {TOOL_BOOKMARK, false, 105, 75}, {TOOL_GENLIGHT, false, 100, 80}, {TOOL_GENLIGHT, true, 105, 75},
        {TOOL_LIGHT, false, 100, 80},    {TOOL_STRIPE, false, 100, 80},   {TOOL_STRIPE, true, 105, 75},
    };
    for (const Case &c : cases) {
        // The trace reads tool * 10, plus 1 with Shift.
        SCOPED_TRACE(c.tool * 10 + c.shift);
        entereditor();
        // entereditor keeps stripes and bookmarks, so they are cleared here between cases.
        tablereset(stripes, nostripes);
        tablereset(bks, nobks);
        editor.tool = c.tool;
        editor.kind = 5;
        if (c.shift)
            InputKeyDown(VK_LSHIFT);
        Click(100, 80);
        // Shift is released even when it was not pressed, so no case leaves it down for the next.
        InputKeyUp(VK_LSHIFT);
        ASSERT_EQ(Count(c.tool), 1);
        int x = 0, y = 0;
        switch (c.tool) {
        case TOOL_BLOCK:
            x = blocks[1]->x, y = blocks[1]->y;
            EXPECT_EQ(blocks[1]->kind, 5);
            // A block's colour is capped at 255 even when myr is above it.
            EXPECT_EQ(blocks[1]->r, std::min(255, myr));
            break;
        case TOOL_MINE:
            x = int(mines[1]->x), y = int(mines[1]->y);
            break;
        case TOOL_SPAWN:
            x = spawns[1]->x, y = spawns[1]->y;
            break;
        case TOOL_BOOKMARK:
            x = bks[1]->x, y = bks[1]->y;
            break;
        case TOOL_GENLIGHT:
        case TOOL_LIGHT:
            x = lights[1]->x, y = lights[1]->y;
            EXPECT_EQ(lights[1]->stance, 0) << "aimed next";
            EXPECT_EQ(lights[1]->image, c.tool == TOOL_GENLIGHT ? 1 : 0);
            // A plain light takes a third of myr and a general light the capped value; with myr
            // 288 that is 96 against 255.
            EXPECT_EQ(lights[1]->r, c.tool == TOOL_LIGHT ? myr / 3 : std::min(255, myr));
            break;
        case TOOL_STRIPE:
            x = int(stripes[1]->x), y = int(stripes[1]->y);
            EXPECT_EQ(stripes[1]->stance, 0);
            break;
        }
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// After the first click the light or stripe waits with stance 0 and palettefade at -1; the next
// click only aims it and sets palettefade back to 0, and the one after places a second object.
TEST_F(EditorTest, AimingLightOrStripeTakesTheNextClickThenPlacingGoesOn)
{
    for (int tool : {TOOL_GENLIGHT, TOOL_STRIPE}) {
        SCOPED_TRACE(tool);
        entereditor();
        tablereset(stripes, nostripes);
        editor.tool = tool;
        Click(100, 100);
        Frame();
        EXPECT_EQ(palettefade, -1);
        Click(200, 100); // fixes the direction, places nothing
        EXPECT_EQ(Count(tool), 1);
        EXPECT_EQ(palettefade, 0);
        Click(300, 300);
        EXPECT_EQ(Count(tool), 2);
    }
}

// A right click on the waiting light erases it and ends the aiming, so placing blocks works again.
TEST_F(EditorTest, ErasingAnAimingLightLetsPlacingGoOn)
{
    editor.tool = TOOL_LIGHT;
    Click(100, 100);
    Frame();
    ASSERT_EQ(palettefade, -1);
    Click(100, 100, 2);
    EXPECT_EQ(Count(TOOL_LIGHT), 0);
    EXPECT_EQ(palettefade, 0);
    editor.tool = TOOL_BLOCK;
    Click(200, 200);
    EXPECT_EQ(Count(TOOL_BLOCK), 1);
}

// leaveeditor drops a stripe that was still being aimed, sets palettefade back to 0 and closes the
// chooser.
TEST_F(EditorTest, LeavingWithALightStillAimedDropsIt)
{
    editor.tool = TOOL_STRIPE;
    Click(100, 100);
    Frame();
    choosershown = 1;
    leaveeditor();
    EXPECT_EQ(Count(TOOL_STRIPE), 0);
    EXPECT_EQ(palettefade, 0);
    EXPECT_EQ(choosershown, 0) << "the menu's buttons would take no clicks";
}

// While the palette shows or fades out, clicks away from its buttons place nothing; only once
// palettefade is at or below 0 does a click place a block.
TEST_F(EditorTest, SpaceShowsThePaletteAndPlacingWaitsUntilItHasFaded)
{
    InputKeyDown(VK_SPACE);
    Frames(6);
    EXPECT_GE(palettefade, 1);
    Click(600, 400); // away from the palette's buttons
    EXPECT_EQ(Count(TOOL_BLOCK), 0);
    InputKeyUp(VK_SPACE);
    Click(600, 400);
    EXPECT_EQ(Count(TOOL_BLOCK), 0) << "still fading out";
    Frames(5);
    EXPECT_LE(palettefade, 0);
    Click(600, 400);
    EXPECT_EQ(Count(TOOL_BLOCK), 1);
}

// Palette buttons lie on a 40-pixel grid from 180, 100, eight kinds to a row, so column 3 of row 2
// is kind 2 * 8 + 3 = 19; 380, 260 and 180, 260 pick the spawn and mine tools.
TEST_F(EditorTest, PaletteButtonsChooseTheTool)
{
    InputKeyDown(VK_SPACE);
    Frames(6);
    Click(180 + 40 * 3, 100 + 40 * 2); // kind 19
    EXPECT_EQ(editor.tool, TOOL_BLOCK);
    EXPECT_EQ(editor.kind, 19);
    Click(380, 260);
    EXPECT_EQ(editor.tool, TOOL_SPAWN);
    Click(180, 260);
    EXPECT_EQ(editor.tool, TOOL_MINE);
    InputKeyUp(VK_SPACE);
}

// Each case sets a channel, clicks one colour button and checks where it lands: x 585 steps up and
// 600 steps down, on the red row at y 35, green at 47 and blue at 58, in steps of 16; 256 and 288
// step up to 16, and 16 steps down to 256.
TEST_F(EditorTest, ColourButtonsWrap)
{
    ShowPanel();
    struct Case {
        int *channel;
        int from, x, y, to;
    } cases[] = {
        {&myr, 256, 585, 35, 16}, {&myr, 16, 600, 35, 256}, {&myr, 288, 585, 35, 16},
        {&myg, 128, 585, 47, 144}, {&myb, 32, 600, 58, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        *c.channel = c.from;
        Click(c.x, c.y);
        EXPECT_EQ(*c.channel, c.to);
    }
}

// Width and height step by 5 within 15..200, once per press however long it is held; x 55 steps up
// and 70 steps down, at y 5 for the width and 15 for the height, so 198 steps up to 200, not 203.
TEST_F(EditorTest, SizeBoxesStepOncePerPressWithinLimits)
{
    ShowPanel();
    struct Case {
        int *size;
        int from, x, y, to;
    } cases[] = {
        {&mapw, 15, 70, 5, 15}, {&mapw, 200, 55, 5, 200}, {&mapw, 198, 55, 5, 200},
        {&mapw, 40, 70, 5, 35}, {&maph, 40, 55, 15, 45},  {&maph, 15, 70, 15, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        *c.size = c.from;
        InputPointer(c.x, c.y);
        InputMouseDown(1);
        Frames(3); // held: still one step
        InputMouseUp(1);
        EXPECT_EQ(*c.size, c.to);
    }
}

// A right click at 110, 100 erases every object in the tile spanning 90..119 on both axes,
// whatever its tool, and keeps the spawn at 45, 45 and the block in the next tile; the saved file
// still holds two spawns, the erased one at 0, 0, and counts one player.
TEST_F(EditorTest, RightClickErasesEverythingOnTheTile)
{
    TSpawn::cspawn(45, 45);
    tblock::createblock(105, 105, 0, 2, 10, 20, 30);
    TSpawn::cspawn(105, 105);
    tlight::clight(100, 110, 90, 0, 90, 1, 1, 1, nullptr, 0, nullptr, 1);
    tmine::cmine(100, 100);
    tbk::cbk(105, 105);
    tstripe::clight(100, 100, 190, 100, 1, 1, 1, 0, 1);
    tblock::createblock(135, 105, 0, 2, 10, 20, 30); // the next tile
    Click(110, 100, 2);
    EXPECT_EQ(Count(TOOL_BLOCK), 1);
    EXPECT_EQ(Count(TOOL_SPAWN), 1);
    EXPECT_EQ(Count(TOOL_LIGHT), 0);
    EXPECT_EQ(Count(TOOL_MINE), 0);
    EXPECT_EQ(Count(TOOL_BOOKMARK), 0);
    EXPECT_EQ(Count(TOOL_STRIPE), 0);
    EXPECT_EQ(nospawns, 2) << "counts are not lowered";
    EXPECT_EQ(noblocks, 2);
    ASSERT_EQ(savemap("erased"), 1);
    TMapData m;
    std::string error;
    ASSERT_TRUE(ParseMap(ReadBytes("erased.vxmap"), m, error));
    ASSERT_EQ(m.spawns.size(), 2u);
    EXPECT_EQ(m.spawns[1].x, 0);
    EXPECT_EQ(m.spawns[1].y, 0);
    EXPECT_EQ(m.players, 1);
    EXPECT_EQ(m.blocks[0].kind, 0);
    EXPECT_EQ(m.lights[0].x, 0);
}

// Letters typed into the active name box are text: F still toggles the chooser while typing, the
// typed R does not leave the editor once Enter ends editing, and only a fresh R does.
TEST_F(EditorTest, RAndFTypedIntoTheNameAreText)
{
    ShowPanel();
    Click(150, 20); // the name box
    ASSERT_EQ(mapnamebox->active, 1);
    mapnamebox->text = "";
    int before = choosershown;
    Type("far");
    EXPECT_EQ(mapnamebox->text, "far");
    EXPECT_NE(choosershown, before) << "F works while typing";
    InputKeyDown(VK_RETURN);
    Frame();
    InputKeyUp(VK_RETURN);
    EXPECT_EQ(mapnamebox->active, 0);
    EXPECT_TRUE(Frame()) << "the R typed before is not kept";
    InputKeyDown('R');
    EXPECT_FALSE(Frame());
    InputKeyUp('R');
}

// Bookmarks do not change the saved bytes, and a load keeps the bookmark placed by hand before it,
// so one is counted after entering again.
TEST_F(EditorTest, BookmarksAreNeitherSavedNorForgotten)
{
    editor.tool = TOOL_BOOKMARK;
    Click(200, 200);
    editor.tool = TOOL_BLOCK;
    Click(300, 200);
    ASSERT_EQ(nobks, 1);
    ASSERT_EQ(savemap("marks"), 1);
    std::vector<uint8_t> saved = ReadBytes("marks.vxmap");
    tablereset(bks, nobks);
    ASSERT_EQ(savemap("without"), 1);
    EXPECT_EQ(ReadBytes("without.vxmap"), saved);
    tbk::cbk(205, 205);
    ASSERT_EQ(loadmap("marks"), 1);
    entereditor();
    EXPECT_EQ(Count(TOOL_BOOKMARK), 1);
}

// A 15 x 15 map fits in 450 x 450 pixels, so the view never scrolls and no block lands at or past
// 450; the tools cycle over 21 rows and 23 columns of clicks, and a save and load keeps every
// count.
TEST_F(EditorTest, SmallMapClickedEverywhereSavesAndLoads)
{
    mapw = maph = 15;
    entereditor();
    myr = 288; // the drawing colour may pass what a file holds
    myg = 256;
    int tools[] = {TOOL_BLOCK, TOOL_MINE, TOOL_SPAWN, TOOL_GENLIGHT};
    int n = 0;
    for (int y = 1; y < 480; y += 23) {
        for (int x = 1; x < 640; x += 29) {
            editor.tool = tools[n++ % 4];
            Click(x, y);
            // Each general light takes a second click to aim before the next tool is used.
            if (editor.tool == TOOL_GENLIGHT)
                Click(x + 40, y);
            EXPECT_EQ(camx, 0);
            EXPECT_EQ(camy, 0);
        }
    }
    ASSERT_EQ(savemap("small"), 1);
    int b = Count(TOOL_BLOCK), m = Count(TOOL_MINE), s = Count(TOOL_SPAWN), l = Count(TOOL_LIGHT);
    EXPECT_GT(b, 10);
    ASSERT_EQ(loadmap("small"), 1) << LastMessage();
    EXPECT_EQ(Count(TOOL_BLOCK), b);
    EXPECT_EQ(Count(TOOL_MINE), m);
    EXPECT_EQ(Count(TOOL_SPAWN), s);
    EXPECT_EQ(Count(TOOL_LIGHT), l);
    tableeach(blocks, noblocks, [](tblock &k) {
        EXPECT_LT(k.x, 450);
        EXPECT_LT(k.y, 450);
    });
}

// On a saved map with blocks, the first clear only asks; a second click in time empties the file
// to 8 bytes and the world's blocks, while a click 3.5 s later asks again; a map that is already
// empty is cleared at once.
TEST_F(EditorTest, ClearAsksTwiceBeforeEmptyingASavedMap)
{
    tblock::createblock(100, 100, 0, 1, 1, 1, 1);
    ASSERT_EQ(savemap("keep"), 1);
    std::vector<uint8_t> full = ReadBytes("keep.vxmap");
    ShowPanel();
    mapnamebox->text = "keep";
    Click(350, 20);
    EXPECT_EQ(ReadBytes("keep.vxmap"), full);
    EXPECT_EQ(LastMessage(), "press clear again to empty keep");
    HeadlessAdvanceClock(3500);
    Click(350, 20);
    EXPECT_EQ(ReadBytes("keep.vxmap"), full) << "too late: asks again";
    Click(350, 20);
    EXPECT_EQ(ReadBytes("keep.vxmap").size(), 8u);
    EXPECT_EQ(noblocks, 0);
    Click(350, 20);
    EXPECT_EQ(LastMessage(), "Map keep emptied") << "an empty map is cleared at once";
}

// The empty name and names holding "/" are refused with a message and write no file; a plain name
// saves.
TEST_F(EditorTest, NamesThatCannotBeSavedAreRefused)
{
    ShowPanel();
    for (const char *name : {"", "../up", "a/b"}) {
        SCOPED_TRACE(name);
        mapnamebox->text = name;
        Click(280, 20);
        EXPECT_NE(LastMessage().find(*name ? "cannot hold /" : "Type a name"), std::string::npos) << LastMessage();
    }
    EXPECT_FALSE(std::filesystem::exists(".vxmap"));
    EXPECT_FALSE(std::filesystem::exists("../up.vxmap"));
    mapnamebox->text = "fine";
    Click(280, 20);
    EXPECT_TRUE(std::filesystem::exists("fine.vxmap"));
}

// With MAXBKS - 1 bookmarks already placed, one more is refused with a message.
TEST_F(EditorTest, PlacingIntoAFullListIsRefusedWithAMessage)
{
    for (int i = 1; i < MAXBKS; i++)
        tbk::cbk(45, 45);
    editor.tool = TOOL_BOOKMARK;
    Click(200, 200);
    EXPECT_EQ(nobks, MAXBKS - 1);
    EXPECT_EQ(LastMessage(), "No room for more bookmarks");
}

// F opens the chooser; four frames later two clicks on the row load the map and put its name in
// the box, and neither click places anything.
TEST_F(EditorTest, ChooserOpensWithFAndLoadsIntoTheNameBox)
{
    tblock::createblock(100, 100, 0, 1, 1, 1, 1);
    ASSERT_EQ(savemap("picked"), 1);
    entereditor();
    InputKeyDown('F');
    Frame();
    InputKeyUp('F');
    ASSERT_EQ(choosershown, 1);
    Frames(4);
    ASSERT_EQ(nofiles, 1);
    Click(300, files[1]->y + 10);
    Click(300, files[1]->y + 10);
    EXPECT_EQ(mapnamebox->text, "picked");
    EXPECT_EQ(Count(TOOL_BLOCK), 1);
    EXPECT_EQ(Count(TOOL_MINE), 0) << "chooser clicks place nothing";
}

// On a 100 x 100 map, 3000 pixels across, the camera stops at 640 - 3000 and 480 - 3000 with the
// pointer at the far corner; one frame with the pointer at 0, 0 scrolls back 30 pixels.
TEST_F(EditorTest, ScrollsAtTheEdgesWithinTheField)
{
    mapw = maph = 100;
    InputPointer(639, 479);
    Frames(200);
    EXPECT_EQ(camx, -30 * 100 + 640);
    EXPECT_EQ(camy, -30 * 100 + 480);
    InputPointer(0, 0);
    Frame();
    EXPECT_EQ(camx, -30 * 100 + 670);
}

// A map drawn with the tools, saved from the panel, is listed and loads back
// as drawn.
TEST_F(EditorTest, DrawnMapSavesListsAndLoadsBack)
{
    // Draws blocks of kinds 0, 7, 27 and 28, two mines, two spawns, a general light and a stripe,
    // erases the kind 7 block, then saves, lists and reloads the map; encoding the reloaded map
    // must give the same bytes as before.
    mapw = 50;
    maph = 45;
    entereditor();
    myr = 160, myg = 32, myb = 288;
    struct Put {
        int tool, kind, x, y;
    } puts[] = {
        {TOOL_BLOCK, 0, 100, 100},  {TOOL_BLOCK, 7, 130, 100}, {TOOL_BLOCK, 27, 160, 100},
        {TOOL_BLOCK, 28, 190, 100}, {TOOL_MINE, 0, 300, 300},  {TOOL_MINE, 0, 400, 300},
        {TOOL_SPAWN, 0, 250, 400},  {TOOL_SPAWN, 0, 550, 400},
    };
    for (const Put &p : puts) {
        editor.tool = p.tool;
        editor.kind = p.kind;
        Click(p.x, p.y);
        // Green rises by 16 with each object, so each one gets a different colour.
        myg += 16;
    }
    editor.tool = TOOL_GENLIGHT;
    Click(500, 200);
    Click(600, 200); // aimed right, 100 px: sweeps -100..100
    editor.tool = TOOL_STRIPE;
    Click(200, 250);
    Click(200, 160); // aimed up, 90 px
    Click(130, 100, 2); // the kind 7 block goes
    ShowPanel();
    mapnamebox->text = "drawn";
    Click(280, 20);
    ASSERT_EQ(LastMessage(), "Map drawn saved");

    listmaps();
    ASSERT_EQ(nofiles, 1);
    EXPECT_EQ(files[1]->name, "drawn");
    EXPECT_EQ(files[1]->sx, 50);
    EXPECT_EQ(files[1]->sy, 45);
    EXPECT_EQ(files[1]->nop, 2);

    TMapData drawn = currentmap();
    entereditor();
    // Stripes survive entereditor, so they are cleared here or the loaded stripe would count
    // twice.
    tablereset(stripes, nostripes);
    ASSERT_EQ(loadmap("drawn"), 1) << LastMessage();
    TMapData back = currentmap();
    EXPECT_EQ(EncodeMap(back), EncodeMap(drawn));
    EXPECT_EQ(mapw, 50);
    EXPECT_EQ(Count(TOOL_BLOCK), 3);
    EXPECT_EQ(blocks[3]->kind, 27);
    // Kinds 27 and 28 do not block and kind 0 does.
    EXPECT_EQ(blocked[160 / 30][100 / 30], 0) << "kind 27 does not block";
    EXPECT_EQ(blocked[190 / 30][100 / 30], 0);
    EXPECT_EQ(blocked[100 / 30][100 / 30], 1);
    EXPECT_EQ(Count(TOOL_MINE), 2);
    ASSERT_EQ(Count(TOOL_SPAWN), 2);
    // Spawns stand at their tile centres, 250 going to 255 and 550 to 555.
    EXPECT_EQ(spawns[1]->x, 255);
    EXPECT_EQ(spawns[2]->x, 555);
    ASSERT_EQ(Count(TOOL_LIGHT), 1);
    EXPECT_EQ(lights[1]->amin, -100);
    EXPECT_EQ(lights[1]->amax, 100);
    EXPECT_EQ(lights[1]->image, 1);
    ASSERT_EQ(Count(TOOL_STRIPE), 1);
    EXPECT_EQ(stripes[1]->ty, 160);
    // The stripe's blue is myb 288 capped at 255.
    EXPECT_EQ(stripes[1]->b, 255);
}

// The editor's notices are drawn in the editor itself: the first click on
// clear must visibly ask for the second.
TEST_F(EditorTest, TheClearPromptIsDrawnInTheEditor)
{
    tblock::createblock(100, 100, 0, 1, 1, 1, 1);
    ASSERT_EQ(savemap("keep"), 1);
    ShowPanel();
    mapnamebox->text = "keep";
    Click(350, 20);
    Frames(40); // the line types itself out
    int shown = 0;
    // Counts the records in the last frame that hold the whole prompt; exactly one must be there
    // once it has typed itself out.
    for (const DrawRecord &d : HeadlessLastFrame())
        shown += d.kind == "text" && d.text == "press clear again to empty keep";
    EXPECT_EQ(shown, 1);
}

// The hints in the corner lie wholly on the screen, wherever the view is.
TEST_F(EditorTest, EveryTextLiesWhollyOnTheScreen)
{
    Frame();
    // textsoffscreen lists the texts that leave the screen, so an empty result means none does,
    // before and after the view scrolls.
    EXPECT_EQ(textsoffscreen(HeadlessLastFrame()), "");
    InputPointer(639, 479); // the view scrolls right and down
    Frames(3);
    EXPECT_EQ(textsoffscreen(HeadlessLastFrame()), "");
}

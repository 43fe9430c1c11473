// The map editor driven through its frame function with injected input, on
// the headless backend in a scratch folder.
#pragma once
#include "maps/maps_fixture.h"

#include "frontend/bookmark.h"
#include "frontend/button.h"
#include "frontend/light.h"
#include "frontend/screen_assets.h"
#include "frontend/stripe.h"
#include "frontend/textbox.h"
#include "maps/block.h"
#include "maps/editor.h"
#include "maps/spawn.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "units/mine.h"

// Enters a fresh editor on a 40 x 40 map with the pointer at the screen centre and random seed 3,
// and offers helpers that drive editorframe with injected keys and clicks. Click presses, runs one
// frame, then releases, so each call is one press taken by one frame.
class EditorTest : public MapsTest {
protected:
    void SetUp() override
    {
        MapsTest::SetUp();
        LoadScreenAssets();
        reseteditor();
        // The widgets are made once and kept; later SetUps find mapnamebox set and reuse them.
        if (!mapnamebox)
            makeeditorwidgets();
        SeedRandom(3);
        mapw = maph = 40;
        // The pointer starts at the centre so entering starts no edge scroll.
        InputPointer(320, 240);
        entereditor();
    }
    void TearDown() override
    {
        reseteditor();
        MapsTest::TearDown();
    }
    // One frame; false once the editor asks to leave.
    bool Frame() { return editorframe() != 0; }
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
            Frame();
    }
    // A left click at a screen point, taken by the next frame.
    void Click(int x, int y, int button = 1)
    {
        InputPointer(x, y);
        InputMouseDown(button);
        Frame();
        InputMouseUp(button);
    }
    // F5 toggles the panel; six frames let it fade in, and the asserts stop the test if it did
    // not.
    void ShowPanel()
    {
        InputKeyDown(VK_F5);
        InputKeyUp(VK_F5);
        Frames(6);
        ASSERT_EQ(editor.panelshown, 1);
        ASSERT_GE(editor.panelfade, 1);
    }
    void Type(const std::string &text)
    {
        for (char c : text) {
            // Letters go out as their upper-case virtual-key code, with the character itself sent
            // between key down and key up.
            int vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            InputKeyDown(vk);
            InputChar(c);
            InputKeyUp(vk);
            Frame();
        }
    }
    // Counts the live entries rather than the table's count, since erasing leaves gaps: in
    // RightClickErasesEverythingOnTheTile, Count gives 1 while noblocks stays 2.
    int Count(int what)
    {
        int n = 0;
        switch (what) {
        case TOOL_BLOCK:
            tableeach(blocks, noblocks, [&](tblock &) { n++; });
            break;
        case TOOL_MINE:
            tableeach(mines, nomines, [&](tmine &) { n++; });
            break;
        // Both light tools place into the same lights table.
        case TOOL_GENLIGHT:
        case TOOL_LIGHT:
            tableeach(lights, nolights, [&](tlight &) { n++; });
            break;
        case TOOL_STRIPE:
            tableeach(stripes, nostripes, [&](tstripe &) { n++; });
            break;
        case TOOL_SPAWN:
            tableeach(spawns, nospawns, [&](TSpawn &) { n++; });
            break;
        case TOOL_BOOKMARK:
            tableeach(bks, nobks, [&](tbk &) { n++; });
            break;
        }
        return n;
    }
};


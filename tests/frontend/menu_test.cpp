// The main menu and its options, driven through the frame function.
#include "world/worldfixture.h"

#include "frontend/afis.h"
#include "frontend/button.h"
#include "frontend/menu.h"
#include "frontend/music.h"
#include "frontend/options.h"
#include "frontend/onscreen.h"
#include "frontend/screen_assets.h"
#include "frontend/textbox.h"
#include "maps/editor.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "players/player.h"

// Counts calls of the menustart hook. SetUp sets it to zero and installs a lambda that raises it,
// so a test can check that one press of Start runs the multiplayer entry exactly once.
static int startruns;

class MenuTest : public WorldTest {
protected:
    // The screen assets are loaded before the menu draws or hit-tests anything. Options, editor
    // and menu are reset, so every test starts from the defaults that OptionTextsShowTheValues
    // reads back (compression 2, stars 20, motion blur on). Depth 0 is the windowed case.
    void SetUp() override
    {
        WorldTest::SetUp();
        LoadScreenAssets();
        resetoptions();
        reseteditor();
        resetmenu();
        // The editor widgets are built only if the map name box does not exist yet, so later
        // SetUps in the same program reuse them.
        if (!mapnamebox)
            makeeditorwidgets();
        screendepth = 0;
        startruns = 0;
        menustart = [] { startruns++; };
        // A fixed seed makes the colour and host that entermainmenu draws the same on every run.
        SeedRandom(5);
        InputPointer(10, 200);
        entermainmenu();
    }
    void TearDown() override
    {
        // Clears the load hook that LeavingTheMenuBeginsThePictureLoads installs.
        // HeadlessRefuseDepth(-1) stops a depth refusal set by one test from reaching the next.
        SetImageLoader(nullptr, nullptr);
        resetmenu();
        reseteditor();
        resetoptions();
        resetmusic();
        screendepth = 0;
        HeadlessRefuseDepth(-1);
        WorldTest::TearDown();
    }
    // The press is seen by one menu frame, which must still return 1 (menu running). The release
    // comes after that frame, so the next frame sees the button up and does not count a second
    // press.
    void Click(int x, int y)
    {
        InputPointer(x, y);
        InputMouseDown(1);
        EXPECT_EQ(mainmenuframe(), 1);
        InputMouseUp(1);
    }
    // The texts the last frame drew.
    static std::vector<std::string> Texts()
    {
        // Only records of kind "text" from the last frame, in drawing order.
        std::vector<std::string> out;
        for (const DrawRecord &r : HeadlessLastFrame())
            if (r.kind == "text")
                out.push_back(r.text);
        return out;
    }
    static bool Shows(const std::string &text)
    {
        auto t = Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

// Each of twenty entries draws red, green and blue from {128, 256} only. The host is replaced by a
// new non-null one, and the server list is switched off.
TEST_F(MenuTest, EnteringDrawsAColourWithNoZeroAndAFreshHost)
{
    THostRef before = host;
    for (int i = 0; i < 20; i++) {
        entermainmenu();
        EXPECT_TRUE(myr == 128 || myr == 256);
        EXPECT_TRUE(myg == 128 || myg == 256);
        EXPECT_TRUE(myb == 128 || myb == 256);
    }
    EXPECT_NE(host, before);
    EXPECT_TRUE(host);
    EXPECT_EQ(useserverlist, 0);
}

TEST_F(MenuTest, OptionLinesCycle)
{
    // Worked cases: compression wraps from 10 to 1 and steps 2 to 3. Stars wrap from 100 to 0 and
    // go up in tens (20 to 30). Motion blur toggles between 0 and 1. The y value picks the line.
    struct Case {
        int *option;
        int from, y, to;
    } cases[] = {
        {&compression, 10, 350, 1}, {&compression, 2, 350, 3}, {&nostars, 100, 370, 0},
        {&nostars, 20, 370, 30},    {&motionblur, 1, 410, 0},  {&motionblur, 0, 410, 1},
    };
    for (const Case &c : cases) {
        // The label joins line and start value, e.g. y 350 from 10 gives 350010.
        SCOPED_TRACE(c.y * 1000 + c.from);
        *c.option = c.from;
        Click(320, c.y);
        EXPECT_EQ(*c.option, c.to);
        // x 20 lies left of the line's band, so the value must stay where the first click left it.
        Click(20, c.y); // outside the line's band
        EXPECT_EQ(*c.option, c.to);
    }
}

// A click shorter than a frame (pressed and released between two frames, as
// on a slow machine) still changes the line once.
TEST_F(MenuTest, AQuickClickBetweenFramesChangesTheLineOnce)
{
    // Press and release both happen before any frame runs. The frame after must still raise stars
    // once (20 to 30), and the following frame must not raise them again.
    nostars = 20;
    InputPointer(320, 370);
    InputMouseDown(1);
    InputMouseUp(1);
    mainmenuframe();
    EXPECT_EQ(nostars, 30);
    mainmenuframe();
    EXPECT_EQ(nostars, 30);
}

TEST_F(MenuTest, OptionTextsShowTheValues)
{
    mainmenuframe();
    EXPECT_TRUE(Shows("compression : 2"));
    EXPECT_TRUE(Shows("stars : 20"));
    EXPECT_TRUE(Shows("motion blur : on"));
    motionblur = 0;
    mainmenuframe();
    EXPECT_TRUE(Shows("motion blur : off"));
}

// Windowed (depth 0), no gfx quality line is drawn. A click at y 390 changes neither the depth nor
// motion blur on the line below it. At depth 16 the line appears, and each click swaps 16 and 32
// on the display and sets light blending.
TEST_F(MenuTest, GfxQualityOnlyInFullScreenAndSwapsDepth)
{
    mainmenuframe();
    for (const std::string &t : Texts())
        EXPECT_EQ(t.find("gfx quality"), std::string::npos);
    int before = motionblur;
    Click(320, 390); // nothing there in a window
    EXPECT_EQ(screendepth, 0);
    EXPECT_EQ(motionblur, before);

    screendepth = 16;
    mainmenuframe();
    EXPECT_TRUE(Shows("gfx quality : 16"));
    Click(320, 390);
    EXPECT_EQ(screendepth, 32);
    EXPECT_EQ(HeadlessDisplayDepth(), 32);
    EXPECT_EQ(GetBlend(), BLEND_LIGHT);
    Click(320, 390);
    EXPECT_EQ(screendepth, 16);
}

TEST_F(MenuTest, RefusedDepthKeepsTheDisplayAndSaysSo)
{
    screendepth = 16;
    // The display really runs at 640 x 480, 16 bits first, so the refusal can be seen to leave it
    // unchanged.
    ASSERT_EQ(ChangeDisplayMode(640, 480, 16, 60), 1);
    int textures = HeadlessTextureCount();
    HeadlessRefuseDepth(32);
    Click(320, 390);
    EXPECT_EQ(screendepth, 16);
    EXPECT_EQ(HeadlessDisplayDepth(), 16);
    EXPECT_EQ(DisplayWidth(), 640);
    EXPECT_EQ(HeadlessTextureCount(), textures) << "pictures survive";
    bool said = false;
    // The refusal is reported through an afis whose tip mentions the depth 32 that was asked for.
    tableeach(afises, noafises, [&](tafis &a) { said = said || a.tip.find("32") != std::string::npos; });
    EXPECT_TRUE(said);
}

TEST_F(MenuTest, StartRunsTheMultiplayerEntryAndTheFadeStartsOver)
{
    // Forty frames take the fade down to grey 8 and start the title swing. Pressing Start at y 250
    // runs the entry once and sets both back to their first values: grey 255, swing 0.
    for (int i = 0; i < 40; i++)
        mainmenuframe();
    EXPECT_EQ(menustate.cleargrey, 8);
    EXPECT_EQ(menustate.titleswing, 1);
    Click(320, 250);
    EXPECT_EQ(startruns, 1);
    EXPECT_EQ(menustate.cleargrey, 255);
    EXPECT_EQ(menustate.titleswing, 0);
    mainmenuframe();
    EXPECT_EQ(startruns, 1) << "one press, one run";
}

TEST_F(MenuTest, EditorButtonEntersTheEditorAndRComesBack)
{
    for (int i = 0; i < 40; i++)
        mainmenuframe();
    mapnamebox->text = "elsewhere";
    // Holding R before the click makes the editor leave on its first frame. Its reset of the map
    // name to "newmapp" shows it was entered. Afterwards the menu fades in again and keeps
    // running.
    InputKeyDown('R'); // pressed before: the editor's first frame leaves
    Click(320, 300);
    InputKeyUp('R');
    EXPECT_EQ(mapnamebox->text, "newmapp") << "the editor was entered";
    EXPECT_EQ(menustate.cleargrey, 255);
    EXPECT_EQ(startruns, 0);
    EXPECT_EQ(mainmenuframe(), 1);
}

// The pictures only a match or the editor draws begin loading when the menu
// is left for them, not while it runs.
TEST_F(MenuTest, LeavingTheMenuBeginsThePictureLoads)
{
    int begun = 0;
    // The third argument counts the load batches begun. One batch must begin on Start and one more
    // on entering the editor, never during plain menu frames.
    SetImageLoader(nullptr, nullptr, [&] { begun++; });
    for (int i = 0; i < 40; i++)
        mainmenuframe();
    EXPECT_EQ(begun, 0);
    Click(320, 250);
    EXPECT_EQ(startruns, 1);
    EXPECT_EQ(begun, 1);
    InputKeyDown('R');
    Click(320, 300);
    InputKeyUp('R');
    EXPECT_EQ(begun, 2);
    SetImageLoader(nullptr, nullptr);
}

TEST_F(MenuTest, EscapeEnds)
{
    EXPECT_EQ(mainmenuframe(), 1);
    // Escape held during a frame ends the menu (0). So does a press released before the frame
    // runs.
    InputKeyDown(VK_ESCAPE);
    EXPECT_EQ(mainmenuframe(), 0);
    InputKeyUp(VK_ESCAPE);
    entermainmenu();
    InputKeyDown(VK_ESCAPE); // pressed and let go between two frames
    InputKeyUp(VK_ESCAPE);
    EXPECT_EQ(mainmenuframe(), 0);
}

TEST_F(MenuTest, EscapeLeftFromAnotherScreenDoesNotEndTheGame)
{
    // The entry presses and releases Escape as its own way out. That press must not reach the
    // menu, which keeps running (1) afterwards.
    menustart = [] {
        startruns++;
        InputKeyDown(VK_ESCAPE); // that screen's own way out
        InputKeyUp(VK_ESCAPE);
    };
    Click(320, 250);
    EXPECT_EQ(startruns, 1);
    EXPECT_EQ(mainmenuframe(), 1);
}

TEST_F(MenuTest, TitleShrinksThenBreathes)
{
    // After 32 frames the title has shrunk to scale 0.4. Over the next 100 frames it swings
    // between 0.4 and 0.6, each bound checked to within 0.011.
    float low = 10, high = 0;
    for (int i = 0; i < 32; i++)
        mainmenuframe();
    EXPECT_NEAR(menustate.titlescale, 0.4f, 0.001f);
    for (int i = 0; i < 100; i++) {
        mainmenuframe();
        low = std::min(low, menustate.titlescale);
        high = std::max(high, menustate.titlescale);
    }
    EXPECT_NEAR(low, 0.4f, 0.011f);
    EXPECT_NEAR(high, 0.6f, 0.011f);
}

TEST_F(MenuTest, MatchCountsAreEmptiedForTheNextMatch)
{
    // One menu frame must empty the player and building counts, drop player 1 and put the camera
    // back to x 0.
    noplayers = 3;
    players[1] = TPlayer::CPlayer(100, 100, 0, 1, 1, 1, 0, 0, nullptr);
    nobuildings = 5;
    camx = -200;
    mainmenuframe();
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(players[1], nullptr);
    EXPECT_EQ(nobuildings, 0);
    EXPECT_EQ(camx, 0);
}

TEST_F(MenuTest, SkippedMusicIsSaidOnTheMenu)
{
    musicnote = "3 files in MUSIC skipped";
    mainmenuframe();
    EXPECT_TRUE(Shows("3 files in MUSIC skipped"));
}

TEST_F(MenuTest, CompressionRoundsFramesDown)
{
    struct Case {
        int step;
        float frame;
        int want;
    } cases[] = {{1, 7.9f, 7}, {2, 7.9f, 6}, {10, 19.5f, 10}, {3, 2.9f, 0}};
    // compressframe rounds the frame down to a multiple of the step. 7.9 gives 7 for step 1 and 6
    // for step 2, 19.5 gives 10 for step 10, and 2.9 gives 0 for step 3.
    for (const Case &c : cases) {
        compression = c.step;
        EXPECT_EQ(compressframe(c.frame), c.want);
    }
}

TEST_F(MenuTest, EveryTextLiesWhollyOnTheScreen)
{
    // A music note is set so its line is checked against the edges too. textsoffscreen returns an
    // empty string when no text reaches past 640 x 480.
    musicnote = "a song was skipped";
    EXPECT_EQ(mainmenuframe(), 1);
    ASSERT_TRUE(Shows("version 1.5 b"));
    EXPECT_EQ(textsoffscreen(HeadlessLastFrame()), "");
    musicnote.clear();
}

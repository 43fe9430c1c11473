// Start-up on the headless backend: the loading screen, the handles it sets
// and that it runs only once.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "app/cmdline.h"
#include "app/startup.h"
#include "assets/catalogue.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/headless/headless.h"
#include "platform/wav.h"
#include "players/player.h"
#include "world/hiscores.h"
#include "world/hud.h"
#include "world/world.h"

// SetUp clears the command line, the start-up state and the world, so each test starts with
// nothing loaded. Answer 0 preset for the display question means a window, which is why
// screendepth stays 0 after startup.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        HeadlessSetAnswer(0);
        ClearFiles();
        resetcommandline();
        resetstartup();
        resetworld();
    }
    // The world is not reset here; a test that sets world state calls resetworld itself.
    void TearDown() override
    {
        resetstartup();
        resetcommandline();
        ClearFiles();
    }
};

// The first record of the given kind in the frame, or nullptr when the frame holds none.
static const DrawRecord *FindRecord(const std::vector<DrawRecord> &list, const std::string &kind)
{
    for (auto &r : list)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// In this table the width is 640 * step / 191, so the bar spans the 640-pixel screen at step 191.
// Green is step * 2 / 3 truncated (8 gives 5). Red is (191 - step) * 2 / 3 truncated (8 gives
// 122), held at 0 past 191. The word shows when step / 4 is even: steps 4..7 hide it and step 8
// shows it.
TEST_F(StartupTest, LoadingStepDrawsBarAndBlinkingWord)
{
    ASSERT_GT(registerembeddedfiles(), 0);
    smallfont = LoadFont("ca.ttf", 12);
    ASSERT_TRUE(smallfont);
    SetFont(smallfont);
    struct Case {
        int step, red, green;
        float width;
        bool word;
    } cases[] = {
        {1, 126, 0, 640.0f / 191, true},
        {3, 125, 2, 1920.0f / 191, true},
        {4, 124, 2, 2560.0f / 191, false},
        {7, 122, 4, 4480.0f / 191, false},
        {8, 122, 5, 5120.0f / 191, true},
        {191, 0, 127, 640, false},
        // past 191 the bar runs off the edge; red stops at 0 instead of going negative
        {200, 0, 133, 128000.0f / 191, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        // Set one below the wanted step because loadingstep increments loadsteps before drawing.
        loadsteps = c.step - 1;
        HeadlessAdvanceClock(20); // a refresh later: the step shows
        loadingstep();
        EXPECT_EQ(loadsteps, c.step);
        const auto &frame = HeadlessLastFrame();
        ASSERT_FALSE(frame.empty());
        // Every step frame is expected to open with a clear screen before the bar and the word.
        EXPECT_EQ(frame.front().kind, "cls");
        const DrawRecord *bar = FindRecord(frame, "rect");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->r, c.red);
        EXPECT_EQ(bar->g, c.green);
        EXPECT_EQ(bar->b, 0);
        EXPECT_FLOAT_EQ(bar->x, 0);
        EXPECT_FLOAT_EQ(bar->y, 0);
        EXPECT_NEAR(bar->w, c.width, 0.01);
        EXPECT_FLOAT_EQ(bar->h, 480);
        const DrawRecord *word = FindRecord(frame, "text");
        EXPECT_EQ(word != nullptr, c.word);
        if (word) {
            EXPECT_EQ(word->text, "loading...");
            // Centred horizontally on the 640-pixel screen and drawn at the vertical middle, 240.
            EXPECT_FLOAT_EQ(word->x, 320 - StringWidth("loading...") / 2);
            EXPECT_FLOAT_EQ(word->y, 240);
            EXPECT_EQ(word->r, 255);
            EXPECT_EQ(word->g, 255);
            EXPECT_EQ(word->b, 255);
        }
    }
}

// Steps that come within a refresh of the one shown are counted but not
// shown (no one could see them); the first and the last always show.
TEST_F(StartupTest, LoadingStepsFasterThanTheScreenAreCountedNotShown)
{
    ASSERT_GT(registerembeddedfiles(), 0);
    smallfont = LoadFont("ca.ttf", 12);
    SetFont(smallfont);
    struct Case {
        int advance; // ms before the step
        bool shown;
    } cases[] = {{0, true}, {0, false}, {10, false}, {6, true}, {15, false}, {1, true}, {100, true}};
    for (const Case &c : cases) {
        // Names the step the next loadingstep call will make, since loadsteps is still one below
        // it.
        SCOPED_TRACE(loadsteps + 1);
        HeadlessAdvanceClock(c.advance);
        int frames = HeadlessFramesShown();
        loadingstep();
        EXPECT_EQ(HeadlessFramesShown() - frames, c.shown ? 1 : 0);
    }
    // Seven calls made seven steps, whether or not each was shown.
    EXPECT_EQ(loadsteps, 7);
    // Jumps to one before the last step, so the next call is the last and must show even though no
    // time has passed.
    loadsteps = LOADINGSTEPS - 1;
    int frames = HeadlessFramesShown();
    loadingstep(); // the last, at once
    EXPECT_EQ(HeadlessFramesShown() - frames, 1);
}

TEST_F(StartupTest, FullScreenAnswerSetsDepth)
{
    // Answer 1 means full screen and must give depth 16; answer 0 means a window and depth 0.
    for (int answer : {0, 1}) {
        HeadlessSetAnswer(answer);
        askdisplaymode();
        EXPECT_EQ(screendepth, answer * 16);
    }
}

// --fullscreen / --window answer the question instead of the user.
TEST_F(StartupTest, CommandLineAnswersTheQuestion)
{
    for (int full : {0, 1}) {
        commandline.fullscreen = full;
        // The preset answer is the opposite of the switch, so the depth shows that the command
        // line won.
        HeadlessSetAnswer(1 - full);
        askdisplaymode();
        EXPECT_EQ(screendepth, full * 16);
        // An empty last question means the user was not asked at all.
        EXPECT_EQ(HeadlessLastQuestion(), "");
    }
}

static void ExpectImage(const TAsset &a, int bkgorder)
{
    SCOPED_TRACE(a.name);
    const TImageRef &img = *a.image;
    ASSERT_TRUE(img);
    EXPECT_EQ(SpriteWidth(img), a.cellw);
    EXPECT_EQ(SpriteHeight(img), a.cellh);
    EXPECT_EQ(SpriteFrames(img), a.frames);
    // Expected handle: the catalogue's own handle when handlex is 0 or more. Otherwise the cell
    // centre for an asset ordered after bkg.bmp, and otherwise the top-left corner (0, 0).
    float hx = 0, hy = 0;
    if (a.handlex >= 0) {
        hx = (float)a.handlex;
        hy = (float)a.handley;
    } else if (a.order > bkgorder) {
        hx = a.cellw / 2.0f;
        hy = a.cellh / 2.0f;
    }
    EXPECT_FLOAT_EQ(SpriteHandleX(img), hx);
    EXPECT_FLOAT_EQ(SpriteHandleY(img), hy);
}

TEST_F(StartupTest, StartupLoadsEveryCatalogueEntry)
{
    // 1 means this call did the loading; SecondStartupDoesNothing shows that a repeat returns 0.
    ASSERT_EQ(startup(), 1);
    EXPECT_EQ(loadsteps, LOADINGSTEPS);
    // the virtual clock stands still while loading: only the first and last steps show
    EXPECT_EQ(HeadlessFramesShown(), 2);
    EXPECT_EQ(GetBlend(), BLEND_LIGHT);
    EXPECT_EQ(screendepth, 0);
    int bkgorder = FindAsset("bkg.bmp")->order;
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        SCOPED_TRACE(a.name);
        // An asset that is not embedded must not be findable among the registered files either.
        if (!AssetEmbedded(a)) {
            EXPECT_FALSE(FindFile(a.name).data);
            continue;
        }
        if (a.kind == ASSET_FONT) {
            EXPECT_TRUE(*a.font);
        } else if (a.kind == ASSET_SOUND) {
            ASSERT_TRUE(*a.sound);
            // A sound loops exactly when its catalogue flags are 1.
            EXPECT_EQ((*a.sound)->loop, a.flags == 1);
            EXPECT_EQ((*a.sound)->rate, 44100);
            EXPECT_EQ((*a.sound)->channels, 1);
        } else {
            ExpectImage(a, bkgorder);
        }
    }
    // spot checks against the figures the drawing code relies on
    EXPECT_EQ(SpriteFrames(minei), 625);
    EXPECT_EQ(SpriteFrames(buyetxp1), 420);
    EXPECT_EQ(SpriteWidth(buyetxp2), 200);
    EXPECT_FLOAT_EQ(SpriteHandleX(texp), 50);
    EXPECT_FLOAT_EQ(SpriteHandleY(texp), 65);
    EXPECT_FLOAT_EQ(SpriteHandleX(mouse3), 0); // loaded before bkg.bmp: top-left
    EXPECT_FLOAT_EQ(SpriteHandleX(bkg2), 320);
    EXPECT_TRUE(mittrsnd->loop);
    EXPECT_TRUE(lastexpsnd->loop);
    EXPECT_FALSE(towerexpsnd->loop);
    EXPECT_FALSE(placesnd->loop);
    // Every block kind must be the very image loaded for the catalogue entry its file name points
    // to, not a second copy.
    for (int k = 0; k < NOBLOCKKINDS; k++) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(blockkinds[k]);
        EXPECT_EQ(blockkinds[k], *FindAsset(blockkindfiles[k])->image);
    }
    EXPECT_EQ(SpriteWidth(blockkinds[1]), 30); // kind 1 is block5.bmp, 30 x 40
    EXPECT_EQ(SpriteHeight(blockkinds[1]), 40);
}

TEST_F(StartupTest, SecondStartupDoesNothing)
{
    ASSERT_EQ(startup(), 1);
    int frames = HeadlessFramesShown();
    // The handle is kept so the comparison below can show the picture was not loaded again.
    TImageRef before = bkg;
    EXPECT_EQ(startup(), 0);
    EXPECT_EQ(HeadlessFramesShown(), frames);
    EXPECT_EQ(loadsteps, LOADINGSTEPS);
    EXPECT_EQ(bkg, before);
}

// A damaged picture loads as Null; the rest of the catalogue still loads.
TEST_F(StartupTest, DamagedPictureLoadsAsNullAndLoadingGoesOn)
{
    registerembeddedfiles();
    // Registered after the embedded files so that these replace mouse2.bmp and minei.bmp. mouse2
    // gets a bitmap signature followed by noise, and minei gets only the first three bytes.
    static const uint8_t junk[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    RegisterFile("mouse2.bmp", junk, sizeof junk);
    RegisterFile("minei.bmp", junk, 3);
    opendisplay();
    loadassets();
    // Damaged pictures still count one step each, so the step count equals the number of catalogue
    // entries.
    EXPECT_EQ(loadsteps, NOASSETS);
    EXPECT_FALSE(mouse2);
    EXPECT_FALSE(minei);
    EXPECT_TRUE(mouse3);
    EXPECT_TRUE(buyetxp2);
    // A strip loaded after the damaged ones still has its full 420 frames.
    EXPECT_EQ(SpriteFrames(buyetxp2), 420);
}

// The interface's buttons and the table's ten entries are made once the
// pictures are loaded.
TEST_F(StartupTest, StartupMakesTheInterfaceButtonsAndTheScoreEntries)
{
    ASSERT_EQ(startup(), 1);
    // Entries 1..10 are made, and index 0 stays unused like every table's entry 0.
    for (int i = 1; i <= 10; i++)
        EXPECT_NE(hiscores[i], nullptr) << i;
    // The entries exist but no score has been recorded yet.
    EXPECT_EQ(hiscorecount, 0);

    // Counts the sprite draws in the current draw list whose picture is one of the given names.
    auto sprites = [](std::initializer_list<const char *> names) {
        int n = 0;
        for (const DrawRecord &d : HeadlessDrawList())
            for (const char *name : names)
                n += d.kind == "sprite" && d.name == name;
        return n;
    };
    // Each count follows a ShowFrame, so only the draws made after it are counted. The second
    // panel expecting 5 again, not 10, relies on this.
    ShowFrame(0);
    buildbar = 1;
    drawbuildbar();
    EXPECT_EQ(sprites({"baracks.bmp", "factory.bmp", "generatorfront.bmp", "upi.bmp",
                       "towrem.bmp"}), 5);

    // drawpanel is given a local player and exactly one selected building, whose unittype picks
    // the panel.
    localplayer = TPlayer::CPlayer(0, 0, 0, 255, 0, 0, 0, 0, nullptr);
    auto b = std::make_shared<TUnit>();
    nselected = 1;
    selbuilding = b;
    // The barracks panel and the upg panel must each draw exactly five of the ten listed pictures.
    for (const char *kind : {"baracks", "upg"}) {
        b->unittype = kind;
        ShowFrame(0);
        drawpanel();
        EXPECT_EQ(sprites({"mitraintel.bmp", "kamikazeintel.bmp", "tankintel.bmp",
                           "sniperintel.bmp", "laserintel.bmp", "mitupg.bmp", "lasupg.bmp",
                           "speedupg.bmp", "lifeupg.bmp", "dmgupg.bmp"}), 5) << kind;
    }
    // Drops the local player and the selection set here, since TearDown leaves the world as it is.
    resetworld();
}

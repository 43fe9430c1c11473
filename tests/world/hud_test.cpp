/*
 * Runs a match frame by frame on the headless backend and checks the HUD through the draw calls
 * each frame records. The checks cover the win and loss banners, the score table, the tab board,
 * the money, energy and points read-out with the clock, message lines, production columns and the
 * pointer glyph. HudBar adds the build bar and the building panels. text and sprites search only
 * the last frame, so a check sees what the most recent frame drew. Globals such as recorded,
 * hiscorecount, boardslide and colfade are read directly after the frames run.
 */
#include "world/imagesfixture.h"
#include "world/matchfixture.h"

#include "assets/assets.h"
#include "buildings/barracks.h"
#include "buildings/building.h"
#include "frontend/afis.h"
#include "platform/clock.h"
#include "world/geometry.h"
#include "world/hiscores.h"
#include "world/hud.h"

// The HUD over a running match, read from the recorded draw calls.
class Hud : public MatchTest {
protected:
    // The one opposing player, named "team 2". Tests rename it or set IsDead to decide how the
    // match ends.
    TPlayerRef enemy;

    void SetUp() override
    {
        // The base fixture must run first, because the pictures are loaded onto the backend it
        // creates.
        MatchTest::SetUp(); // pictures load on the backend it sets up
        loadimages({"mouse.bmp", "mouse2.bmp", "mouse3.bmp", "plus.bmp", "timerbar.bmp",
                    "mitraintel.bmp", "kamikazeintel.bmp", "tankintel.bmp", "sniperintel.bmp",
                    "laserintel.bmp", "buibar.bmp"});
        localplayer->id = "me";
        localplayer->Name = "team 1";
        enemy = TPlayer::CPlayer(100, 100, 0, 0, 255, 0, 0, 0, nullptr);
        enemy->id = "foe";
        enemy->Name = "team 2";
    }
    void TearDown() override
    {
        unloadimages();
        MatchTest::TearDown();
    }
    static const std::vector<DrawRecord> &last() { return HeadlessLastFrame(); }
    // The first text of the last frame that starts with `prefix`, or Null.
    static const DrawRecord *text(const std::string &prefix)
    {
        // Only the first match is returned. Comparing prefix.size() characters from position 0
        // makes this a prefix test.
        for (const DrawRecord &d : last())
            if (d.kind == "text" && d.text.compare(0, prefix.size(), prefix) == 0)
                return &d;
        return nullptr;
    }
    static int sprites(const std::string &name)
    {
        int n = 0;
        for (const DrawRecord &d : last())
            n += d.kind == "sprite" && d.name == name;
        return n;
    }
    // Records of the file.
    static std::vector<ths> file() { return parsehiscores(ReadBytes(HISCOREFILE), 100); }
};

TEST_F(Hud, NoEnemyWinsOnTheFirstFrameAndWritesOnce)
{
    // With the enemy on the local team nobody is left to beat, so the first frame already shows
    // the win. That frame writes one record, and five more frames add none.
    enemy->Name = "team 1"; // an ally: nobody left to beat
    localplayer->uppoints = 1000;
    frames(1);
    ASSERT_NE(text("You won!"), nullptr);
    EXPECT_NE(text("press f7 to exit"), nullptr);
    EXPECT_NE(text("press f8 to hide"), nullptr);
    EXPECT_EQ(file().size(), 1u);
    frames(5);
    EXPECT_EQ(file().size(), 1u) << "written once per match";
    EXPECT_NE(text("1.   me"), nullptr) << "the table shows the entry";
}

TEST_F(Hud, WonWhenEveryEnemyIsDeadLostWhenTheLocalPlayerIs)
{
    frames(1);
    EXPECT_EQ(text("You won!"), nullptr);
    // 230 starting money less 100 for the starting barracks leaves 130.
    EXPECT_NE(text("Money : 130"), nullptr) << "230 less the starting barracks (no mines)";
    enemy->IsDead = 1;
    frames(1);
    EXPECT_NE(text("You won!"), nullptr);

    // startmatch resets recorded, so the following loss is written once and recorded ends at 1.
    startmatch(); // a new match records again
    enemy->IsDead = 0;
    localplayer->IsDead = 1;
    frames(1);
    EXPECT_NE(text("You lost!"), nullptr);
    EXPECT_EQ(text("You won!"), nullptr);
    EXPECT_EQ(text("Money :"), nullptr) << "no read-out for the dead";
    EXPECT_EQ(recorded, 1);
}

// F8 toggles hidescores. The table disappears while the loss banner stays, and a second F8 brings
// the table back.
TEST_F(Hud, F8HidesTheTableWhileABannerShows)
{
    localplayer->uppoints = 600;
    localplayer->IsDead = 1;
    frames(1);
    ASSERT_NE(text("1.   me"), nullptr);
    tap(VK_F8);
    EXPECT_EQ(hidescores, 1);
    frames(1);
    EXPECT_EQ(text("1.   me"), nullptr);
    EXPECT_NE(text("You lost!"), nullptr);
    tap(VK_F8);
    frames(1);
    EXPECT_NE(text("1.   me"), nullptr);
}

// Ten stored entries score 999 down to 990. The local player's 990 points fall within the first
// second, so they count as one second and score 990 x 60 = 59400, first place. The rank colours
// are checked by row: red 255 and blue 64 on row 2, green 64 on row 7, green 128 on row 10. p1's
// 61000 ms is shown as "1:1".
TEST_F(Hud, TableRowsByRankAndTheOwnRowFlickers)
{
    std::vector<ths> list;
    for (int i = 1; i <= 10; i++)
        list.push_back({"p" + std::to_string(i), 61000 * i, 1000 - i});
    ASSERT_TRUE(writehiscores(list));
    localplayer->uppoints = 990 * 60 / 60; // within the first second: 990 x 60 per minute
    localplayer->IsDead = 1;
    frames(1);
    ASSERT_EQ(hiscorecount, 10);
    const DrawRecord *top = text("1.   me");
    ASSERT_NE(top, nullptr) << "59400 per minute beats them all";
    EXPECT_FLOAT_EQ(top->y, 285);
    EXPECT_GE(top->b, 100) << "a loss flickers in random colours, not the rank's";
    EXPECT_GE(top->r, 100);
    const DrawRecord *second = text("2.   p1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->r, 255);
    EXPECT_EQ(second->b, 64);
    EXPECT_FLOAT_EQ(second->x + second->w, 220) << "names end at x 220";
    EXPECT_EQ(text("7.   p6")->g, 64);
    EXPECT_EQ(text("10.   p9")->g, 128);
    EXPECT_NE(text("1:1"), nullptr) << "p1's 61 s, seconds unpadded";

    // A new match ended by a win draws the own row in green, with red and blue at 0.
    startmatch();
    localplayer->IsDead = 0;
    enemy->IsDead = 1;
    frames(1);
    const DrawRecord *won = text("1.   me");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->r, 0) << "a win flickers green";
    EXPECT_GE(won->g, 191);
    EXPECT_EQ(won->b, 0);
}

// Holding tab grows boardslide by 5 per frame up to 30, and it stays at 30. The rows are centred
// on x 320 and start at y 40, 12 px apart. A dead player's row has red and green at 0. After tab
// is released, boardslide is still above 0 after five frames and reaches 0 on the sixth, when the
// board is no longer drawn.
TEST_F(Hud, TabSlidesTheBoardInAndOutInSixFrames)
{
    enemy->IsDead = 1;
    InputKeyDown(VK_TAB);
    frames(5);
    EXPECT_FLOAT_EQ(boardslide, 25);
    frames(1);
    EXPECT_FLOAT_EQ(boardslide, 30);
    frames(3);
    EXPECT_FLOAT_EQ(boardslide, 30);
    const DrawRecord *me = text("me & team 1");
    const DrawRecord *foe = text("foe & team 2");
    ASSERT_NE(me, nullptr);
    ASSERT_NE(foe, nullptr);
    EXPECT_FLOAT_EQ(me->y, 40);
    EXPECT_FLOAT_EQ(foe->y, 52);
    EXPECT_FLOAT_EQ(me->x + float(StringWidth("me & team 1") / 2), 320);
    EXPECT_EQ(foe->r, 0) << "a dead player in (ur, 0, 0)";
    EXPECT_EQ(foe->g, 0);
    EXPECT_EQ(me->r, 200);
    InputKeyUp(VK_TAB);
    frames(5);
    EXPECT_GT(boardslide, 0);
    frames(1);
    EXPECT_FLOAT_EQ(boardslide, 0);
    EXPECT_EQ(text("me & "), nullptr);
}

TEST_F(Hud, ReadOutAndClockUse64BitPoints)
{
    // Money is truncated, so 1234.9 is shown as 1234.
    localplayer->Money = 1234.9f;
    localplayer->energy = 77.5f;
    localplayer->points = localplayer->uppoints = int64_t(1) << 40;
    HeadlessAdvanceClock(65000);
    frames(1);
    ASSERT_NE(text("Money : 1234"), nullptr);
    EXPECT_EQ(text("Money : 1234")->r, 128);
    EXPECT_NE(text("Energy : 77"), nullptr);
    // 2^40 div 65 x 60
    EXPECT_NE(text("Points : " + std::to_string((int64_t(1) << 40) / 65 * 60)), nullptr);
    EXPECT_NE(text("[ 1 : 5 ]"), nullptr);
}

// A message line must be drawn in smallfont. The font that was selected before drawinterface must
// be selected again afterwards.
TEST_F(Hud, MessageLinesAreStillDrawnInTheSmallFont)
{
    smallfont = LoadFont("ca.ttf", 12);
    TFontRef other = LoadFont("font33.ttf", 18);
    tafis::cafis("hello", 255, 255, 255, 1);
    HeadlessAdvanceClock(200);
    SetFont(other);
    drawinterface();
    EXPECT_EQ(GetFont(), other) << "the font selected before comes back";
    bool seen = false;
    for (const DrawRecord &d : HeadlessDrawList())
        seen = seen || (d.kind == "text" && d.text == "hello" && d.name == "ca.ttf");
    EXPECT_TRUE(seen);
    smallfont = nullptr;
}

TEST_F(Hud, ProductionColumnsFadeAndClearTheirCounters)
{
    // Half of buildtime(3), truncated: 14062.5 / 2 gives 7031.
    prodtime[3] = int(buildtime(3) / 2);
    prodcount[3] = 2;
    ShowFrame(0);
    drawinterface();
    // One draw raises the column's fade by 0.1 and uses up both prodtime and prodcount.
    EXPECT_FLOAT_EQ(colfade[3], 0.1f);
    EXPECT_EQ(prodtime[3], 0);
    EXPECT_EQ(prodcount[3], 0);
    float bar = -1;
    bool count = false;
    for (const DrawRecord &d : HeadlessDrawList()) {
        if (d.kind == "rect" && d.h == 2 && d.x == 591 && d.y == 240 + 29)
            bar = d.w;
        count = count || (d.kind == "text" && d.text == "2");
    }
    // Half the production time fills half of the 28 px bar at x 591, y 269, so 14 px.
    EXPECT_NEAR(bar, 14, 0.01) << "half the production time fills half of 28 pixels";
    EXPECT_TRUE(count);
    // While prodtime is fed, the fade stops rising at or just past 1. Twelve draws without feeding
    // bring it back to 0.
    for (int i = 0; i < 12; i++) {
        prodtime[3] = 1;
        drawinterface();
    }
    EXPECT_GE(colfade[3], 1.0f);
    EXPECT_LT(colfade[3], 1.15f);
    for (int i = 0; i < 12; i++)
        drawinterface();
    EXPECT_FLOAT_EQ(colfade[3], 0);
}

// For type 2, prodcount sums the waiting counts: 1 + 2 + 0 + 0 = 3. prodtime takes the longest
// elapsed time among the unfinished feeds, 6000, skipping the full barracks at 9000 and the one
// past its interval at 20000. Types 0, 6 and -1 leave every column at zero.
TEST_F(Hud, BarracksFeedTheColumnsWithTheLongestUnfinishedProduction)
{
    struct Feed { int type, waiting, elapsed, living; } feeds[] = {
        {2, 1, 4000, 2}, {2, 2, 6000, 1}, {2, 0, 9000, 3}, // full: its timer is not shown
        {2, 0, 20000, 0},                                    // past the interval
        {0, 5, 100, 0}, {6, 5, 100, 0}, {-1, 5, 100, 0},     // no such type
    };
    for (auto f : feeds)
        feedproduction(f.type, f.waiting, f.elapsed, f.living);
    EXPECT_EQ(prodcount[2], 3);
    EXPECT_EQ(prodtime[2], 6000);
    for (int k = 0; k < HUDTYPES; k++)
        EXPECT_EQ(k == 2 ? 0 : prodcount[k] + prodtime[k], 0) << k;
}

// A spectator sees no banner while two counted teams still stand: 10 and 1, with the dead local
// team 3 out. The player named "x" has no team and is not counted. Once team 1 dies, "team 10
// won!" is drawn at y 240 and nothing is written to the file. A new team 11 removes the winner
// line again until team 10 dies too.
TEST_F(Hud, SpectatorsSeeTheLastTeamStanding)
{
    spectating = 1;
    localplayer->IsDead = 1;
    localplayer->Name = "team 3";
    enemy->Name = "team 10";
    auto ally = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 0, 0, nullptr);
    ally->Name = "team 1";
    auto stranger = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 0, 0, nullptr);
    stranger->Name = "x"; // no team: not counted
    frames(1);
    EXPECT_EQ(text("team "), nullptr);
    EXPECT_EQ(text("You "), nullptr) << "spectators see no banner";
    ally->IsDead = 1;
    frames(1);
    const DrawRecord *line = text("team 10 won!");
    ASSERT_NE(line, nullptr) << "team 10 is not team 1";
    EXPECT_FLOAT_EQ(line->y, 240);
    EXPECT_EQ(text("press f7 to exit")->r, 40);
    EXPECT_EQ(file().size(), 0u) << "spectators record nothing";
    // the lobby numbers teams up to the map's start positions, past 10
    auto eleventh = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 0, 0, nullptr);
    eleventh->Name = "team 11";
    frames(1);
    EXPECT_EQ(text("team "), nullptr) << "teams 10 and 11 still stand";
    enemy->IsDead = 1;
    frames(1);
    EXPECT_NE(text("team 11 won!"), nullptr);
}

// teamof reads only plain digits after "team ". A sign, trailing characters, a missing number or a
// value of 1000000000 or more gives 0, while 999999999 is accepted.
TEST_F(Hud, TeamsAreWholeNumbersAfterTheWordTeam)
{
    struct Case { const char *name; int team; } cases[] = {
        {"team 1", 1}, {"team 10", 10}, {"team 9", 9}, {"team 0", 0}, {"team 11", 11},
        {"team 100", 100}, {"team 999999999", 999999999}, {"team 1000000000", 0},
        {"team ", 0}, {"team 1x", 0}, {"", 0}, {"1", 0}, {"x1", 0},
        {"Computer", 0}, {"team -1", 0}, {"team +1", 0},
    };
    for (auto c : cases)
        EXPECT_EQ(teamof(c.name), c.team) << c.name;
}

// The pointer glyph is mouse.bmp by default, mouse3.bmp in attack mode and mouse2.bmp over an
// object. plus.bmp replaces mouse2.bmp while control is held.
TEST_F(Hud, PointerGlyphFollowsControlAttackModeAndObjects)
{
    InputPointer(320, 100); // above the local base at the centre of the view
    frames(1);
    EXPECT_EQ(sprites("mouse.bmp"), 1);
    attackmode = 1;
    frames(1);
    EXPECT_EQ(sprites("mouse3.bmp"), 1);
    attackmode = 0;
    auto u = std::make_shared<TUnit>();
    // The object is placed on the 30 px tile under the pointer, counting the camera offset.
    settile((320 - camx) / 30, (100 - camy) / 30, u);
    frames(1);
    EXPECT_EQ(sprites("mouse2.bmp"), 1);
    InputKeyDown(VK_LCONTROL);
    frames(1);
    EXPECT_EQ(sprites("plus.bmp"), 1);
    EXPECT_EQ(sprites("mouse2.bmp"), 0);
}

// startmatch alone clears a score and recorded flag left over from an earlier match.
TEST_F(Hud, OwnScoreOfAnEarlierMatchHighlightsNothing)
{
    myscore = 500;
    myscoreset = 1;
    recorded = 1;
    startmatch();
    EXPECT_EQ(myscoreset, 0);
    EXPECT_EQ(recorded, 0);
}

// The build bar and the building panels, with the start-up's buttons.
class HudBar : public Hud {
protected:
    // Loads the building pictures, creates the HUD buttons and revives the enemy. It then empties
    // the buildings table and puts money back to 230, so prices are checked from a full starting
    // purse.
    void SetUp() override
    {
        Hud::SetUp();
        loadimages({"baracks.bmp", "factory.bmp", "generatorfront.bmp", "upi.bmp", "towrem.bmp",
                    "mitupg.bmp", "lasupg.bmp", "speedupg.bmp", "lifeupg.bmp", "dmgupg.bmp"});
        createhudbuttons();
        enemy->IsDead = 0;
        // The bar's prices are checked from a player's first money, before
        // the starting base has spent any of it.
        tablereset(buildings, nobuildings);
        localplayer->Money = 230;
    }
    void click(int x, int y)
    {
        InputPointer(x, y);
        InputMouseDown(1);
        frames(1);
        InputMouseUp(1);
    }
    void openbar()
    {
        // Ten frames at 0.1 per frame bring buildbar to 1, so the bar is fully open.
        InputKeyDown(VK_SPACE);
        frames(10);
    }
    int count(const std::string &kind)
    {
        int n = 0;
        // The buildings table is read from index 1 up to nobuildings, and empty slots are skipped.
        for (int i = 1; i <= nobuildings; i++)
            n += buildings[i] && buildings[i]->unittype == kind;
        return n;
    }
    TUnitRef select(const TUnitRef &b)
    {
        selbuilding = b;
        b->selected = 1;
        nselected = 1;
        return b;
    }
    TUnitRef ownbarracks()
    {
        // A local barracks is placed at once at (2900,2900) and made the only selection, so its
        // panel shows.
        return select(placenow(cbaracks(2900, 2900, 3, localplayer->Name, 0, 1, myr, myg, myb)));
    }
    // A sprite of the last frame; y picks one row of the interface.
    const DrawRecord *sprite(const std::string &name, float y = -1)
    {
        // A negative y matches any row. Otherwise only the sprite drawn at that y matches.
        for (const DrawRecord &d : last())
            if (d.kind == "sprite" && d.name == name && (y < 0 || d.y == y))
                return &d;
        return nullptr;
    }
};

TEST_F(HudBar, SpaceOpensTheBarAndHidesTheReadOutAndClock)
{
    // On the first frame buildbar reaches only 0.1. The read-out was already drawn that frame and
    // is gone from the next one. The bar sprite's red channel then shows its tint at 0.2 of 200,
    // and eleven more frames take buildbar past 1. After release, eleven frames close the bar and
    // the read-out returns on the frame after.
    InputKeyDown(VK_SPACE);
    frames(1);
    EXPECT_FLOAT_EQ(buildbar, 0.1f);
    EXPECT_NE(text("Money :"), nullptr) << "drawn before the bar opened this frame";
    frames(1);
    EXPECT_EQ(text("Money :"), nullptr);
    EXPECT_EQ(text("[ "), nullptr);
    ASSERT_NE(sprite("buibar.bmp"), nullptr);
    EXPECT_EQ(sprite("buibar.bmp")->r, int(200 * 0.2f));
    frames(11);
    EXPECT_GE(buildbar, 1.0f);
    EXPECT_LT(buildbar, 1.15f);
    EXPECT_NE(sprite("upi.bmp"), nullptr);
    InputKeyUp(VK_SPACE);
    frames(11);
    EXPECT_FLOAT_EQ(buildbar, 0);
    frames(1);
    EXPECT_NE(text("Money :"), nullptr);
}

TEST_F(HudBar, SpaceWhileChattingIsTyped)
{
    // Return opens chat, so space is typed into chattext and does not open the bar.
    tap(VK_RETURN);
    InputKeyDown(VK_SPACE); // its character may come a frame after the key
    frames(1);
    EXPECT_FLOAT_EQ(buildbar, 0);
    InputChar(' ');
    frames(2);
    EXPECT_FLOAT_EQ(buildbar, 0);
    EXPECT_EQ(matchstate.chattext, " ");
}

TEST_F(HudBar, BarButtonsBuyLikeTheBuildKeys)
{
    // Each bar button sits at y 40 and sets ChStrat. The costs are 30 for upg, 50 for scollector,
    // 100 for baracks and 50 for generator, while the tower takes 100 energy and no money. A
    // second click while the first building still waits to be placed buys nothing.
    struct Case { const char *kind; int x; float money, energy; } cases[] = {
        {"upg", 205, 200, 150}, {"scollector", 250, 180, 150}, {"baracks", 320, 130, 150},
        {"generator", 370, 180, 150}, {"tower", 430, 230, 50},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.kind);
        startmatch();
        tablereset(buildings, nobuildings);
        canplace = 1;
        localplayer->Money = 230;
        localplayer->energy = 150;
        localplayer->ChStrat = 0;
        openbar();
        click(c.x, 40);
        EXPECT_FLOAT_EQ(localplayer->Money, c.money);
        EXPECT_FLOAT_EQ(localplayer->energy, c.energy);
        EXPECT_EQ(localplayer->ChStrat, 1) << "every bar button, the tower's too";
        EXPECT_EQ(count(c.kind), 1);
        EXPECT_EQ(nobuildings, 1);
        EXPECT_EQ(canplace, 0);
        click(c.x, 40); // a building already waits for its place
        EXPECT_FLOAT_EQ(localplayer->Money, c.money);
        EXPECT_EQ(nobuildings, 1);
        InputKeyUp(VK_SPACE);
    }
}

// The D key costs 30, as the bar's upg button does. With 29 money the button buys nothing and
// canplace stays 1.
TEST_F(HudBar, BarUpgradeCostsWhatDCostsAndNothingWithoutMoney)
{
    localplayer->Money = 230; // as before the starting barracks
    tap('D');
    EXPECT_FLOAT_EQ(localplayer->Money, 200);
    EXPECT_EQ(count("upg"), 1);

    tablereset(buildings, nobuildings);
    canplace = 1;
    localplayer->Money = 29;
    openbar();
    click(205, 40);
    EXPECT_FLOAT_EQ(localplayer->Money, 29);
    EXPECT_EQ(nobuildings, 0);
    EXPECT_EQ(canplace, 1);
}

TEST_F(HudBar, BarracksPanelChoosesTypesPayingOnceForLockedOnes)
{
    TUnitRef b = ownbarracks();
    ASSERT_NE(b, nullptr);
    localplayer->Money = 230;
    localplayer->ChStrat = 0;
    // The button at x 260 picks type 2, locked until now: it costs 30 once, and picking it again
    // is free. The button at x 180 picks type 1 at no cost.
    click(260, 430);
    EXPECT_EQ(b->utype, 2);
    EXPECT_EQ(b->utypes[2], 2);
    EXPECT_EQ(b->utypes[1], 1);
    EXPECT_EQ(b->died, 3);
    EXPECT_EQ(localplayer->ChStrat, 1);
    EXPECT_FLOAT_EQ(localplayer->Money, 200);
    click(260, 430);
    EXPECT_FLOAT_EQ(localplayer->Money, 200) << "unlocked: free";
    click(180, 430);
    EXPECT_EQ(b->utype, 1);
    EXPECT_FLOAT_EQ(localplayer->Money, 200);

    // E picks the tank, type 3. It needs and costs 100, and only the first time.
    localplayer->Money = 99;
    tap('E');
    EXPECT_EQ(b->utype, 1) << "a locked tank without 100 money";
    EXPECT_FLOAT_EQ(localplayer->Money, 99);
    localplayer->Money = 150;
    tap('E');
    EXPECT_EQ(b->utype, 3);
    EXPECT_FLOAT_EQ(localplayer->Money, 50);
    tap('E');
    EXPECT_FLOAT_EQ(localplayer->Money, 50) << "paid once";

    frames(1);
    // In the panel row at y 430, the current type is drawn blue, a locked one in red 128 with
    // green 64, and an unlocked one in the player's own red.
    ASSERT_NE(sprite("tankintel.bmp", 430), nullptr);
    EXPECT_EQ(sprite("tankintel.bmp", 430)->b, 255) << "current in blue";
    EXPECT_EQ(sprite("tankintel.bmp", 430)->r, 0);
    EXPECT_EQ(sprite("laserintel.bmp", 430)->r, 128) << "locked in dull red";
    EXPECT_EQ(sprite("laserintel.bmp", 430)->g, 64);
    EXPECT_EQ(sprite("kamikazeintel.bmp", 430)->r, localplayer->ur) << "unlocked in the own colour";
}

TEST_F(HudBar, PanelKeysWhileChattingDoNothing)
{
    // While chatting, the T key is typed into chattext. The barracks' type and the money stay as
    // they were.
    TUnitRef b = ownbarracks();
    localplayer->Money = 230;
    tap(VK_RETURN);
    InputKeyDown('T'); // its character may come a frame after the key
    frames(1);
    InputChar('t');
    InputKeyUp('T');
    frames(2);
    EXPECT_EQ(b->utype, 1);
    EXPECT_FLOAT_EQ(localplayer->Money, 230);
    EXPECT_EQ(matchstate.chattext, "t");
}

TEST_F(HudBar, UpgradePanelRemovesTheOldUpgradeThenAppliesTheNew)
{
    // A newly placed upgrade building starts with the speed upgrade, OvSpeed 1.15. Q switches it
    // to type 2 for 10 money. That removes speed, bringing OvSpeed back to 1.0 with spe at 0, and
    // applies the new upgrade with MitraRange 150. E switches back to speed free of charge, and
    // MitraRange returns to 110.
    TUnitRef u = select(placenow(cupg(2900, 2900, localplayer, myr, myg, myb, localplayer->Name)));
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(localplayer->OvSpeed, 1.15f);
    localplayer->Money = 230;
    tap('Q');
    EXPECT_EQ(u->utype, 2);
    EXPECT_FLOAT_EQ(localplayer->Money, 220);
    EXPECT_EQ(localplayer->spe, 0);
    EXPECT_FLOAT_EQ(localplayer->OvSpeed, 1.0f);
    EXPECT_EQ(localplayer->mit, 1);
    EXPECT_EQ(localplayer->MitraRange, 150);
    tap('E');
    EXPECT_EQ(u->utype, 1);
    EXPECT_FLOAT_EQ(localplayer->Money, 220) << "Speed was hosted before: free";
    EXPECT_EQ(localplayer->MitraRange, 110);
    EXPECT_EQ(localplayer->spe, 1);
    EXPECT_EQ(localplayer->noupg, 1);
}

TEST_F(HudBar, PanelOnlyForOneSelectedBarracksOrUpgradeBuilding)
{
    TUnitRef b = ownbarracks();
    localplayer->Money = 230;
    // With two units selected, no panel shows and the W key changes nothing. With one selected,
    // panelshown reaches 1 and the panel is tinted at half the player's red.
    nselected = 2;
    tap('W');
    EXPECT_EQ(b->utype, 1);
    EXPECT_FLOAT_EQ(panelshown, 0);
    nselected = 1;
    frames(1);
    EXPECT_FLOAT_EQ(panelshown, 1);
    const DrawRecord *panel = nullptr;
    for (const DrawRecord &d : last())
        if (d.kind == "sprite" && d.name == "buibar.bmp" && d.y == 430)
            panel = &d;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->r, localplayer->ur / 2);
}

TEST_F(HudBar, TooltipShowsWhileThePointerRestsOnAPanelButton)
{
    ownbarracks();
    // Ten frames with the pointer resting on the x 260 button show its tooltip: price, action and
    // the Kamikaze name, and no other type's name.
    InputPointer(260, 430);
    frames(10);
    EXPECT_NE(text("30 $"), nullptr);
    EXPECT_NE(text("Activate"), nullptr);
    EXPECT_NE(text("Kamikaze"), nullptr);
    EXPECT_EQ(text("Tank"), nullptr);
}

TEST_F(HudBar, ALocalBarracksFeedsItsProductionColumn)
{
    TUnitRef b = ownbarracks();
    // An active barracks whose timer4 lies 5 s back feeds column 1 during the frame. Column 1
    // fades in to 0.1, column 2 stays dark, and the draw clears prodtime afterwards.
    b->stance = BS_ACTIVE;
    auto t = std::dynamic_pointer_cast<tbaracks>(b);
    ASSERT_NE(t, nullptr);
    t->timer4 = Milliseconds() - 5000;
    frames(1);
    EXPECT_FLOAT_EQ(colfade[1], 0.1f);
    EXPECT_FLOAT_EQ(colfade[2], 0);
    EXPECT_EQ(prodtime[1], 0) << "cleared after use";
}

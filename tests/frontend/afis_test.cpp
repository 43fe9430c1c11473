/*
 * Tests the on-screen message lines made by tafis::cafis, plus the background stars. A line takes
 * the first free slot in afises and the first free row: y 4 for row 0, then 20 per row. It is
 * published as an "afis" object unless made local, reveals its text over time, fades in its last
 * 120 timer units and frees its slot and row when it ends. Once the table is full, freed slots are
 * reused and further lines are refused. The star tests check wrapping around the screen for any
 * camera and stars made over the map with one shared drift.
 */
#include "world/matchfixture.h"

#include "frontend/afis.h"
#include "frontend/star.h"
#include "platform/clock.h"

using Afis = WorldTest;

TEST_F(Afis, RowsAreTakenFromTheTopAndFreedAtTheEnd)
{
    auto a = tafis::cafis("one", 255, 0, 0, 1);
    auto b = tafis::cafis("two", 255, 0, 0, 1);
    auto c = tafis::cafis("three", 255, 0, 0, 1);
    EXPECT_EQ(a->y, 4);
    EXPECT_EQ(b->y, 20);
    EXPECT_EQ(c->y, 40);
    EXPECT_EQ(a->place, 1);
    EXPECT_EQ(c->place, 3);
    a->timer = 0.5f;
    a->update();
    EXPECT_EQ(afises[1], nullptr);
    EXPECT_EQ(ObjectState(a->obj), OBJ_DISCARDED) << "closed before any sync: never sent";
    EXPECT_EQ(noafises, 3) << "the count never shrinks";
    // Row 0 was freed when the first line ended, so the next line is placed at y 4 again.
    EXPECT_EQ(tafis::cafis("four", 1, 1, 1, 1)->y, 4);
}

TEST_F(Afis, LivesAbout300FramesAndFadesInTheLast120)
{
    auto a = tafis::cafis("x", 200, 100, 50, 1);
    int frames = 0;
    while (afises[a->place] && frames < 1000) {
        a->update();
        frames++;
    }
    // The slot empties on the 301st update, and row 0 is free afterwards.
    EXPECT_EQ(frames, 301);
    EXPECT_EQ(afisrows[0], 0);
}

TEST_F(Afis, EveryRowInUseStaysInsideTheRowTable)
{
    std::shared_ptr<tafis> last;
    for (int i = 0; i < AFISROWS + 5; i++)
        last = tafis::cafis("n", 1, 1, 1, 1);
    ASSERT_NE(last, nullptr);
    // With more lines than rows, the last line's row is capped at AFISROWS - 1; ending it updates
    // that row inside the table.
    EXPECT_EQ(last->y / 20, AFISROWS - 1);
    last->timer = -1;
    last->update();
}

TEST_F(Afis, FullTableReusesEndedLines)
{
    for (int i = 1; i < MAXAFISES; i++)
        tafis::cafis("n", 1, 1, 1, 1);
    EXPECT_EQ(noafises, MAXAFISES - 1);
    // Slot 17 is freed, so the next line takes it; after that the table is full and cafis returns
    // null.
    afises[17]->timer = -1;
    afises[17]->update();
    auto again = tafis::cafis("again", 1, 1, 1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->place, 17);
    EXPECT_EQ(tafis::cafis("dropped", 1, 1, 1, 1), nullptr);
}

TEST_F(Afis, PublishedUnlessLocal)
{
    auto shared = tafis::cafis("hi all", 10, 20, 30, 0);
    auto mine = tafis::cafis("just me", 10, 20, 30, 1);
    EXPECT_EQ(GetString(shared->obj, netkind), "afis");
    EXPECT_EQ(GetString(shared->obj, 0), "hi all");
    EXPECT_EQ(GetInt(shared->obj, 3), 30);
    // A local line's object never gets a kind string.
    EXPECT_EQ(GetString(mine->obj, netkind), "");
}

TEST_F(Afis, TextIsRevealedOneCharacterPer16ms)
{
    auto a = tafis::cafis("abcdefgh", 255, 255, 255, 1);
    ShowFrame(0); // starts a fresh draw list
    // 16 * 3 + 5 = 53 ms have passed, and 53 / 16 rounds down to 3 characters shown.
    a->t1 = Milliseconds() - (16 * 3 + 5);
    a->update();
    std::string text;
    for (const DrawRecord &d : HeadlessDrawList()) {
        if (d.kind == "text")
            text = d.text;
    }
    EXPECT_EQ(text, "abc");

    // Full colour until the last 120 units, then fading to black.
    auto colour = [&](float timer) {
        a->timer = timer + 1;
        ShowFrame(0);
        a->update();
        for (const DrawRecord &d : HeadlessDrawList()) {
            if (d.kind == "text")
                return d.r;
        }
        return -1;
    };
    EXPECT_EQ(colour(200), 255);
    EXPECT_EQ(colour(120), 255);
    // At timer 60, red 255 is scaled by 60 / 120, giving 127.5 and then 127.
    EXPECT_EQ(colour(60), 127);
    EXPECT_EQ(colour(0), 0);
}

using Stars = WorldTest;

TEST_F(Stars, WrapAroundTheScreenWhateverTheCamera)
{
    // Stars inside the screen drift by 1 in each axis. A star past an edge is moved by the screen
    // size instead (650 becomes 10, -1 becomes 479), and with camx at -400 the x edges lie at 400
    // and 1040.
    struct Case { float x, y; int camx, camy; float wantx, wanty; } cases[] = {
        {650, 100, 0, 0, 10, 101},
        {-5, 100, 0, 0, 635, 101},
        {100, 480, 0, 0, 101, 0},
        {100, -1, 0, 0, 101, 479},
        {1000, 100, -400, 0, 1001, 101},
        {1040, 100, -400, 0, 400, 101},
    };
    for (auto c : cases) {
        camx = c.camx;
        camy = c.camy;
        auto s = tstar::cstar(0, 0, 1, 1);
        s->x = c.x;
        s->y = c.y;
        s->update();
        EXPECT_FLOAT_EQ(s->x, c.wantx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(s->y, c.wanty) << c.x << "," << c.y;
    }
}

TEST_F(Stars, MadeOverTheMapWithOneDrift)
{
    mapw = 10;
    maph = 5;
    // A 10 by 5 map spans 300 by 150, so every star falls inside it, shares stars[1]'s sx and has
    // an sy within 3.5 either way.
    makestars(20);
    for (int i = 1; i <= 20; i++) {
        ASSERT_NE(stars[i], nullptr);
        EXPECT_LT(stars[i]->x, 300);
        EXPECT_LT(stars[i]->y, 150);
        EXPECT_FLOAT_EQ(stars[i]->sx, stars[1]->sx);
        EXPECT_LE(std::abs(stars[i]->sy), 3.5f);
    }
    makestars(5000); // more than the table holds: stops at its end
    EXPECT_NE(stars[MAXSTARS - 1], nullptr);
}

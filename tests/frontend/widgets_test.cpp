/*
 * Tests the menu widgets (buttons, text boxes, remarks, slides and descriptions) by injecting
 * pointer, mouse and character input and reading the draw records that the headless backend keeps.
 * The Widgets fixture loads two images and the deny sound and sets the user's colour to 200, 100,
 * 50. It resets the draw state at both ends so an origin or scale set by one test does not reach
 * the next. Each test creates a widget, calls update or pushed, and checks the widget's fields or
 * what it drew. ShowFrame(0) between steps starts a new frame, and that is what separates one
 * click from the next.
 */
#include "world/imagesfixture.h"
#include "world/worldfixture.h"

#include "assets/assets.h"
#include "frontend/button.h"
#include "frontend/description.h"
#include "frontend/remark.h"
#include "frontend/slide.h"
#include "frontend/textbox.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/sound.h"

// Fixture shared by every test in this file; the helpers below read back one update's draws and
// build a press at a screen point.
class Widgets : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Resetting before loading clears any draw origin or scale left behind, since
        // ButtonIsHitWhereItIsDrawn sets an origin.
        ResetDrawState();
        loadimages({"baracks.bmp", "mapname.bmp"}); // 80 x 80, the name box
        denysnd = LoadSoundEffect("deny.wav");
        // No channel here is at or above 255, so a text box keeps its own colour unless a test
        // sets another one, as the last case of TextBoxOfAWhiteUserIsGrey shows.
        myr = 200;
        myg = 100;
        myb = 50;
    }
    void TearDown() override
    {
        unloadimages();
        denysnd = nullptr;
        ResetDrawState();
        WorldTest::TearDown();
    }
    // Draws of one widget update, on a fresh draw list.
    template <class W> std::vector<DrawRecord> drawn(W &w)
    {
        // Ending the previous frame first means the list returned holds only what this one update
        // drew.
        ShowFrame(0);
        w.update();
        return HeadlessDrawList();
    }
    // Counts the records of one kind, such as "sprite" or "text"; the comparison adds 0 or 1 for
    // each record.
    static int count(const std::vector<DrawRecord> &list, const std::string &kind)
    {
        int n = 0;
        for (const DrawRecord &d : list)
            n += d.kind == kind;
        return n;
    }
    // Joins the text records in draw order with no separator, so the lines "Generator" and "50 $"
    // read "Generator50 $".
    static std::string texts(const std::vector<DrawRecord> &list)
    {
        std::string all;
        for (const DrawRecord &d : list)
            if (d.kind == "text")
                all += d.text;
        return all;
    }
    // The pointer is moved before the press so the press lands at x, y; the button stays down
    // until the test releases it.
    void press(int x, int y)
    {
        InputPointer(x, y);
        InputMouseDown(1);
    }
};

// A held left button pushes once: pushed gives 1 on the press, 0 in every later frame while it is
// held, and 1 again only after a release and a new press.
TEST_F(Widgets, HeldButtonReportsOnePush)
{
    auto b = tbutton::cbutton(100, 100, baracks, 1);
    press(110, 90);
    EXPECT_EQ(b->pushed(), 1);
    EXPECT_TRUE(b->ch->Playing()) << "da = 1 plays the click";
    for (int frame = 0; frame < 5; frame++) {
        ShowFrame(0);
        EXPECT_EQ(b->pushed(), 0) << "still held in frame " << frame;
    }
    InputMouseUp(1);
    press(110, 90);
    EXPECT_EQ(b->pushed(), 1) << "a new press counts again";

    // With 0 as the last argument the push still counts, but the button's channel does not play.
    auto quiet = tbutton::cbutton(300, 100, baracks, 0);
    press(300, 100);
    EXPECT_EQ(quiet->pushed(), 1);
    EXPECT_FALSE(quiet->ch->Playing());
}

// A press and release that both fall between two frames still push, once, and the click belongs to
// that frame alone, so a later frame with the pointer over the button gets nothing.
TEST_F(Widgets, AClickBetweenTwoFramesPushesOnceAndOnlyInItsFrame)
{
    auto b = tbutton::cbutton(100, 100, baracks, 0);
    ShowFrame(0);
    press(110, 90);
    InputMouseUp(1);
    EXPECT_EQ(b->pushed(), 1) << "pressed and released before the frame read it";
    EXPECT_EQ(b->pushed(), 0) << "taken once";
    // a quick click off the button belongs to its frame only
    ShowFrame(0);
    press(300, 300);
    InputMouseUp(1);
    EXPECT_EQ(b->pushed(), 0);
    // The frame of the click that missed is closed before the pointer moves onto the button.
    ShowFrame(0);
    InputPointer(110, 90);
    EXPECT_EQ(b->pushed(), 0) << "an old click does not push a button the pointer reaches later";
}

// pushed gives 0 while choosershown is set, for a button with no image, and for a press outside
// the image; a button with no image also draws no sprite.
TEST_F(Widgets, NoPushWhileTheChooserIsOpenOffTheImageOrWithoutOne)
{
    auto b = tbutton::cbutton(100, 100, baracks, 0);
    auto none = tbutton::cbutton(100, 100, nullptr, 0);
    choosershown = 1;
    press(100, 100);
    EXPECT_EQ(b->pushed(), 0);
    EXPECT_TRUE(MouseHeld(1)) << "the press is left for the chooser";
    choosershown = 0;
    EXPECT_EQ(none->pushed(), 0);
    EXPECT_EQ(count(drawn(*none), "sprite"), 0);
    press(140, 100); // one past the right edge of the 80-pixel image (60..139)
    EXPECT_EQ(b->pushed(), 0);
    // 139, 139 is the last pixel inside the image on both axes.
    press(139, 139);
    EXPECT_EQ(b->pushed(), 1);
}

TEST_F(Widgets, ButtonIsHitWhereItIsDrawn)
{
    // In a match the origin is the camera and widgets stay put on screen; a
    // menu that scrolls by the camera alone moves them.
    struct Case { int camx, originx, pointerx, hit; } cases[] = {
        {0, 0, 100, 1}, {50, 50, 100, 1}, {50, 50, 50, 0}, {50, 0, 50, 1}, {50, 0, 100, 0},
    };
    // Traced for {50, 0, 50, 1}: with camx 50 and origin 0 the sprite is drawn at 100 - 50 + 0 =
    // 50, so the press at 50 hits, while in the next case a press at 100 misses.
    for (auto c : cases) {
        camx = c.camx;
        SetDrawOrigin(float(c.originx), 0);
        auto b = tbutton::cbutton(100, 100, baracks, 0);
        auto list = drawn(*b);
        ASSERT_GE(list.size(), 1u);
        EXPECT_FLOAT_EQ(list[0].x, float(100 - c.camx + c.originx)) << "on screen";
        press(c.pointerx, 100);
        EXPECT_EQ(b->pushed(), c.hit) << c.camx << " " << c.originx << " " << c.pointerx;
        // The press is dropped before the next case builds its button, so that button never sees
        // it held.
        ClearMouse();
    }
}

// An active button under the pointer adds a second sprite; with active set to 0 it draws one
// sprite there as well.
TEST_F(Widgets, ButtonDrawsTwiceUnderThePointerWhileActive)
{
    auto b = tbutton::cbutton(100, 100, baracks, 0);
    InputPointer(400, 400);
    EXPECT_EQ(count(drawn(*b), "sprite"), 1);
    InputPointer(100, 100);
    EXPECT_EQ(count(drawn(*b), "sprite"), 2);
    b->active = 0;
    EXPECT_EQ(count(drawn(*b), "sprite"), 1);
}

// Typing reaches the box only after a click on it turns active on; Enter turns it off without
// adding a character, and a second click turns it on again.
TEST_F(Widgets, TextBoxTypesOnlyAfterAClickAndEnterEndsIt)
{
    auto t = ttextbox::ctextbox(320, 200, mapname);
    // A key typed with no click on the box is ignored.
    InputPointer(0, 0);
    InputChar('x');
    t->update();
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->active, 0);

    press(320, 200);
    t->update();
    EXPECT_EQ(t->active, 1);
    EXPECT_EQ(NextChar(), 0) << "the click forgets keys typed before it";
    // The pointer leaves the box while typing, so typing does not need the pointer over it.
    InputPointer(0, 0);
    for (char c : std::string("ab")) {
        InputChar(c);
        t->update();
    }
    EXPECT_EQ(t->text, "ab");
    InputKeyDown(VK_RETURN);
    t->update();
    EXPECT_EQ(t->active, 0);
    EXPECT_EQ(t->text, "ab") << "Enter is not added";
    // After Enter, keys go nowhere until the box is clicked again.
    InputKeyUp(VK_RETURN);
    InputChar('c');
    t->update();
    EXPECT_EQ(t->text, "ab");

    press(320, 200); // a second click toggles editing back on
    t->update();
    EXPECT_EQ(t->active, 1);
}

// Each case sets the text, types one character code and checks the result: 8 removes the last
// character, 7, tab and 127 are refused, and 233 and space are added; the loop after it types
// TEXTBOXMAX + 5 letters and only TEXTBOXMAX are kept.
TEST_F(Widgets, TextBoxTakesPrintableCharactersUpToItsCap)
{
    auto t = ttextbox::ctextbox(320, 200, mapname);
    t->active = 1;
    struct Case { int c; const char *before, *after; } cases[] = {
        {8, "", ""},       // Backspace on an empty text does nothing
        {'A', "", "A"},
        {8, "AB", "A"},
        {7, "A", "A"},     // control characters are not text
        {127, "A", "A"},
        {'\t', "A", "A"},
        {233, "A", "A\xe9"}, // Latin-1 letters are
        {' ', "A", "A "},
    };
    for (auto c : cases) {
        t->text = c.before;
        InputChar(c.c);
        t->update();
        EXPECT_EQ(t->text, c.after) << c.c;
        // No character in the table, Backspace included, ends editing.
        EXPECT_EQ(t->active, 1);
    }
    t->text = "";
    for (int i = 0; i < TEXTBOXMAX + 5; i++) {
        InputChar('z');
        t->update();
    }
    EXPECT_EQ(int(t->text.size()), TEXTBOXMAX);
}

// While editing, a ':' cursor follows the text in one half of each second and is left out in the
// other; once editing ends it is not drawn at all.
TEST_F(Widgets, TextBoxShowsABlinkingCursorWhileEditing)
{
    auto t = ttextbox::ctextbox(320, 200, mapname);
    t->text = "name";
    t->active = 1;
    // Lands the clock on 500 ms past a whole second: at 1200 ms the advance is 500 - 200 + 1000 =
    // 1300, which reaches 2500.
    HeadlessAdvanceClock(500 - Milliseconds() % 1000 + 1000); // an odd half-second
    EXPECT_EQ(texts(drawn(*t)), "name:");
    HeadlessAdvanceClock(500);
    EXPECT_EQ(texts(drawn(*t)), "name");
    t->active = 0;
    HeadlessAdvanceClock(500);
    EXPECT_EQ(texts(drawn(*t)), "name");
}

// When not editing, l is 20 after the first update and reaches 255 within twenty more; while
// editing it swings over the whole 0..255 range within forty updates.
TEST_F(Widgets, TextBoxPulsesWhileEditingAndSettlesWhenNot)
{
    auto t = ttextbox::ctextbox(320, 200, mapname);
    t->update();
    EXPECT_FLOAT_EQ(t->l, 20);
    for (int i = 0; i < 20; i++)
        t->update();
    EXPECT_FLOAT_EQ(t->l, 255);
    t->active = 1;
    float low = 255, high = 0;
    for (int i = 0; i < 40; i++) {
        t->update();
        low = std::min(low, t->l);
        high = std::max(high, t->l);
    }
    EXPECT_FLOAT_EQ(low, 0);
    EXPECT_FLOAT_EQ(high, 255);
}

TEST_F(Widgets, RemarkFadesInAndOutOverTenFrames)
{
    auto r = tremark::cremark(320, 300, 280, 400, 360, 440);
    r->addtext("Generator");
    r->addtext("50 $");
    // The pointer stays where the remark shows, so s rises; moving it to 0, 0 later makes s fall.
    InputPointer(320, 420);
    for (int i = 1; i <= 9; i++)
        r->update();
    // After nine updates s is still below 1; the update inside drawn is the tenth and brings it to
    // 1.
    EXPECT_LT(r->s, 1);
    auto list = drawn(*r);
    EXPECT_EQ(r->s, 1) << "full after the tenth frame";
    EXPECT_EQ(texts(list), "Generator50 $");
    // The first line is drawn at y 305 and the second below it.
    EXPECT_EQ(list[0].y, 305);
    EXPECT_GT(list[1].y, 305);

    InputPointer(0, 0);
    for (int i = 1; i <= 9; i++)
        r->update();
    EXPECT_GT(r->s, 0);
    EXPECT_EQ(count(drawn(*r), "text"), 0) << "gone after the tenth frame";
    EXPECT_EQ(r->s, 0);
    EXPECT_EQ(count(drawn(*r), "text"), 0);
}

// l grows for a wider line and does not shrink for a narrower one; once n reaches MAXREMARKLINES,
// addtext returns 0.
TEST_F(Widgets, RemarkKeepsTheWidestLineAndRefusesPastItsTable)
{
    auto r = tremark::cremark(0, 0, 0, 0, 10, 10);
    r->addtext("ab");
    int narrow = r->l;
    r->addtext("a much longer line");
    r->addtext("x");
    EXPECT_GT(r->l, narrow);
    // Three lines are already in, so the last calls of this loop are refused and n stops at
    // MAXREMARKLINES.
    for (int i = 0; i < MAXREMARKLINES; i++)
        r->addtext("n");
    EXPECT_EQ(r->n, MAXREMARKLINES);
    EXPECT_EQ(r->addtext("one more"), 0);
}

// While stance is 0 the slide draws its button's sprite at its current scale; stance changes after
// eleven frames, with scale near 1.1, and the slide then draws its description's text in white.
TEST_F(Widgets, SlideZoomsInDrawsItsWidgetsAndResetsTheScale)
{
    auto s = tslide::cslide();
    auto b = tbutton::cbutton(100, 100, baracks, 0);
    // addbutton and adddescription return the new count of their kind.
    EXPECT_EQ(s->addbutton(b), 1);
    auto d = tdescription::cdescription(300, 100, nullptr, nullptr);
    d->addtext("hello");
    EXPECT_EQ(s->adddescription(d), 1);
    InputPointer(0, 0);
    int frames = 0;
    while (s->stance == 0 && frames < 100) {
        auto list = drawn(*s);
        ASSERT_EQ(count(list, "sprite"), 1);
        EXPECT_FLOAT_EQ(list[0].sx, s->scale);
        frames++;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_NEAR(s->scale, 1.1f, 0.11f);
    auto list = drawn(*s);
    EXPECT_EQ(list.back().text, "hello");
    EXPECT_EQ(list.back().r, 255) << "the grey is capped at white";
    // A plain DrawSprite after the slide's update draws at scale 1, which shows that the slide
    // restored the scale.
    DrawSprite(baracks, 0, 0);
    EXPECT_EQ(HeadlessDrawList().back().sx, 1) << "scale reset after the slide";

    // zoomed, the button is still hit over its unscaled size only
    press(100 + 42, 100);
    // At scale 1.1 the 80-pixel image reaches 44 pixels right of its centre, so 142 is inside the
    // drawn sprite but outside the area that is hit.
    EXPECT_EQ(b->pushed(), 0);
}

// Each add returns the new count up to MAXSLIDEITEMS and 0 after that, and the counts stay at the
// cap.
TEST_F(Widgets, SlideRefusesWidgetsPastItsCapacity)
{
    auto s = tslide::cslide();
    for (int i = 1; i <= MAXSLIDEITEMS; i++) {
        ASSERT_EQ(s->addbutton(tbutton::cbutton(0, 0, nullptr, 0)), i);
        ASSERT_EQ(s->addtextbox(ttextbox::ctextbox(0, 0, nullptr)), i);
        ASSERT_EQ(s->adddescription(tdescription::cdescription(0, 0, nullptr, nullptr)), i);
    }
    EXPECT_EQ(s->addbutton(tbutton::cbutton(0, 0, nullptr, 0)), 0);
    EXPECT_EQ(s->addtextbox(ttextbox::ctextbox(0, 0, nullptr)), 0);
    EXPECT_EQ(s->adddescription(tdescription::cdescription(0, 0, nullptr, nullptr)), 0);
    EXPECT_EQ(s->nob, MAXSLIDEITEMS);
    EXPECT_EQ(s->nott, MAXSLIDEITEMS);
    EXPECT_EQ(s->nod, MAXSLIDEITEMS);
    s->update(); // every entry is visited, none past the end
}

// The image is drawn first, then the lines, the first at y 105 and the second one line height
// lower, each centred on x 320 by half its width.
TEST_F(Widgets, DescriptionCentresItsLinesUnderItsImage)
{
    auto d = tdescription::cdescription(320, 100, baracks, nullptr);
    d->addtext("one");
    d->addtext("three");
    auto list = drawn(*d);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "baracks.bmp");
    EXPECT_FLOAT_EQ(list[1].y, 105);
    EXPECT_FLOAT_EQ(list[2].y, 105 + float(StringHeight("three")));
    EXPECT_FLOAT_EQ(list[2].x, float(320 - StringWidth("three") / 2));
    // Lines past MAXDESCLINES are dropped and n stays at the cap.
    for (int i = 0; i < MAXDESCLINES; i++)
        d->addtext("n");
    EXPECT_EQ(d->n, MAXDESCLINES);
}

// A box showing a hint ("Name") is not appended to: the first key typed
// replaces the hint, later keys edit as usual.
TEST_F(Widgets, TextBoxPlaceholderGivesWayToTheFirstKey)
{
    // A letter and Backspace both clear the placeholder flag: 's' replaces the hint with "s",
    // Backspace leaves the text empty, and the next 'x' is appended to either.
    struct Case { int c; const char *after; } cases[] = {{'s', "s"}, {8, ""}};
    for (auto c : cases) {
        auto t = ttextbox::ctextbox(320, 200, mapname);
        t->text = "Name";
        t->placeholder = 1;
        t->active = 1;
        InputChar(c.c);
        t->update();
        EXPECT_EQ(t->text, c.after) << c.c;
        EXPECT_EQ(t->placeholder, 0);
        InputChar('x');
        t->update();
        EXPECT_EQ(t->text, std::string(c.after) + "x");
    }
    auto plain = ttextbox::ctextbox(320, 200, mapname);
    plain->text = "Name";
    plain->active = 1;
    InputChar('s');
    plain->update();
    EXPECT_EQ(plain->text, "Names") << "a typed text is edited, not replaced";
}

// The menu and the editor draw colours up to 256 and 288: every channel at
// or above 255 is white, and the box greys instead of vanishing.
TEST_F(Widgets, TextBoxOfAWhiteUserIsGrey)
{
    // The box greys only when all three channels are at 255 or above, as in 288, 256, 255; one
    // channel below that, as the 32 in 288, 32, 288, keeps the colour.
    struct Case { int r, g, b, grey; } cases[] = {
        {255, 255, 255, 1}, {256, 256, 256, 1}, {288, 288, 288, 1}, {288, 256, 255, 1},
        {288, 32, 288, 0}, {200, 100, 50, 0},
    };
    for (auto c : cases) {
        myr = c.r;
        myg = c.g;
        myb = c.b;
        auto t = ttextbox::ctextbox(320, 200, mapname);
        // A fixed l keeps the check independent of the pulse.
        t->l = 255;
        auto list = drawn(*t);
        ASSERT_FALSE(list.empty());
        const DrawRecord &bg = list.front();
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
        if (c.grey) {
            EXPECT_EQ(bg.r, 128);
            EXPECT_EQ(bg.g, 128);
            EXPECT_EQ(bg.b, 128);
        } else {
            EXPECT_NE(bg.r + bg.g + bg.b, 3 * 128);
        }
    }
}

#include "world/matchfixture.h"

#include <filesystem>

#include "frontend/afis.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "buildings/building.h"
#include "units/unit.h"
#include "world/camera.h"

using Match = MatchTest;

static int shown(const std::string &text)
{
    int n = 0;
    for (int i = 1; i <= noafises; i++)
        n += afises[i] && afises[i]->tip == text;
    return n;
}

TEST_F(Match, StartCentresTheViewOnTheLocalStart)
{
    EXPECT_EQ(camx, 320 - 3000);
    EXPECT_EQ(camy, 240 - 3000);
    EXPECT_NE(stars[nostars], nullptr);
    ASSERT_NE(panplayer, nullptr);
    EXPECT_EQ(panplayer->place, 0);
}

TEST_F(Match, EnterTwicePostsNothing)
{
    tap(VK_RETURN);
    EXPECT_EQ(matchstate.chatmode, 1);
    tap(VK_RETURN);
    EXPECT_EQ(matchstate.chatmode, 0);
    EXPECT_EQ(noafises, 0);
}

TEST_F(Match, KirpaAddsMoneyAndEnergyAndIsStillShown)
{
    tap(VK_RETURN);
    type("/kirpx");
    InputChar(8); // backspace
    frames(1);
    type("a");
    EXPECT_EQ(matchstate.chattext, "/kirpa");
    tap(VK_RETURN);
    EXPECT_FLOAT_EQ(localplayer->Money, 1130) << "130 after the starting barracks";
    EXPECT_FLOAT_EQ(localplayer->energy, 1000);
    EXPECT_EQ(shown("/kirpa"), 1);
    ASSERT_NE(afises[1], nullptr);
    EXPECT_EQ(afises[1]->r, 200);
}

// A building that counts its updates: the world pass reached it.
struct CountingBuilding : TUnit {
    int updates = 0;
    void Update() override { updates++; }
};

TEST_F(Match, ChatLineIgnoresBuildKeysButTheWorldRuns)
{
    auto b = std::make_shared<CountingBuilding>();
    tableadd(buildings, nobuildings, TUnitRef(b));
    int table = nobuildings; // the local starting base and b
    float money = localplayer->Money;
    tap(VK_RETURN);
    float beat = GetFloat(localplayer->obj, 25), fade = matchstate.fade;
    int before = b->updates;
    localplayer->energy = 1000; // enough for every kind
    // Each build key typed as text, then each pressed with no character
    // (a dead key, an input method): neither may place anything, now or
    // once the line closes.
    std::string typed;
    for (int k = 1; k < NOBUILDINGKINDS; k++) {
        int vk = buildingkinds[k].key;
        typed += char(vk - VK_A + 'a');
        InputKeyDown(vk);
        InputChar(typed.back());
        frames(1);
        InputKeyUp(vk);
    }
    for (int k = 1; k < NOBUILDINGKINDS; k++) {
        InputKeyDown(buildingkinds[k].key);
        frames(1);
        InputKeyUp(buildingkinds[k].key);
    }
    int chatframes = 2 * (NOBUILDINGKINDS - 1);
    EXPECT_EQ(matchstate.chattext, typed);
    tap(VK_RETURN);
    EXPECT_EQ(shown(typed), 1);
    EXPECT_EQ(matchstate.chatmode, 0);
    frames(2);
    EXPECT_EQ(nobuildings, table);
    EXPECT_EQ(canplace, 1);
    EXPECT_FLOAT_EQ(localplayer->Money, money);
    EXPECT_FLOAT_EQ(localplayer->energy, 1000);
    // The world ran: buildings, players and the fade moved on every frame.
    EXPECT_EQ(b->updates, before + chatframes + 3);
    EXPECT_FLOAT_EQ(GetFloat(localplayer->obj, 25), beat + chatframes + 3);
    EXPECT_LT(matchstate.fade, fade);
}

TEST_F(Match, BuildKeyPressedWhileABuildingWaitsIsForgotten)
{
    int table = nobuildings; // the local starting base
    float money = localplayer->Money;
    canplace = 0; // a building waits for its final place
    InputKeyDown(buildingkinds[BK_BARACKS].key);
    frames(1);
    InputKeyUp(buildingkinds[BK_BARACKS].key);
    canplace = 1;
    frames(2);
    EXPECT_EQ(nobuildings, table);
    EXPECT_FLOAT_EQ(localplayer->Money, money);
}

TEST_F(Match, CharactersTypedBeforeOpeningAreNotText)
{
    InputKeyDown(VK_A + 1);
    InputChar('b');
    frames(1);
    InputKeyUp(VK_A + 1);
    frames(3);
    tap(VK_RETURN);
    frames(2);
    EXPECT_EQ(matchstate.chattext, "");
    type("x");
    EXPECT_EQ(matchstate.chattext, "x");
}

TEST_F(Match, F12TogglesAutopanOnlyForSpectators)
{
    tap(VK_F12);
    EXPECT_EQ(autopan, 0);
    EXPECT_EQ(noafises, 0);
    spectating = 1;
    tap(VK_F12);
    EXPECT_EQ(autopan, 1);
    EXPECT_EQ(shown("autopan on"), 1);
    tap(VK_F12);
    EXPECT_EQ(shown("autopan off"), 1);
}

// Screenshots written into the test's own folder.
static int screenshots()
{
    int n = 0;
    for (auto &e : std::filesystem::directory_iterator(std::filesystem::current_path())) {
        std::string name = e.path().filename().string();
        n += name.rfind("screenshot", 0) == 0 && name.size() > 14 && name.substr(name.size() - 4) == ".png";
    }
    return n;
}

TEST_F(Match, F11WritesOneScreenshotPerFrame)
{
    InputKeyDown(VK_F11);
    frames(3);
    InputKeyUp(VK_F11);
    frames(2);
    EXPECT_EQ(screenshots(), 3);
}

TEST_F(Match, TapsOfF11AndF7BetweenTwoFramesCount)
{
    // pressed and released before the frame reads the keys, as on a busy machine
    InputKeyDown(VK_F11);
    InputKeyUp(VK_F11);
    EXPECT_TRUE(frames(2));
    EXPECT_EQ(screenshots(), 1);
    InputKeyDown(VK_F7);
    InputKeyUp(VK_F7);
    EXPECT_FALSE(frames(1));
    // a tap before the next match is not that match's
    InputKeyDown(VK_F7);
    InputKeyUp(VK_F7);
    startmatch();
    EXPECT_TRUE(frames(1));
}

TEST_F(Match, FadeLastsAbout34Frames)
{
    int n = 0;
    while (matchstate.fade > 0 && n < 100) {
        frames(1);
        n++;
    }
    EXPECT_GE(n, 32);
    EXPECT_LE(n, 35);
}

TEST_F(Match, EdgeScrollingAndClamping)
{
    camx = camy = 0;
    InputPointer(634, 240);
    frames(1);
    EXPECT_EQ(camx, 0);
    InputPointer(635, 240);
    frames(1);
    EXPECT_EQ(camx, -30);
    frames(5);
    EXPECT_EQ(camx, -180);
    frames(200);
    EXPECT_EQ(camx, -30 * mapw + 640);
    InputPointer(320, 240);
    InputKeyDown(VK_UP);
    frames(2);
    EXPECT_EQ(camy, 0) << "clamped at the top";
    InputKeyUp(VK_UP);
    InputKeyDown(VK_LEFT);
    frames(1);
    EXPECT_EQ(camx, -30 * mapw + 670);
    InputKeyUp(VK_LEFT);
    float ox, oy;
    GetDrawOrigin(ox, oy);
    EXPECT_EQ(int(ox), camx);
}

TEST_F(Match, SmallMapClampsToTheTopLeft)
{
    mapw = maph = 10;
    InputPointer(639, 479);
    frames(3);
    EXPECT_EQ(camx, 0);
    EXPECT_EQ(camy, 0);
}

TEST_F(Match, AttackMoveFlipsOncePerKeyDown)
{
    InputPointer(320, 240);
    InputKeyDown(VK_A);
    frames(3);
    EXPECT_EQ(attackmode, 1);
    InputKeyDown(VK_A); // auto-repeat is a new key-down
    frames(1);
    EXPECT_EQ(attackmode, 0);
    InputKeyDown(VK_A);
    frames(1);
    EXPECT_EQ(attackmode, 1);
    InputMouseDown(2);
    frames(1);
    EXPECT_EQ(attackmode, 0);
    EXPECT_EQ(MouseHeld(2), 0);
}

struct ClickCase {
    int gap; // ms between the two presses
    int owned; // the clicked unit is the local player's
    int selected;
};

class DoubleClick : public MatchTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClick, SecondPressWithin200msSelectsTheKind)
{
    camx = camy = 0;
    auto b = std::make_shared<TUnit>();
    b->unittype = "baracks";
    localplayer->addtower(b);
    auto make = [&](const char *kind, float x, int deployed) {
        static int slot = 0;
        auto u = std::make_shared<TUnit>();
        u->unittype = kind;
        u->x = x;
        u->y = 200;
        u->deployed = deployed;
        u->compowned = 1;
        b->Units[++slot % 10 + 1] = u;
        return u;
    };
    auto clicked = make("mitra", 315, 1);
    clicked->compowned = GetParam().owned;
    auto other = make("mitra", 500, 1);
    auto offscreen = make("mitra", 900, 1);
    auto waiting = make("mitra", 400, 0);
    auto tank = make("tank", 450, 1);
    settile(10, 6, clicked);
    InputPointer(315, 200);
    frames(1);
    InputMouseDown(1);
    frames(1);
    InputMouseUp(1);
    frames(1);
    // The frames above took about 33 ms since the first press.
    HeadlessAdvanceClock(GetParam().gap - 34);
    InputMouseDown(1);
    frames(1);
    InputMouseUp(1);
    EXPECT_EQ(clicked->selected, GetParam().selected && GetParam().owned);
    EXPECT_EQ(other->selected, GetParam().selected);
    EXPECT_EQ(offscreen->selected, 0);
    EXPECT_EQ(waiting->selected, 0);
    EXPECT_EQ(tank->selected, 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoubleClick,
                         ::testing::Values(ClickCase{150, 1, 1}, ClickCase{250, 1, 0},
                                           ClickCase{150, 0, 0}));

TEST_F(Match, ControlGroupsStoreAndRecallBarracks)
{
    auto b1 = std::make_shared<TUnit>(), b2 = std::make_shared<TUnit>();
    auto tower = std::make_shared<TUnit>();
    b1->unittype = b2->unittype = "baracks";
    tower->unittype = "tower";
    b1->selected = tower->selected = 1;
    tableadd(buildings, nobuildings, b1);
    tableadd(buildings, nobuildings, b2);
    tableadd(buildings, nobuildings, tower);
    InputKeyDown(VK_LCONTROL);
    InputKeyDown(VK_0 + 3);
    frames(1);
    EXPECT_EQ(groupsize[3][0], 1);
    EXPECT_EQ(groups[3][1], b1);
    EXPECT_EQ(shown("control group set!"), 1);
    EXPECT_EQ(GetString(afises[1]->obj, netkind), "") << "shown here only";
    frames(1);
    EXPECT_EQ(shown("control group set!"), 1) << "a held key acts once";

    b1->selected = 0;
    nselected = 1;
    InputKeyDown(VK_0 + 3);
    InputKeyDown(VK_0 + 5); // the lowest held digit wins
    frames(1);
    EXPECT_EQ(b1->selected, 1);
    EXPECT_EQ(b2->selected, 0);
    EXPECT_EQ(nselected, 0);
}

// The press that was down when a group was recalled opens no selection box,
// which would otherwise deselect what the recall just selected.
TEST_F(Match, RecallWithTheButtonDownOpensNoBox)
{
    auto b = std::make_shared<TUnit>();
    b->unittype = "baracks";
    groups[2][1] = b;
    groupsize[2][0] = 1;
    InputPointer(300, 200);
    InputMouseDown(1);
    InputKeyDown(VK_0 + 2);
    frames(1);
    EXPECT_EQ(b->selected, 1);
    InputPointer(400, 300);
    frames(2);
    EXPECT_EQ(dragging, 0);
}

TEST_F(Match, StoringWithNothingSelectedStoresAnEmptyGroup)
{
    groupsize[4][0] = 2;
    InputKeyDown(VK_LCONTROL);
    InputKeyDown(VK_0 + 4);
    frames(1);
    EXPECT_EQ(groupsize[4][0], 0);
}

TEST_F(Match, SelectionBoxFollowsTheDrag)
{
    camx = -300;
    camy = -300;
    InputPointer(200, 100);
    frames(1);
    InputMouseDown(1);
    frames(1);
    InputPointer(300, 250);
    frames(1);
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(selleft, 500);
    EXPECT_EQ(seltop, 400);
    EXPECT_EQ(selright, 600);
    EXPECT_EQ(selbottom, 550);
    // Dragged over the minimap the box stays open and the view stays put.
    InputPointer(50, 430);
    frames(1);
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(camx, -300);
    EXPECT_EQ(camy, -300);
    InputMouseUp(1);
    frames(1);
    EXPECT_EQ(dragging, 0);
}

TEST_F(Match, PressOnTheMinimapMovesTheViewWithoutABox)
{
    InputPointer(50, 430);
    frames(1);
    InputMouseDown(1);
    frames(2);
    EXPECT_EQ(dragging, 0);
    EXPECT_EQ(camx, int(320 - 50 * 0.3f * 200));
    EXPECT_EQ(camy, int(240 - 50 * 0.3f * 200));
    EXPECT_EQ(dragx1, 50 - camx);
}

TEST_F(Match, MinimapPressIsIgnoredWhileABoxIsOpenOrAfterARecall)
{
    // (x, y): the world point where the press began.
    const struct { const char *what; int dragging, nodrag, x, y; } cases[] = {
        {"box open", 1, 0, 500, 500}, {"press taken by a recall", 0, 1, 350, 730}};
    for (auto c : cases) {
        camx = camy = -300;
        dragx1 = c.x;
        dragy1 = c.y;
        dragging = c.dragging;
        nodrag = c.nodrag;
        clickstate = 0; // not the second press of a double click
        InputPointer(50, 430);
        InputMouseDown(1);
        frames(1);
        EXPECT_EQ(camx, -300) << c.what;
        EXPECT_EQ(camy, -300) << c.what;
        InputMouseUp(1);
        frames(1);
    }
}

TEST_F(Match, NodragBlocksTheBoxUntilRelease)
{
    InputPointer(300, 200);
    nodrag = 1;
    InputMouseDown(1);
    frames(2);
    EXPECT_EQ(dragging, 0);
    InputMouseUp(1);
    frames(1);
    EXPECT_EQ(nodrag, 0);
}

TEST_F(Match, WorldPassRecountsUnitsAndTrimsTheBuildingTable)
{
    localplayer->totu = 7; // the units count themselves again every frame
    int base = nobuildings; // the local starting base
    for (int i = 0; i < 4; i++)
        tableadd(buildings, nobuildings, std::make_shared<TUnit>());
    tableclear(buildings, base + 2);
    tableclear(buildings, base + 3);
    tableclear(buildings, base + 4);
    frames(1);
    EXPECT_EQ(localplayer->totu, 0);
    EXPECT_EQ(nobuildings, base + 1) << "the trailing empty entries are cut";
    frames(1);
    EXPECT_EQ(GetInt(localplayer->obj, 13), 0) << "and the others see the count";
}

TEST_F(Match, OccupancySweepClearsDeadAndDepartedUnits)
{
    auto stay = std::make_shared<TUnit>(), dead = std::make_shared<TUnit>();
    auto gone = std::make_shared<TUnit>(), big = std::make_shared<TUnit>();
    stay->life = dead->life = 0;
    stay->life = gone->life = big->life = 10;
    stay->x = 45;
    stay->y = 60; // on tile (1, 2), bottom border
    gone->x = 200;
    gone->y = 200;
    big->x = 100;
    big->y = 100;
    big->sz = 2; // reaches two tiles around its own
    settile(1, 2, stay);
    settile(3, 3, dead);
    settile(9, 9, gone);
    settile(5, 5, big);
    occupancysweep();
    EXPECT_EQ(tileat(1, 2), stay);
    EXPECT_EQ(tileat(3, 3), nullptr);
    EXPECT_EQ(tileat(9, 9), nullptr);
    EXPECT_EQ(tileat(5, 5), big);
}

struct MoneyCase {
    const char *what;
    int digit;
    int shiftfirst; // Left Shift held when the digit goes down
    float mine, enemys;
};
static void PrintTo(const MoneyCase &c, std::ostream *os) { *os << c.what; }

class MoneyKeys : public MatchTest, public ::testing::WithParamInterface<MoneyCase> {};

// The digit goes down (with or without Shift), then Shift is held for a
// frame of its own: only Shift held with the digit pressed counts.
TEST_P(MoneyKeys, OnlyShiftHeldWithTheDigitCounts)
{
    const MoneyCase &c = GetParam();
    auto enemy = TPlayer::CPlayer(900, 900, 1, 1, 1, 1, 1, 0, nullptr);
    localplayer->tarpl = enemy;
    if (c.shiftfirst)
        InputKeyDown(VK_LSHIFT);
    InputKeyDown(c.digit);
    frames(1);
    InputKeyUp(c.digit);
    InputKeyDown(VK_LSHIFT);
    frames(1);
    InputKeyUp(VK_LSHIFT);
    frames(1);
    EXPECT_FLOAT_EQ(localplayer->Money, c.mine) << c.what;
    EXPECT_FLOAT_EQ(enemy->Money, c.enemys) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyKeys,
    // the local user starts with 130: 230 less its starting barracks (no mines)
    ::testing::Values(MoneyCase{"shift+0 flips the local money", VK_0, 1, 100000 - 130, 230},
                      MoneyCase{"0 then shift does nothing", VK_0, 0, 130, 230},
                      MoneyCase{"shift+9 pays the enemy", VK_9, 1, 130, 330},
                      MoneyCase{"9 then shift does nothing", VK_9, 0, 130, 230}));

TEST_F(Match, F7LeavesAndTearsTheMatchDown)
{
    auto remote = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 1, 1, nullptr);
    tableadd(buildings, nobuildings, std::make_shared<TUnit>());
    tableadd(rbuildings, norbuildings, std::make_shared<TUnit>());
    settile(4, 4, std::make_shared<TUnit>());
    blocked[7][7] = 1;
    tilemark[8][8] = 1;
    tilemark2[8][8] = 1;
    nomines = 3;
    auto obj = localplayer->obj;
    EXPECT_TRUE(frames(2));
    InputKeyDown(VK_F7);
    EXPECT_FALSE(frames(1));
    auto me = localplayer;
    endmatch();
    EXPECT_EQ(me->IsDead, 1);
    EXPECT_EQ(nobuildings, 0);
    EXPECT_EQ(norbuildings, 0);
    EXPECT_EQ(noplayers, 0);
    EXPECT_EQ(nomines, 0);
    EXPECT_EQ(tileat(4, 4), nullptr);
    EXPECT_EQ(blocked[7][7], 0);
    EXPECT_EQ(tilemark[8][8], 0);
    EXPECT_EQ(tilemark2[8][8], 0);
    EXPECT_EQ(ObjectState(obj), OBJ_CLOSED);
    EXPECT_NE(host, nullptr) << "a fresh host for the next game";
}

// The host's leaving ends every other machine's match: while another
// machine's player still plays, the first F7 warns and only a second one
// within the warning's life leaves.
TEST_F(Match, AHostLeavesOnASecondF7WhileOthersPlay)
{
    ishost = 1;
    auto joe = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 1, 1, nullptr);
    auto eve = TPlayer::CPlayer(0, 0, 0, 1, 1, 1, 1, 1, nullptr);
    eve->IsDead = 1; // only watches: not playing
    const std::string warning = "1 player is still playing: leaving ends their match - press F7 again to leave";
    tap(VK_F7);
    EXPECT_EQ(shown(warning), 1);
    EXPECT_TRUE(frames(2));
    // too late: the warning is over, the next press warns again
    HeadlessAdvanceClock(LEAVEAGAINMS);
    tap(VK_F7);
    EXPECT_EQ(shown(warning), 2);
    EXPECT_TRUE(frames(1)) << "a frame sees the key up";
    InputKeyDown(VK_F7);
    EXPECT_FALSE(frames(1));
    InputKeyUp(VK_F7);
    // once nobody else plays, one press leaves
    startmatch();
    joe->IsDead = 1;
    InputKeyDown(VK_F7);
    EXPECT_FALSE(frames(1));
    InputKeyUp(VK_F7);
    // a joined machine ends only its own match
    startmatch();
    joe->IsDead = 0;
    ishost = 0;
    InputKeyDown(VK_F7);
    EXPECT_FALSE(frames(1));
}

TEST_F(Match, MinimapFrameShowsTheViewRectangle)
{
    frames(1);
    int blue = 0, grey = 0;
    for (const DrawRecord &d : HeadlessLastFrame()) {
        if (d.kind == "line" && d.r == 0 && d.g == 64 && d.b == 255) {
            blue++;
            EXPECT_TRUE(d.x == 44 || d.x == 55) << d.x;
            EXPECT_TRUE(d.y == 426 || d.y == 434) << d.y;
        }
        if (d.kind == "rect" && d.r == 20 && d.x == 0 && d.y == 380 && d.w == 100)
            grey++;
    }
    EXPECT_EQ(blue, 4);
    EXPECT_EQ(grey, 1);
}

TEST_F(Match, AutopanCyclesThroughLivingPlayersEveryTenSeconds)
{
    auto b = TPlayer::CPlayer(600, 600, 1, 1, 1, 1, 1, 0, nullptr);
    auto c = TPlayer::CPlayer(1200, 900, 1, 1, 1, 1, 1, 0, nullptr);
    b->IsDead = 1;
    autopan = 1;
    std::vector<TPlayer *> seen;
    for (int i = 0; i < 4; i++) {
        HeadlessAdvanceClock(10001);
        frames(1);
        seen.push_back(panplayer.get());
    }
    EXPECT_EQ(seen[0], localplayer.get());
    EXPECT_EQ(seen[1], c.get());
    EXPECT_EQ(seen[2], localplayer.get());
    // The view closes in on the followed player's start.
    HeadlessAdvanceClock(2600);
    frames(200);
    EXPECT_NEAR(320 - camx, panx, 40);
    EXPECT_NEAR(240 - camy, pany, 40);
}

TEST_F(Match, AutopanFollowsAnAttackingComputer)
{
    auto c = TPlayer::CPlayer(1200, 900, 1, 1, 1, 1, 1, 0, nullptr);
    c->Name = "team 2"; // not the user's side, or it would drop its enemy
    c->tarpl = localplayer; // a computer with an enemy keeps its attack state
    c->atk = 1;
    c->xa = 1500;
    c->ya = 1300;
    autopan = 1;
    HeadlessAdvanceClock(2501);
    c->tim = Milliseconds(); // its defence, which ends the alarm, is not due yet
    frames(1);
    EXPECT_EQ(panplayer, c);
    EXPECT_EQ(panx, 1500);
    EXPECT_EQ(pany, 1300);
    HeadlessAdvanceClock(10001);
    c->tim = Milliseconds();
    frames(1);
    EXPECT_EQ(panplayer, c) << "the ten-second round waits while it attacks";
}

TEST_F(Match, ChatLinesAreShownAndAgeEveryFrame)
{
    tap(VK_RETURN);
    type("gg");
    tap(VK_RETURN);
    ASSERT_NE(afises[1], nullptr);
    float before = afises[1]->timer;
    frames(10);
    EXPECT_NEAR(afises[1]->timer, before - 10, 2);
    bool drawn = false;
    for (const DrawRecord &d : HeadlessLastFrame())
        drawn = drawn || (d.kind == "text" && d.text == "gg" && d.x == 20 && d.y == 4);
    EXPECT_TRUE(drawn);
    frames(300);
    EXPECT_EQ(afises[1], nullptr);
}

TEST_F(Match, MinimapIsReplottedEvery800ms)
{
    int redraws = 0;
    for (int i = 0; i < 120; i++) { // two seconds at 60 frames per second
        frames(1);
        redraws += minimapredraw;
    }
    EXPECT_GE(redraws, 2);
    EXPECT_LE(redraws, 3);
}

TEST_F(Match, MotionBlurReplacesTheClear)
{
    struct Case { int blur; const char *first; } cases[] = {{0, "cls"}, {1, "rect"}};
    for (auto c : cases) {
        motionblur = c.blur;
        frames(1);
        ASSERT_FALSE(HeadlessDrawList().empty());
        const DrawRecord &d = HeadlessDrawList().front();
        EXPECT_EQ(d.kind, c.first);
        if (c.blur) {
            EXPECT_FLOAT_EQ(d.alpha, 0.75f);
            EXPECT_EQ(d.blend, BLEND_ALPHA);
            EXPECT_FLOAT_EQ(d.w, 1920);
            EXPECT_FLOAT_EQ(d.x, -640);
        }
    }
    motionblur = 0;
}

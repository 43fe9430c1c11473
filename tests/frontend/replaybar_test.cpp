// Watching a recording: the bar's keys, which frames a fast playback shows,
// the jump ahead, and a refused file that leaves the user's settings alone.
#include "world/worldfixture.h"

#include <algorithm>

#include "frontend/replayview.h"
#include "maps/maps_fixture.h"
#include "net/lobby.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "players/player.h"
#include "players/hostlobby.h"
#include "world/match.h"
#include "world/replaymatch.h"

namespace {

// SetUp records 2400 frames of a match against the computer on the map "tiny" (40 s at 60 frames a
// second, hence the total 0:40). It then clears the record path so playback is not recorded again,
// and resets the world. Next it opens the recording, installs the bar as the show hook with a
// fresh bar state, clears input and starts the match, which now plays back.
class ReplayBarTest : public WorldTest {
protected:
    ScratchFolder folder;

    void SetUp() override
    {
        WorldTest::SetUp();
        SeedRandom(2);
        myname = "user";
        ASSERT_NE(hostagainstcomputer("tiny"), nullptr);
        replayrecordpath = "m.vxrep";
        startmatch();
        for (int f = 0; f < 2400; f++)
            ASSERT_EQ(matchframe(), 1);
        endmatch();
        replayrecordpath.clear();
        resetworld();
        std::string why;
        ASSERT_TRUE(replayopen("m.vxrep", false, why)) << why;
        replaybar = TReplayBar();
        SetShowHook(replaybarhook);
        InputReset();
        startmatch();
    }
    void TearDown() override
    {
        SetShowHook(nullptr);
        resetreplay();
        resetlobby();
        WorldTest::TearDown();
    }
    // The key is down for exactly one replaybarkeys call, so each press changes the bar once.
    void press(int vk)
    {
        InputKeyDown(vk);
        replaybarkeys();
        InputKeyUp(vk);
    }
    // Frames run, and how many of them were shown.
    int run(int frames)
    {
        int before = HeadlessFramesShown();
        for (int f = 0; f < frames && ReplayPlayState() == PLAY_ON; f++)
            matchframe();
        return HeadlessFramesShown() - before;
    }
    bool bartext(const std::string &part)
    {
        for (const DrawRecord &r : HeadlessLastFrame())
            if (r.kind == "text" && r.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ReplayBarTest, SpeedKeysDoubleAndHalveWithinOneToEight)
{
    // Plus keys, main and keypad, double the speed up to 8 and stay there. Minus keys halve it
    // down to 1 and stay there.
    const int presses[] = {VK_OEM_PLUS, VK_ADD, VK_OEM_PLUS, VK_OEM_PLUS, VK_OEM_MINUS, VK_SUBTRACT, VK_OEM_MINUS, VK_OEM_MINUS};
    const int speeds[] = {2, 4, 8, 8, 4, 2, 1, 1};
    for (int i = 0; i < 8; i++) {
        press(presses[i]);
        EXPECT_EQ(replaybar.speed, speeds[i]) << i;
    }
}

TEST_F(ReplayBarTest, FastPlaybackShowsOneFrameInSpeed)
{
    // At x1 all 40 frames are shown. After two presses, x4 shows 10 of 40.
    EXPECT_EQ(run(40), 40);
    EXPECT_TRUE(bartext("playing x1")) << "the bar is drawn over the match";
    EXPECT_TRUE(bartext(" / 0:40")) << "elapsed / total";
    press(VK_OEM_PLUS);
    press(VK_OEM_PLUS);
    EXPECT_EQ(run(40), 10);
    EXPECT_TRUE(bartext("playing x4"));
    EXPECT_EQ(ReplayPlayState(), PLAY_ON) << ReplayWhy();
}

TEST_F(ReplayBarTest, JumpRunsThirtySecondsUnseen)
{
    run(60);
    long long at = ReplayFrames();
    press(VK_RIGHT);
    // After 60 frames, the target is 1800 frames (30 s) past the last frame shown, which is one
    // before ReplayFrames.
    EXPECT_EQ(replaybar.jumpto, at - 1 + 30 * 60) << "30 s after the frame shown last";
    // The first 1799 frames of the jump show nothing. The next frame is shown, and playback stays
    // on.
    EXPECT_EQ(run(30 * 60 - 1), 0) << "nothing shown on the way";
    EXPECT_EQ(run(1), 1);
    EXPECT_EQ(ReplayFrames(), at + 30 * 60);
    EXPECT_EQ(ReplayPlayState(), PLAY_ON) << "the jump plays every frame: " << ReplayWhy();
}

TEST_F(ReplayBarTest, SpacePausesAndF7Leaves)
{
    run(10);
    press(VK_SPACE);
    EXPECT_TRUE(replaybar.paused);
    // One frame while paused is needed for the bar to draw "paused" and keep the frame it stopped
    // on.
    run(1);
    EXPECT_TRUE(bartext("paused"));
    EXPECT_NE(replaybar.still, nullptr) << "the frame it stopped on stays";
    press(VK_SPACE);
    EXPECT_FALSE(replaybar.paused);
    EXPECT_FALSE(replaybar.leave);
    press(VK_F7);
    EXPECT_TRUE(replaybar.leave);
}

TEST_F(ReplayBarTest, ARefusedFileKeepsTheUsersSettings)
{
    // Playback is stopped before the bad file is tried. The file holds only the magic word, so it
    // is refused with a reason, and the name, colour and motion blur set just before must be
    // unchanged.
    ReplayStop();
    std::ofstream("bad.vxrep") << "VXREPLAY but nothing after";
    myname = "me";
    myr = 10;
    motionblur = 1;
    std::string why;
    EXPECT_FALSE(watchreplay("bad.vxrep", why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(myname, "me");
    EXPECT_EQ(myr, 10);
    EXPECT_EQ(motionblur, 1);
    // replayclock turns 4500 frames (75 s at 60 frames a second) into minutes and seconds: "1:15".
    EXPECT_EQ(replayclock(60 * 75), "1:15");
}

} // namespace

// Without an audio device the SDL backend still advances the channels with
// real time, so Playing tells the truth in a silent game.
#include "platform/sdl/sdl_audio.h"
#include "platform/sound.h"
#include "platform/wav.h"

#include <gtest/gtest.h>

static std::shared_ptr<TSound> tenthofasecond(bool loop)
{
    auto s = std::make_shared<TSound>();
    s->samples.assign(4410, 1000); // 100 ms of mono at 44100 Hz
    s->loop = loop;
    return s;
}

TEST(SdlAudio, SilentChannelsFollowRealTime)
{
    SdlAudioClose(); // no device: silent
    ASSERT_TRUE(SdlAudioSilent());
    auto once = PlaySoundEffect(tenthofasecond(false));
    auto looped = PlaySoundEffect(tenthofasecond(true));
    ASSERT_EQ(once->Playing(), 1);
    SdlAudioAdvance(5000); // the first call only starts the clock
    EXPECT_EQ(once->Playing(), 1);
    SdlAudioAdvance(5060);
    EXPECT_EQ(once->Playing(), 1);
    SdlAudioAdvance(4000); // a clock going backwards advances nothing
    EXPECT_EQ(once->Playing(), 1);
    SdlAudioAdvance(4050); // 60 + 50 ms in all: past the end
    EXPECT_EQ(once->Playing(), 0);
    SdlAudioAdvance(9000);
    EXPECT_EQ(looped->Playing(), 1);
    looped->Stop();
    SdlAudioClose();
}

// WAV decoding, channels and the mixer on synthetic sounds.
#include "image_fixture.h"
#include "platform/files.h"
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/wav.h"

#include <gtest/gtest.h>

#include <unistd.h>

// makewav builds an uncompressed WAV in memory: the RIFF, WAVE and fmt tags, a 16-byte fmt chunk
// with format 1, then a data chunk. 8-bit samples are stored as given, so callers pass unsigned
// values; other widths go in as 16-bit.
static std::vector<uint8_t> makewav(int channels, int bits, int rate, const std::vector<int> &samples)
{
    std::vector<uint8_t> data;
    for (int s : samples) {
        if (bits == 8)
            data.push_back(uint8_t(s));
        else
            Put16(data, uint16_t(int16_t(s)));
    }
    std::vector<uint8_t> w{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, uint32_t(channels));
    Put32(w, uint32_t(rate));
    // Byte rate is rate * channels * bytes per sample; for example, 44100 Hz stereo 16-bit gives
    // 176400.
    Put32(w, uint32_t(rate * channels * bits / 8));
    Put16(w, uint32_t(channels * bits / 8));
    Put16(w, uint32_t(bits));
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    Put32(w, uint32_t(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    // The RIFF size is the whole file minus its first 8 bytes, known only once the data is
    // appended, so it is patched last, low byte first, at offsets 4 to 7.
    uint32_t riff = uint32_t(w.size() - 8);
    for (int i = 0; i < 4; i++)
        w[4 + i] = uint8_t(riff >> (8 * i));
    return w;
}

// 8-bit WAV samples are unsigned with 128 as silence, so the decoder is expected to give (v - 128)
// << 8: 128 gives 0, 255 gives 127 << 8, and 0 gives -32768.
TEST(Wav, DecodesEachSampleFormat)
{
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        int channels, rate;
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit mono", makewav(1, 16, 22050, {0, 1000, -32768, 32767}), 1, 22050, {0, 1000, -32768, 32767}},
        {"16-bit stereo", makewav(2, 16, 44100, {1, -1, 2, -2}), 2, 44100, {1, -1, 2, -2}},
        {"8-bit mono is unsigned", makewav(1, 8, 8000, {128, 255, 0}), 1, 8000, {0, 127 << 8, -32768}},
        {"8-bit stereo", makewav(2, 8, 11025, {128, 0}), 2, 11025, {0, -32768}},
    };
    for (auto &c : cases) {
        TSound s;
        ASSERT_TRUE(DecodeWAV(c.bytes.data(), c.bytes.size(), s)) << c.what;
        EXPECT_EQ(s.channels, c.channels) << c.what;
        EXPECT_EQ(s.rate, c.rate) << c.what;
        EXPECT_EQ(s.samples, c.samples) << c.what;
    }
}

// Each refused case changes one field of a good file. Offset 0 is the RIFF tag, 20 the format
// code, 22 the channel count, 24 and 25 the low bytes of the rate (22050 fits in them), 34 the
// bits per sample, and 19 the top byte of the fmt size. Cutting to 36 bytes ends the file before
// the data tag.
TEST(Wav, BadChunksAreRefusedOrCut)
{
    std::vector<uint8_t> good = makewav(1, 16, 22050, {1, 2, 3, 4});
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"empty", {}},
        {"not riff", WithByte(good, 0, 'X')},
        {"compressed", WithByte(good, 20, 2)},
        {"24-bit", WithByte(good, 34, 24)},
        {"six channels", WithByte(good, 22, 6)},
        {"rate zero", WithByte(WithByte(good, 24, 0), 25, 0)},
        {"no data chunk", CutBytes(good, 36)},
        {"huge fmt chunk", WithByte(good, 19, 0x7f)},
    };
    for (auto &c : refused) {
        TSound s;
        EXPECT_FALSE(DecodeWAV(c.bytes.data(), c.bytes.size(), s)) << c.what;
    }
    // a data chunk claiming more than the file holds keeps the whole frames there
    TSound s;
    // Byte 43 is the top byte of the data size, so the chunk claims far more than exists. Cutting
    // 3 bytes leaves 5 of the 8 data bytes, and only two whole 2-byte frames, 1 and 2, survive.
    std::vector<uint8_t> truncated = CutBytes(WithByte(good, 43, 0x10), good.size() - 3);
    ASSERT_TRUE(DecodeWAV(truncated.data(), truncated.size(), s));
    EXPECT_EQ(s.samples, (std::vector<int16_t>{1, 2}));
    // an unknown odd-sized chunk before fmt is skipped with its pad byte
    std::vector<uint8_t> padded(good.begin(), good.begin() + 12);
    // The junk chunk declares 3 bytes and is followed by one pad byte, so the decoder must round
    // the skip up to an even length to find fmt.
    padded.insert(padded.end(), {'j', 'u', 'n', 'k', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    padded.insert(padded.end(), good.begin() + 12, good.end());
    ASSERT_TRUE(DecodeWAV(padded.data(), padded.size(), s));
    EXPECT_EQ(s.samples.size(), 4u);
}

// Bytes registered under a name are found before the filesystem. The loop flag comes from the
// SOUND_LOOP argument, not the file, so the same name loads once looping and once not. A name
// found nowhere, or bytes that fail to decode, give nullptr.
TEST(Sound, LoadsEmbeddedFirstThenFromDisk)
{
    FreshDisplay();
    RegisterBytes("beep.wav", makewav(1, 16, 44100, {5, 6}));
    auto s = LoadSoundEffect("beep.wav", SOUND_LOOP);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(LoadSoundEffect("beep.wav")->loop);
    // The process id in the file name keeps parallel runs from writing the same file.
    std::string path = "sound_test_" + std::to_string(getpid()) + ".wav";
    TStream st;
    for (uint8_t b : makewav(2, 8, 8000, {1, 2, 3, 4}))
        st.bytes.push_back(b);
    ASSERT_TRUE(WriteFile(path, st));
    auto disk = LoadSoundEffect(path);
    DeleteFile(path);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->channels, 2);
    EXPECT_EQ(LoadSoundEffect("no_such_sound.wav"), nullptr);
    RegisterBytes("bad.wav", {'R', 'I', 'F', 'F'});
    EXPECT_EQ(LoadSoundEffect("bad.wav"), nullptr);
}

// A sound of `n` frames at the mixer's rate, every sample `value`.
static std::shared_ptr<TSound> constant(int n, int value, bool loop = false, int channels = 1)
{
    auto s = std::make_shared<TSound>();
    s->channels = channels;
    s->rate = MIX_RATE;
    s->loop = loop;
    s->samples.assign(size_t(n) * channels, int16_t(value));
    return s;
}

static std::vector<int16_t> mix(int frames)
{
    // The buffer is filled with 12345 first, so any frame the mixer leaves unwritten shows up. The
    // samples are interleaved stereo: left at even indexes, right at odd.
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    MixAudio(out.data(), frames);
    return out;
}

// Pan scales only the side it leans away from, by 1 - |pan|: -1 silences the right, 1 the left,
// and 0.5 halves the left. Each case reads frame 2 (out[4], out[5]).
TEST(Mixer, VolumeAndPanScaleEachSide)
{
    struct Case {
        float volume, pan;
        int left, right;
    } cases[] = {
        {1, 0, 10000, 10000}, {0.5f, 0, 5000, 5000}, {1, -1, 10000, 0},
        {1, 1, 0, 10000},     {1, 0.5f, 5000, 10000}, {0, 0, 0, 0},
    };
    for (auto &c : cases) {
        FreshDisplay();
        ResetSound();
        auto ch = PlaySoundEffect(constant(100, 10000));
        ch->SetVolume(c.volume);
        ch->SetPan(c.pan);
        auto out = mix(10);
        EXPECT_EQ(out[4], c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(out[5], c.right) << c.volume << " " << c.pan;
    }
}

// A stereo sound keeps its two sides apart, each scaled by its side's volume.
TEST(Mixer, StereoSidesStayApart)
{
    FreshDisplay();
    ResetSound();
    auto s = constant(100, 0, false, 2);
    for (size_t i = 0; i < s->samples.size(); i += 2) {
        s->samples[i] = 1000;
        s->samples[i + 1] = -3000;
    }
    // Pan 0.5 halves the left side (1000 to 500) and leaves the right side's -3000 untouched.
    PlaySoundEffect(s)->SetPan(0.5f); // the left side at half
    auto out = mix(4);
    EXPECT_EQ(out[2], 500);
    EXPECT_EQ(out[3], -3000);
}

// Halves round away from zero on both sides of the wave (what std::lround does).
TEST(Mixer, HalfSamplesRoundAwayFromZero)
{
    for (int value : {3, -3, 1, -1}) {
        FreshDisplay();
        ResetSound();
        PlaySoundEffect(constant(100, value))->SetVolume(0.5f);
        auto out = mix(4);
        // For example, 3 at half volume is 1.5, which rounds to 2; -3 gives -2; 1 and -1 give 1
        // and -1.
        int want = value / 2 + (value > 0 ? 1 : -1);
        EXPECT_EQ(out[2], want) << value;
        EXPECT_EQ(out[3], want) << value;
    }
}

TEST(Mixer, ChannelsAddAndSaturate)
{
    FreshDisplay();
    ResetSound();
    PlaySoundEffect(constant(100, 1000));
    PlaySoundEffect(constant(100, 2000));
    EXPECT_EQ(mix(4)[0], 3000);
    ResetSound();
    for (int i = 0; i < 20; i++)
        PlaySoundEffect(constant(100, 30000));
    for (int i = 0; i < 20; i++)
        PlaySoundEffect(constant(100, -30000))->SetPan(1);
    // Channels are summed before clamping. Left: twenty channels of 30000 reach 600000 and clamp
    // to 32767. Right: the centred +600000 and the right-panned -600000 cancel to exactly 0.
    auto out = mix(4);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 0);
    ResetSound();
    EXPECT_EQ(mix(4)[0], 0); // silence when nothing plays
}

TEST(Mixer, RateResamplesWithInterpolation)
{
    FreshDisplay();
    ResetSound();
    auto ramp = std::make_shared<TSound>();
    ramp->rate = MIX_RATE;
    for (int i = 0; i < 100; i++)
        ramp->samples.push_back(int16_t(i * 100));
    auto ch = PlaySoundEffect(ramp);
    // At rate 0.5, frame i reads position i/2, and linear interpolation between samples 100 apart
    // gives i * 50. After six frames the position is 3, so at rate 2 the next frames read samples
    // 3 and 5, giving 300 and 500.
    ch->SetRate(0.5f);
    auto out = mix(6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(out[i * 2], i * 50) << i; // halfway values between samples
    ch->SetRate(2);
    out = mix(3);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[2], 500);
    // a sound at half the mixer rate plays each sample over two frames
    ResetSound();
    // A sound at half the mixer rate also steps half a sample per frame: frame 1 reads 50 and
    // frame 2 reads 100.
    ramp->rate = MIX_RATE / 2;
    PlaySoundEffect(ramp);
    out = mix(3);
    EXPECT_EQ(out[2], 50);
    EXPECT_EQ(out[4], 100);
}

TEST(Mixer, LoopsSeamlesslyAndOneShotsEnd)
{
    FreshDisplay();
    ResetSound();
    auto s = std::make_shared<TSound>();
    s->samples = {100, 200, 300};
    s->loop = true;
    auto looped = PlaySoundEffect(s);
    // The loop wraps from the last sample straight back to the first with no gap frame.
    auto out = mix(7);
    int want[] = {100, 200, 300, 100, 200, 300, 100};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(out[i * 2], want[i]) << i;
    EXPECT_TRUE(looped->Playing());
    looped->Stop();
    EXPECT_FALSE(looped->Playing());

    auto once = PlaySoundEffect(constant(3, 700));
    out = mix(5);
    // The 3-frame one-shot still sounds in frame 2 (out[4]), is silent in frame 3 (out[6]), and
    // has stopped Playing.
    EXPECT_EQ(out[4], 700);
    EXPECT_EQ(out[6], 0);
    EXPECT_FALSE(once->Playing());
}

// Playing follows the headless clock, not the mixer. The test expects 30 ShowFrame calls to reach
// the 500 ms sound's end, and 29 not to. At rate 2 the sound lasts 250 ms: 249 ms in it is still
// playing, 251 ms in it is not.
TEST(Sound, PlayingFollowsTheVirtualClock)
{
    FreshDisplay();
    ResetSound();
    auto ch = PlaySoundEffect(constant(MIX_RATE / 2, 1)); // half a second
    for (int i = 0; i < 29; i++)
        ShowFrame();
    EXPECT_TRUE(ch->Playing());
    ShowFrame(); // 30 frames = 500 ms
    EXPECT_FALSE(ch->Playing());
    ch = PlaySoundEffect(constant(MIX_RATE / 2, 1));
    ch->SetRate(2);
    HeadlessAdvanceClock(249);
    EXPECT_TRUE(ch->Playing());
    HeadlessAdvanceClock(2);
    EXPECT_FALSE(ch->Playing());
}

TEST(Sound, ChannelsCanBeReusedAndNullIsSafe)
{
    FreshDisplay();
    ResetSound();
    auto ch = AllocateChannel();
    ASSERT_NE(ch, nullptr);
    EXPECT_FALSE(ch->Playing());
    auto s = constant(MIX_RATE, 1);
    // Passing a channel returns that same channel and restarts the sound on it. After one more
    // frame plus 990 ms, the one-second sound is therefore still playing.
    EXPECT_EQ(PlaySoundEffect(s, ch), ch);
    ShowFrame();
    EXPECT_EQ(PlaySoundEffect(s, ch), ch); // restarts on the same channel
    HeadlessAdvanceClock(990);
    EXPECT_TRUE(ch->Playing());
    auto other = PlaySoundEffect(s);
    EXPECT_NE(other, ch);
    // A null sound still yields a non-null channel, which never reports playing.
    auto none = PlaySoundEffect(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->Playing());
}

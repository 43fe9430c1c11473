// The music folder: what is played, what is skipped and said, and songs
// following each other through the frame step.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontend/music.h"
#include "maps/maps_fixture.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/wav.h"
#include "world/world.h"

namespace fs = std::filesystem;

// A PCM WAV: 16-bit mono 44100 Hz, `frames` samples; `claim` overrides the
// data chunk's length as the header states it.
static std::string Wav(int frames, long claim = -1)
{
    // Builds the 44-byte header and then the samples. The RIFF length is 36 plus the data bytes.
    // The fmt chunk is 16 bytes: PCM format 1, one channel, 44100 Hz, byte rate 88200 (44100 x 2),
    // block align 2, 16 bits. For example, Wav(100) has 200 data bytes, a RIFF length of 236 and a
    // file length of 244.
    std::string out = "RIFF";
    // Little-endian, lowest byte first, as RIFF requires.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            out += char(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        out += char(v);
        out += char(v >> 8);
    };
    uint32_t bytes = uint32_t(frames) * 2;
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(88200);
    put16(2);
    put16(16);
    out += "data";
    // With a claim, the header states that length while only frames x 2 bytes follow. For example,
    // Wav(100, 1 << 20) promises 1048576 bytes but holds 200.
    put32(claim >= 0 ? uint32_t(claim) : bytes);
    out.append(bytes, '\x10');
    return out;
}

static void Write(const std::string &path, const std::string &bytes)
{
    // Binary mode, and any existing file is truncated, so Write can replace a good song with junk.
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

class MusicTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    void SetUp() override
    {
        // The headless display must be open before the music channel is allocated. Seed 7 fixes
        // which song is picked.
        UseBackend(BackendKind::Headless);
        OpenDisplay(640, 480, 0, 60);
        resetworld();
        resetmusic();
        allocatemusicchannel();
        SeedRandom(7);
    }
    void TearDown() override
    {
        resetmusic();
        resetworld();
    }
};

TEST_F(MusicTest, MissingFolderIsCreatedAndTheGameIsSilent)
{
    loadmusic();
    EXPECT_TRUE(fs::is_directory("MUSIC"));
    EXPECT_EQ(nosongs, 0);
    EXPECT_EQ(musicnote, "");
    // Ten frames and shown frames with no songs must never start the channel.
    for (int i = 0; i < 10; i++) {
        musicstep();
        ShowFrame(0);
    }
    EXPECT_EQ(musicchannel->Playing(), 0);
}

TEST_F(MusicTest, FolderThatCannotBeMadeLeavesTheGameSilentWithAMessage)
{
    // A plain file named MUSIC stops the folder from being made. The error goes to stderr and a
    // "no music" note goes to the menu.
    Write("MUSIC", "a file where the folder should be");
    testing::internal::CaptureStderr();
    loadmusic();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot create"), std::string::npos);
    EXPECT_NE(musicnote.find("no music"), std::string::npos);
    EXPECT_EQ(nosongs, 0);
    musicstep();
    EXPECT_EQ(musicchannel->Playing(), 0);
}

TEST_F(MusicTest, BadFilesAreSkippedWithALineEach)
{
    fs::create_directory("MUSIC");
    Write("MUSIC/good.wav", Wav(100));
    // The extension match is case-sensitive: .WAV is neither loaded nor counted as skipped, and
    // neither is the .txt file.
    Write("MUSIC/a.WAV", Wav(100));             // other extension: not music, not reported
    Write("MUSIC/notes.txt", "hello");
    fs::create_directory("MUSIC/d.wav");        // a folder
    // A FIFO with no writer. If it cannot be made, the test stops rather than checking a skip
    // count of the wrong size.
    ASSERT_EQ(mkfifo("MUSIC/p.wav", 0600), 0);  // opening it for reading would block
    Write("MUSIC/.wav", "plain text, no sound");
    Write("MUSIC/cut.wav", Wav(100, 1 << 20));  // promises more than it holds
    Write("MUSIC/empty.wav", Wav(0));
    Write("MUSIC/big.wav", Wav(100));
    // 300 MiB (314572800 bytes), grown as a sparse file.
    fs::resize_file("MUSIC/big.wav", 300ull << 20); // sparse: no disk used
    testing::internal::CaptureStderr();
    loadmusic();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nosongs, 1);
    // Songs are stored with absolute paths and numbered from 1.
    EXPECT_EQ(songs[1]->path, fs::current_path().string() + "/MUSIC/good.wav");
    EXPECT_EQ(musicskipped, 6);
    EXPECT_EQ(musicnote, "6 files in MUSIC skipped");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 6) << err;
    // "/.wav" is searched with its slash so it matches only the file named .wav; no other name
    // here contains that text.
    for (const char *name : {"d.wav", "p.wav", "/.wav", "cut.wav", "empty.wav", "big.wav"})
        EXPECT_NE(err.find(name), std::string::npos) << name;
    EXPECT_EQ(err.find("a.WAV"), std::string::npos);
}

TEST_F(MusicTest, CheckSaysWhyAFileCannotPlay)
{
    Write("good.wav", Wav(10));
    Write("junk.wav", "RIFF....WAVE");
    Write("empty.wav", Wav(0));
    // The header claims 400 data bytes, but only 20 follow.
    Write("cut.wav", Wav(10, 400));
    int frames = 0;
    EXPECT_EQ(checksong("good.wav", &frames), "");
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(checksong("junk.wav"), "is not a PCM WAV file");
    EXPECT_EQ(checksong("empty.wav"), "holds no samples");
    EXPECT_EQ(checksong("cut.wav"), "is cut short");
    EXPECT_EQ(checksong("missing.wav"), "cannot be read");
}

TEST_F(MusicTest, AtMost300Songs)
{
    fs::create_directory("MUSIC");
    std::string wav = Wav(10);
    // Names song1000 to song1300 give 301 files, one past the limit. The one reported as skipped
    // is song1300, and the note uses the singular "file".
    for (int i = 0; i < 301; i++)
        Write("MUSIC/song" + std::to_string(1000 + i) + ".wav", wav);
    testing::internal::CaptureStderr();
    loadmusic();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nosongs, 300);
    EXPECT_EQ(musicskipped, 1);
    EXPECT_EQ(musicnote, "1 file in MUSIC skipped");
    EXPECT_NE(err.find("song1300.wav"), std::string::npos);
}

// Runs frames until the music channel has started `starts` songs; bounded in
// frames and in real time, since decoding runs on its own thread.
static int SongStarts(int starts, int frames = 5000)
{
    // A song start is counted on each change of Playing() from 0 to nonzero. The 20-second
    // deadline and the 200-microsecond sleep each frame give the decoding thread time without
    // letting a hung decoder stall the test.
    int seen = 0, was = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < frames && seen < starts && std::chrono::steady_clock::now() < until; i++) {
        musicstep();
        int now = musicchannel->Playing();
        if (now && !was)
            seen++;
        was = now;
        ShowFrame(0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return seen;
}

TEST_F(MusicTest, OneSongPlaysAgainEachTimeItEnds)
{
    fs::create_directory("MUSIC");
    // 4410 samples at 44100 Hz last 0.1 s, about six frames at 60 frames a second. Three starts
    // mean the one song was chosen again after ending twice.
    Write("MUSIC/only.wav", Wav(4410)); // a tenth of a second, six frames
    loadmusic();
    ASSERT_EQ(nosongs, 1);
    EXPECT_EQ(musicchannel->sound, nullptr); // nothing decoded before it is chosen
    EXPECT_EQ(SongStarts(3), 3);
    ASSERT_TRUE(musicchannel->sound);
    EXPECT_EQ(musicchannel->sound->Frames(), 4410u);
}

TEST_F(MusicTest, AFileSpoiltAfterStartUpIsNotPlayed)
{
    fs::create_directory("MUSIC");
    Write("MUSIC/gone.wav", Wav(4410));
    loadmusic();
    ASSERT_EQ(nosongs, 1);
    // The file passed at load time and is then overwritten with text. Over 300 frames it must
    // never start.
    Write("MUSIC/gone.wav", "no longer a sound");
    EXPECT_EQ(SongStarts(1, 300), 0);
    EXPECT_EQ(musicchannel->Playing(), 0);
}

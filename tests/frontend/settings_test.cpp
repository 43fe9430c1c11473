// The settings file: every setting survives a save and a load, a damaged
// file keeps what it can and never stops the game, and writes are whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/options.h"
#include "frontend/settings.h"
#include "net/connect.h"
#include "platform/display.h"
#include "world/world.h"

namespace fs = std::filesystem;

// Compares field by field, covering every setting that Changed moves.
static bool Same(const TSettings &a, const TSettings &b)
{
    return a.compression == b.compression && a.stars == b.stars && a.motionblur == b.motionblur &&
           a.gfxquality == b.gfxquality && a.fullscreen == b.fullscreen && a.windoww == b.windoww &&
           a.windowh == b.windowh && a.name == b.name && a.address == b.address;
}

// Every setting away from its default.
static TSettings Changed()
{
    // Every field differs from the default. The name holds spaces and a digit, so a value with
    // inner spaces has to survive.
    TSettings s;
    s.compression = 7;
    s.stars = 90;
    s.motionblur = 0;
    s.gfxquality = 32;
    s.fullscreen = 1;
    s.windoww = 1000;
    s.windowh = 700;
    s.name = "Zoe the 3rd";
    s.address = "192.0.2.7";
    return s;
}

class SettingsTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        char tmpl[] = "/tmp/vexidor-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        Restore();
    }
    void TearDown() override
    {
        Restore();
        unsetenv("XDG_CONFIG_HOME");
        // The error_code overloads keep a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    static void Restore()
    {
        resetsettings();
        resetoptions();
        lastname = "Name";
        lastaddress = "127.0.0.1";
        // Size 0 x 0 clears any windowed size. Choosing the headless backend again puts back the
        // display's mode and depths.
        SetWindowedSize(0, 0);
        UseBackend(BackendKind::Headless); // the display's mode and depths
    }
    std::string Path() { return dir + "/vexidor/settings"; }
    void Write(const std::string &bytes)
    {
        fs::create_directories(dir + "/vexidor");
        std::ofstream(Path(), std::ios::binary) << bytes;
    }
    std::string Read()
    {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsTest, TextRoundTripOfEverySetting)
{
    TSettings s = Changed();
    // The complaint starts as "unset", so the check below proves the parser writes an empty
    // complaint for good text. Null bytes of length 0 must give the defaults.
    std::string text = encodesettings(s), complaint = "unset";
    TSettings back = parsesettings(reinterpret_cast<const uint8_t *>(text.data()), text.size(), &complaint);
    EXPECT_TRUE(Same(back, s)) << text;
    EXPECT_EQ(complaint, "");
    EXPECT_TRUE(Same(parsesettings(nullptr, 0), TSettings()));
}

// Through the file and the globals: what a restart sees.
TEST_F(SettingsTest, SavedSettingsComeBackAfterARestart)
{
    // Loading with no file yields the defaults and writes nothing.
    loadsettings(); // no file yet: the defaults, nothing written
    EXPECT_FALSE(fs::exists(Path()));
    compression = 5;
    nostars = 0;
    motionblur = 0;
    gfxquality = 32;
    lastname = "Ada";
    lastaddress = "10.0.0.9";
    SetWindowedSize(900, 675);
    savesettings();
    ASSERT_TRUE(fs::exists(Path()));
    // After the save, the settings file must be the only entry, so no temporary file written on
    // the way may remain.
    for (auto &e : fs::directory_iterator(dir + "/vexidor"))
        EXPECT_EQ(e.path().filename(), "settings") << "a temporary file was left";

    // Restore brings back the defaults, so every value checked below can only have come from the
    // file.
    Restore();
    loadsettings();
    EXPECT_EQ(compression, 5);
    EXPECT_EQ(nostars, 0);
    EXPECT_EQ(motionblur, 0);
    EXPECT_EQ(gfxquality, 32);
    EXPECT_EQ(lastname, "Ada");
    EXPECT_EQ(lastaddress, "10.0.0.9");
    int w = 0, h = 0;
    WindowedSize(w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 675);
}

// Tests and tools that never read the file never write one either.
TEST_F(SettingsTest, NothingIsWrittenBeforeTheFileWasRead)
{
    // loadsettings never ran in this test, so savesettings must not create even the folder.
    compression = 9;
    savesettings();
    EXPECT_FALSE(fs::exists(dir + "/vexidor"));
}

TEST_F(SettingsTest, OptionChangeIsWrittenAtOnce)
{
    loadsettings();
    // Raises compression from 2 to 3, and the new value must already be in the file.
    changeoption(1); // compression 2 -> 3
    EXPECT_NE(Read().find("compression = 3\n"), std::string::npos) << Read();
}

// Each damaged file: the settings it still holds whole, the rest defaults.
TEST_F(SettingsTest, DamagedFilesKeepWhatTheyCan)
{
    std::string garbage;
    // 4096 bytes from a fixed formula, different on every run of no machine, spread over all byte
    // values.
    for (int i = 0; i < 4096; i++)
        garbage += char((i * 7919 + 13) % 256);
    // A single name line of 10 MiB.
    std::string huge = "name = " + std::string(10 << 20, 'x') + "\n";
    struct Case {
        const char *what;
        std::string bytes;
        int compression, stars; // what must come out
        std::string name;
        bool complains;
    } cases[] = {
        {"binary garbage", garbage, 2, 20, "Name", true},
        {"garbage around good lines", garbage + "\ncompression = 4\n" + garbage + "\nstars = 60\n", 4, 60, "Name", true},
        {"missing =", "compression 4\nstars = 30\n", 2, 30, "Name", true},
        {"out of range", "compression = 11\nstars = 110\nname = Bo\n", 2, 20, "Bo", true},
        {"not a multiple of ten", "stars = 35\n", 2, 20, "Name", true},
        {"negative and huge numbers", "compression = -3\nstars = 99999999999999999999\n", 2, 20, "Name", true},
        {"a 10 MB line", "compression = 6\n" + huge + "stars = 40\n", 6, 40, "Name", true},
        {"unknown key", "colour = red\ncompression = 8\n", 8, 20, "Name", true},
        {"no newline at the end, CRLF lines", "stars = 50\r\ncompression = 3", 3, 50, "Name", false},
        {"comments and blank lines", "# mine\n\n   \ncompression = 9\n", 9, 20, "Name", false},
        {"a NUL in a value", std::string("name = A\0B\n", 11), 2, 20, "Name", true},
        {"an empty file", "", 2, 20, "Name", false},
    };
    // A rejected value falls back to its default: compression 2, stars 20, name "Name". The other
    // values on good lines are kept, and motion blur stays 1 in every case. Out of range (11,
    // 110), stars not in tens, negatives, overflow and a NUL all complain. CRLF lines, a missing
    // final newline, comments and blanks do not.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string complaint;
        TSettings s = parsesettings(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size(), &complaint);
        EXPECT_EQ(s.compression, c.compression);
        EXPECT_EQ(s.stars, c.stars);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.motionblur, 1);
        EXPECT_EQ(!complaint.empty(), c.complains) << complaint;
        // and through the real file, as start-up reads it
        Restore();
        Write(c.bytes);
        loadsettings();
        EXPECT_EQ(compression, c.compression);
        EXPECT_EQ(nostars, c.stars);
        EXPECT_EQ(lastname, c.name);
    }
}

// A folder where the file should be: the defaults, and a save that fails
// says so and changes nothing.
TEST_F(SettingsTest, FolderInsteadOfTheFile)
{
    // A folder at the file's path: the load keeps the defaults (compression 2). The save reports
    // "cannot write" and leaves the folder in place.
    fs::create_directories(Path());
    loadsettings();
    EXPECT_EQ(compression, 2);
    compression = 4;
    testing::internal::CaptureStderr();
    savesettings();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(Path()));
}

// A settings folder that cannot be written to: the game goes on, the old
// file stays whole.
TEST_F(SettingsTest, UnwritableFolderKeepsTheOldFile)
{
    // Root ignores the 0500 mode, so the refused write could not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    Write("compression = 7\n");
    loadsettings();
    // Read and search only, so no file can be made in the folder. The save fails, and the old
    // bytes must stay exactly as they were.
    chmod((dir + "/vexidor").c_str(), 0500);
    nostars = 80;
    testing::internal::CaptureStderr();
    savesettings();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read(), "compression = 7\n");
}

TEST_F(SettingsTest, PathFollowsXdgConfigHome)
{
    EXPECT_EQ(settingspath(), Path());
    // A relative XDG_CONFIG_HOME is not used. The path falls back to
    // HOME/.config/vexidor/settings, checked only when HOME is set.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    if (!home.empty()) {
        EXPECT_EQ(settingspath(), home + "/.config/vexidor/settings");
    }
}

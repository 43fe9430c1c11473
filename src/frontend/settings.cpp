/*
 * Reads, writes and applies the settings file. parsesettings splits the bytes into lines and
 * passes each one through settingsline and setting. A value is taken only if it fits its key's
 * form and range; otherwise the default stays and the line counts as bad. loadsettings reads the
 * file at start-up into loaded, applies it to the globals and the display, and records its encoded
 * text in lastwritten. savesettings later encodes the current globals and writes only when that
 * text differs, and only while active is set by loadsettings.
 */
#include "frontend/settings.h"

#include "frontend/options.h"
#include "frontend/textbox.h"
#include "net/connect.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/places.h"
#include "world/world.h"

#include <cstdio>
#include <string_view>

// A settings file is a few hundred bytes; anything past this is not ours.
enum { SETTINGSMAXFILE = 64 << 20, SETTINGSMAXLINE = 4096 };

static TSettings loaded;        // what start-up read
static bool active;             // a file was read (tests never write one)
static std::string lastwritten; // the settings last read or written, as text

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A trailing carriage return is also removed, so files with CRLF line ends read the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool number(std::string_view v, int lo, int hi, int &out)
{
    // More than six digits are refused before the loop, so n cannot overflow an int: the most it
    // reaches is 999999.
    if (v.empty() || v.size() > 6)
        return false;
    int n = 0;
    for (char c : v) {
        // Only plain digits: a sign, space or decimal point refuses the value.
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi)
        return false;
    out = n;
    return true;
}

bool word(std::string_view v, const char *yes, const char *no, int &out)
{
    if (v != yes && v != no)
        return false;
    // yes gives 1 and no gives 0; anything else, even in another case, is refused.
    out = v == yes;
    return true;
}

// Text a box on the host/join screen could hold: printable, not empty.
bool text(std::string_view v, std::string &out)
{
    // Control characters and DEL refuse the value; bytes of 128 and above pass.
    if (v.empty() || v.size() > TEXTBOXMAX)
        return false;
    for (unsigned char c : v)
        if (c < 32 || c == 127)
            return false;
    out = std::string(v);
    return true;
}

bool windowsize(std::string_view v, TSettings &s)
{
    size_t x = v.find('x');
    int w = 0, h = 0;
    // Both sides must be plain numbers from 1 to SETTINGSMAXWINDOW; 800x600 sets 800 and 600, and
    // a miss on either side leaves both unchanged.
    if (x == std::string_view::npos || !number(v.substr(0, x), 1, SETTINGSMAXWINDOW, w) ||
        !number(v.substr(x + 1), 1, SETTINGSMAXWINDOW, h))
        return false;
    s.windoww = w;
    s.windowh = h;
    return true;
}

bool setting(std::string_view key, std::string_view v, TSettings &s)
{
    int stars = 0;
    if (key == "compression")
        return number(v, 1, 10, s.compression);
    if (key == "stars")
        return number(v, 0, 100, stars) && stars % 10 == 0 && (s.stars = stars, true);
    if (key == "motion_blur")
        return word(v, "on", "off", s.motionblur);
    if (key == "gfx_quality")
        return (v == "16" || v == "32") && number(v, 16, 32, s.gfxquality);
    if (key == "fullscreen")
        return word(v, "yes", "no", s.fullscreen);
    if (key == "window")
        return windowsize(v, s);
    if (key == "name")
        return text(v, s.name);
    if (key == "address")
        return text(v, s.address);
    // Unknown keys make the line count as bad.
    return false;
}

// One line: empty, a comment, or key = value.
bool settingsline(std::string_view line, TSettings &s)
{
    line = trim(line);
    // Blank lines and # comments count as read, never as bad.
    if (line.empty() || line.front() == '#')
        return true;
    size_t eq = line.find('=');
    // A line without = or longer than SETTINGSMAXLINE characters after trimming is bad.
    if (eq == std::string_view::npos || line.size() > SETTINGSMAXLINE)
        return false;
    // Key and value are trimmed apart, so "name =  A B " gives the name "A B".
    return setting(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), s);
}

} // namespace

TSettings parsesettings(const uint8_t *data, size_t size, std::string *complaint)
{
    TSettings s;
    // A null data pointer reads as empty and gives all the defaults.
    std::string_view all(reinterpret_cast<const char *>(data), data ? size : 0);
    int bad = 0, firstbad = 0, lineno = 0;
    while (!all.empty()) {
        size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        // A last line without a newline is taken whole; a final newline adds no empty line,
        // because the loop stops once nothing is left.
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        lineno++;
        if (!settingsline(line, s) && bad++ == 0)
            firstbad = lineno;
    }
    if (complaint)
        *complaint = bad == 0 ? "" :
                     "ignored " + std::to_string(bad) + (bad == 1 ? " line" : " lines") +
                         " it could not read (the first is line " + std::to_string(firstbad) + ")";
    return s;
}

std::string encodesettings(const TSettings &s)
{
    std::string t = "# Vexidor's settings, written by the game: key = value\n";
    t += "compression = " + std::to_string(s.compression) + "\n";
    t += "stars = " + std::to_string(s.stars) + "\n";
    t += std::string("motion_blur = ") + (s.motionblur ? "on" : "off") + "\n";
    t += "gfx_quality = " + std::to_string(s.gfxquality) + "\n";
    t += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
    // A zero size is left out, so it reads back as the default 0 and the window keeps its own best
    // size.
    if (s.windoww > 0 && s.windowh > 0)
        t += "window = " + std::to_string(s.windoww) + "x" + std::to_string(s.windowh) + "\n";
    std::string checked;
    if (text(s.name, checked)) // an empty or overlong text would not read back
        t += "name = " + s.name + "\n";
    if (text(s.address, checked))
        t += "address = " + s.address + "\n";
    return t;
}

std::string settingspath()
{
    std::string folder = ConfigFolder();
    return folder.empty() ? "" : folder + "/settings";
}

TSettings currentsettings()
{
    TSettings s;
    s.compression = compression;
    s.stars = nostars;
    s.motionblur = motionblur;
    s.gfxquality = gfxquality;
    // Full screen and the window size come from the display, not from globals, so applysettings
    // leaves them to loadsettings.
    s.fullscreen = DisplayFullScreen();
    WindowedSize(s.windoww, s.windowh);
    s.name = lastname;
    s.address = lastaddress;
    return s;
}

void applysettings(const TSettings &s)
{
    compression = s.compression;
    nostars = s.stars;
    motionblur = s.motionblur;
    gfxquality = s.gfxquality;
    lastname = s.name;
    lastaddress = s.address;
}

static TSettings readsettings(const std::string &path)
{
    std::string why, complaint;
    // No path or no file gives the defaults without a message.
    if (path.empty() || FileType(path) == FILETYPE_NONE)
        return TSettings(); // a first start
    std::shared_ptr<TMappedFile> f = MapFile(path, SETTINGSMAXFILE, &why);
    if (!f) {
        fprintf(stderr, "vexidor: settings file %s %s; using the defaults\n", path.c_str(), why.c_str());
        return TSettings();
    }
    f->WillReadAll();
    TSettings s = parsesettings(f->data, f->size, &complaint);
    if (!complaint.empty())
        fprintf(stderr, "vexidor: settings file %s: %s\n", path.c_str(), complaint.c_str());
    return s;
}

void loadsettings()
{
    loaded = readsettings(settingspath());
    active = true;
    // lastwritten starts as the encoded loaded settings, so a run that changes nothing never
    // writes.
    lastwritten = encodesettings(loaded);
    applysettings(loaded);
    SetWindowedSize(loaded.windoww, loaded.windowh);
    SetFullScreenDepth(loaded.gfxquality);
}

const TSettings &startsettings() { return loaded; }

void savesettings()
{
    if (!active)
        return;
    std::string text = encodesettings(currentsettings()), path = settingspath();
    // Nothing is written when nothing changed or there is no config folder. lastwritten is updated
    // before the write, so a failed write is not tried again until the settings change.
    if (text == lastwritten || path.empty())
        return;
    lastwritten = text;
    TStream out;
    out.bytes.assign(text.begin(), text.end());
    if (!CreateFolders(ConfigFolder()) || !WriteFile(path, out))
        fprintf(stderr, "vexidor: cannot write the settings file %s\n", path.c_str());
}

void resetsettings()
{
    loaded = TSettings();
    active = false;
    lastwritten.clear();
}

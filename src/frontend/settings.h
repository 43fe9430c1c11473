// The settings that last from one run to the next: the menu's options, the
// host/join screen's last name and address, the window's size and whether
// the game ran full screen. A small `key = value` text file in the config
// folder, read at start-up and written (temporary file, rename) on change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TSettings {
    int compression = 2;
    int stars = 20;
    int motionblur = 1;
    int gfxquality = 16; // the picture's colour depth in full screen
    int fullscreen = 0;
    int windoww = 0, windowh = 0; // 0: the window opens at its own best size
    std::string name = "Name";
    std::string address = "127.0.0.1";
};

enum { SETTINGSMAXVALUE = 64, SETTINGSMAXWINDOW = 16384 };

// Every line it can read; the others keep their defaults. `complaint` gets
// one line saying what was ignored ("" when nothing was).
TSettings parsesettings(const uint8_t *data, size_t size, std::string *complaint = nullptr);
std::string encodesettings(const TSettings &s);

// The file: $XDG_CONFIG_HOME/vexidor/settings.
std::string settingspath();
// The globals as settings, and back.
TSettings currentsettings();
void applysettings(const TSettings &s);
// Start-up: the file into the globals and the display's windowed size; a
// missing file gives the defaults, a damaged one says on stderr what it
// ignored. Saving works only after this.
void loadsettings();
// What loadsettings read (the defaults before it).
const TSettings &startsettings();
// Writes the globals when they differ from what was last read or written;
// a failed write says so on stderr and the game goes on.
void savesettings();
void resetsettings(); // back to before loadsettings (tests)

// The game's entry point: the command line, start-up, the music folder,
// then the main menu until Escape.
#include "app/cmdline.h"
#include "app/startup.h"
#include "app/workfolder.h"
#include "frontend/menu.h"
#include "frontend/settings.h"
#include "frontend/music.h"
#include "frontend/replayview.h"
#include "maps/install.h"
#include "net/connect.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/replay_file.h"
#include "world/replaymatch.h"

#include <cstdio>

// --replay FILE: refused before any window opens, or watched and left with F7.
static int watchonly(const std::string &path)
{
    std::string why;
    if (!ReadReplay(path, why)) {
        std::fprintf(stderr, "vexidor: %s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    if (!startup())
        return 0;
    int status = 0;
    if (!watchreplay(path, why)) {
        std::fprintf(stderr, "vexidor: %s: %s\n", path.c_str(), why.c_str());
        status = 1;
    }
    CloseDisplay();
    return status;
}

#include <cstdio>

int main(int argc, char **argv)
{
    int status = 0;
    if (!readcommandline(argc, argv, status))
        return status;
    UseBackend(BackendKind::Sdl);
    if (!HaveDisplay()) {
        fprintf(stderr, "vexidor: no display to open a window on (start it from a desktop session)\n");
        return 1;
    }
    gameportfromenv();
    // start-up may change the working folder: a recording named relative
    // to where the game was started stays where it was
    std::string replay = commandline.replay;
    if (!replay.empty() && replay[0] != '/')
        replay = CurrentFolder() + "/" + replay;
    enterworkfolder();
    loadsettings();
    SetDisplayClosingHook(savesettings); // the window's size and mode, however it closes
    if (!replay.empty())
        return watchonly(replay);
    recordmatches = 1; // every match goes into the replays folder
    if (!startup())
        return 0;
    installmaps(); // a new user's folder gets the built-in maps
    loadmusic();
    mainmenu();
    CloseDisplay(); // stops the sound thread before the handles go
    return 0;
}

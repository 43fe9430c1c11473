// The game's entry point: the command line, start-up, the music folder,
// then the main menu until Escape.
#include "app/cmdline.h"
#include "app/startup.h"
#include "frontend/menu.h"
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
static int watchonly(std::string path)
{
    std::string why;
    if (!path.empty() && path[0] != '/')
        path = CurrentFolder() + "/" + path; // start-up may change the working folder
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

int main(int argc, char **argv)
{
    int status = 0;
    if (!readcommandline(argc, argv, status))
        return status;
    UseBackend(BackendKind::Sdl);
    gameportfromenv();
    if (!commandline.replay.empty())
        return watchonly(commandline.replay);
    recordmatches = 1; // every match goes into the replays folder
    if (!startup())
        return 0;
    installmaps(); // a new user's folder gets the built-in maps
    loadmusic();
    mainmenu();
    CloseDisplay(); // stops the sound thread before the handles go
    return 0;
}

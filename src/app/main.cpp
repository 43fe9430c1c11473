// The game's entry point: the command line, start-up, the music folder,
// then the main menu until Escape.
#include "app/cmdline.h"
#include "app/startup.h"
#include "app/workfolder.h"
#include "frontend/menu.h"
#include "frontend/settings.h"
#include "frontend/music.h"
#include "maps/install.h"
#include "net/connect.h"
#include "platform/display.h"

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
    enterworkfolder();
    loadsettings();
    SetDisplayClosingHook(savesettings); // the window's size and mode, however it closes
    if (!startup())
        return 0;
    installmaps(); // a new user's folder gets the built-in maps
    loadmusic();
    mainmenu();
    CloseDisplay(); // stops the sound thread before the handles go
    return 0;
}

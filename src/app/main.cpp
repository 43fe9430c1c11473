// The game's entry point: the command line, start-up, the music folder,
// then the main menu until Escape.
#include "app/cmdline.h"
#include "app/startup.h"
#include "frontend/menu.h"
#include "frontend/music.h"
#include "maps/install.h"
#include "net/connect.h"
#include "platform/display.h"

int main(int argc, char **argv)
{
    int status = 0;
    if (!readcommandline(argc, argv, status))
        return status;
    UseBackend(BackendKind::Sdl);
    gameportfromenv();
    if (!startup())
        return 0;
    installmaps(); // a new user's folder gets the built-in maps
    loadmusic();
    mainmenu();
    CloseDisplay(); // stops the sound thread before the handles go
    return 0;
}

// The game's entry point: start-up, the music folder, then the main menu
// until Escape.
#include "app/startup.h"
#include "frontend/menu.h"
#include "frontend/music.h"
#include "maps/install.h"
#include "platform/display.h"

int main()
{
    UseBackend(BackendKind::Sdl);
    if (!startup())
        return 0;
    installmaps(); // a new user's folder gets the built-in maps
    loadmusic();
    mainmenu();
    CloseDisplay(); // stops the sound thread before the handles go
    return 0;
}

// The game's entry point: start-up, then the first screen.
#include "app/placeholder.h"
#include "app/startup.h"
#include "maps/install.h"
#include "platform/display.h"

int main()
{
    UseBackend(BackendKind::Sdl);
    if (!startup())
        return 0;
    installmaps(); // a new user's folder gets the built-in maps
    runplaceholder();
    CloseDisplay(); // stops the sound thread before the handles go
    return 0;
}

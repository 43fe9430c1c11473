// The game's entry point. Start-up grows into the full loading sequence;
// for now it opens the display and shows the test pattern until Escape.
#include "app/testpattern.h"
#include "maps/install.h"
#include "platform/display.h"

int main()
{
    UseBackend(BackendKind::Sdl);
    int depth = AskYesNo("Do you wish to run fullscreen?") * 16;
    if (!OpenDisplay(640, 480, depth, 60))
        return 1;
    SetWindowTitle("Vexidor");
    installmaps(); // a new user's folder gets the built-in maps
    runtestpattern();
    return 0;
}

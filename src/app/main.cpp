// The game's entry point. Start-up grows into the full loading sequence;
// for now it opens the display and waits for Escape.
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"

int main()
{
    UseBackend(BackendKind::Sdl);
    int depth = AskYesNo("Do you wish to run fullscreen?") * 16;
    OpenDisplay(640, 480, depth, 60);
    SetWindowTitle("Vexidor");
    while (!KeyHeld(VK_ESCAPE)) {
        Cls();
        ShowFrame(-1);
    }
    return 0;
}

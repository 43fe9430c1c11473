// The test pattern in a real window, as the game once started: the
// full-screen question, then the pattern until Escape. Run by
// tests/e2e/window.sh under Xvfb, which checks its pixels.
#include "app/testpattern.h"
#include "platform/display.h"

int main()
{
    UseBackend(BackendKind::Sdl);
    int depth = AskYesNo("Do you wish to run fullscreen?") * 16;
    if (!OpenDisplay(640, 480, depth, 60))
        return 1;
    SetWindowTitle("Vexidor");
    runtestpattern();
    CloseDisplay(); // stops the sound thread before the mixer's buffers go
    return 0;
}

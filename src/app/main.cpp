// The game's entry point: start-up, then the first screen.
#include "app/placeholder.h"
#include "app/startup.h"
#include "platform/display.h"

int main()
{
    UseBackend(BackendKind::Sdl);
    if (!startup())
        return 0;
    runplaceholder();
    return 0;
}

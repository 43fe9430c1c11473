// A lost X server ends the game. Xlib's own handler calls exit(), whose
// clean-up touches the dead display again (and a thread still joinable
// aborts it), and a GL driver can spin on a dead connection in the buffer
// swap without Xlib ever noticing. So: our own handler, plus a thread that
// sleeps on the connection's socket and wakes only when the server hangs up.
#pragma once
#include <SDL2/SDL_video.h>

// Starts watching the display of `window` (X11 only; elsewhere nothing).
void SdlWatchDisplay(SDL_Window *window);
// Stops the watch; call before the display connection may close.
void SdlUnwatchDisplay();

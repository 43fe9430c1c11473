// SDL events to the game's input state (input.h).
#pragma once
#include <SDL2/SDL_video.h>

void SdlEventsSetWindow(SDL_Window *window);
// Drains the event queue. Closing the window ends the process.
void SdlPumpEvents();

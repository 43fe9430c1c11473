// The main menu: the pulsing title, the multiplayer and map-editor buttons,
// the option lines and the music. Escape ends the program.
#pragma once
#include <memory>

struct tbutton;

struct TMenu {
    int cleargrey = 255;    // background grey, fading to 8
    float titlescale = 2;   // shrinks to 0.4, then swings 0.4 .. 0.6
    int titleswing = 0;     // 1 once the swing has begun
    float titlestep = 0.01f; // swing direction
    float sweep = 0;        // how far the light sweeps have come in
};
extern TMenu menustate;
extern std::shared_ptr<tbutton> startbutton, editorbutton;
// What "start" runs; the multiplayer entry, replaceable by tests.
extern void (*menustart)();

void entermainmenu();
int mainmenuframe(); // one frame; 0 once Escape is held
void mainmenu();     // entermainmenu, frames until Escape
// The fade and the title animation start over (back from another screen).
void restartmenu();
// Camera and the match counts back to 0 for the next match.
void resetmenuworld();
void resetmenu();

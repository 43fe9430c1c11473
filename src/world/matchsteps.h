// The steps of one match frame, in the order matchframe() runs them.
#pragma once

void refreshminimap();   // every 800 ms x timescale: clear and let objects plot
void screenshotkey();    // F11 held: one PNG per frame...
void takescreenshot();   // ...written just before the frame is shown
void strikekey();        // Left Control + left button: generator strike
void chatkey();          // Enter opens the chat line or sends it
void autopankey();       // F12: automatic camera for spectators
void chatline();         // typing into the open chat line
void worldpassa();       // buildings, replicas, mines, lights, effects, fire balls
void worldpassb();       // players, blocks, camera
void forgetbuildkeys();  // build keys pressed while they are ignored
void moneykeys();        // Left Shift + 0 / 9
void drawbackground();   // bkg.bmp fixed on screen
void drawminimapframe(); // minimap square and the view rectangle
void minimapjump();      // left button on the minimap moves the view
void fadein();           // black fade over the first frames
void clearframe();       // motion blur or Cls for the next frame
void hostleftstep();     // a joined machine whose host went: the world stands still...
void drawhostleft();     // ...and says the match is over

// How the local user looks at and commands the field: the scrolling camera
// with its automatic mode for spectators, the selection box, double-click
// selection, control groups and the attack-move switch.
#pragma once

// Scrolls (by pointer at an edge, arrows, or autopan), clamps and sets the
// drawing origin.
void camerastep();
// Clamps the camera to the map and sets the drawing origin.
void clampcamera();
// Opens, follows or resets the selection box, then the attack-move key.
void selectionbox();
void attackmovekey();
// Stores (Left Control + digit) or recalls (digit) a group of barracks.
void controlgroups();
// The three steps of the double click inside the frame.
void doubleclickpress();   // frame start: the second press decides
void doubleclickselect();  // clickstate 5: select on-screen units of that kind
void doubleclickrelease(); // frame end: track presses and releases

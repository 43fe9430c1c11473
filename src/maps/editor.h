// The map editor: a full-screen loop over the world's map lists. The left
// button places what the palette (shown while Space is held) chose, the
// right button erases everything on a tile; F5 shows the panel with the
// colour, the size, the name box and the save and clear buttons; F opens
// the map chooser; R leaves.
#pragma once
#include <memory>
#include <string>

struct tbutton;
struct ttextbox;

enum {
    TOOL_BLOCK,
    TOOL_MINE,
    TOOL_GENLIGHT,
    TOOL_LIGHT,
    TOOL_STRIPE,
    TOOL_SPAWN,
    TOOL_BOOKMARK,
    NOTOOLS
};
enum { NOPALETTEKINDS = 29, NOPALETTE = NOPALETTEKINDS + NOTOOLS - 1 }; // 29 kinds, 6 tools
enum { CLEARCONFIRMMS = 3000 };

// Editor state; `entereditor` resets it.
struct TEditor {
    int tool = TOOL_BLOCK;
    int kind = 0;         // block kind of tool 0
    int cleargrey = 255;  // screen clear grey, fading to 8
    int panelshown = 0;   // F5 toggles the settings panel
    float panelfade = 0;
    int lastminimap = 0;  // Milliseconds of the last minimap refresh
    int clearasked = -1;  // Milliseconds of the first click on clear, -1 none
    std::string clearname; // the name that click asked about
};
extern TEditor editor;

// Fade of the palette overlay, 0..1; -1 while a light or stripe is aimed,
// which blocks placing.
extern float palettefade;
extern float chooserfade; // the chooser's fade, shared with the lobby; its toggle is choosershown

// Made once at start-up and kept: the name box and the 35 palette buttons
// (1..29 the block kinds 0..28, 30..35 the tools 1..6).
extern std::shared_ptr<ttextbox> mapnamebox;
extern std::shared_ptr<tbutton> palette[NOPALETTE + 1];
void makeeditorwidgets();

void entereditor();
int editorframe(); // one frame; 0 once R leaves
void leaveeditor();
void mapeditor();  // entereditor, frames until R, leaveeditor
void reseteditor();

// The pieces of a frame, in their order.
void editorplace();    // preview and left click
void editorscroll();   // edge scrolling, clamp, drawing origin
void editoroutline();
void editorcontent();  // the map's objects
void editorerase();    // right click
void editorhints();
void editorpanel();
void editorpalette();
void editorminimap();

// The pointer's world position and its tile centre.
int pointerworldx();
int pointerworldy();
int tilecentre(int w);
// 1 when an object at this world point would be kept by the map reader:
// inside the field and off the corner tile, whose objects a map file drops.
int placeable(int x, int y);
// A map name the editor may write: not empty, no folder in it. Says why not
// on a message line.
int mapnameok(const std::string &name);
// Removes every object on tile (i, j).
void erasetile(int i, int j);

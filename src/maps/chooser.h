// The map chooser: the list of map files over a black screen, shared by the
// map editor and the lobby. The first click on a row marks and previews the
// map, a second click on the marked row loads it.
#pragma once
#include <string>

// Runs one frame of the chooser; f (0..1) is the caller's fade factor.
void mapchooser(float f);

// The screen's map-name text, which a loaded map's name is written into
// (the editor's name box); Null when the screen has none.
extern std::string *choosernamebox;
// 1 while that text is being typed; the exit hint is hidden meanwhile.
extern int choosertyping;

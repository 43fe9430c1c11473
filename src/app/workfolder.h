// The working folder: maps, high scores, screenshots and MUSIC/ are kept in
// the current folder. Run from a build tree (scripts/run starts it in game/)
// that is where it was started; installed, it is $XDG_DATA_HOME/vexidor/.
#pragma once
#include <string>

// True when the program at `exe` lies in a CMake build folder.
bool inbuildtree(const std::string &exe);
// Changes to the installed game's folder, creating it; says why on stderr
// and stays where it is when it cannot. Returns the folder used.
std::string enterworkfolder();

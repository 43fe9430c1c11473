// Where the game keeps its files on a user's machine: the XDG base folders.
#pragma once
#include <string>

// $XDG_CONFIG_HOME/vexidor (default ~/.config/vexidor); "" without a home.
std::string ConfigFolder();
// $XDG_DATA_HOME/vexidor (default ~/.local/share/vexidor); "" without a home.
std::string DataFolder();
// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::string &path);

// The maps that ship with the game, written by the asset generator.
#pragma once
#include <string>

// Writes every shipped map as name.vxmap into `folder`; false on failure.
bool GenerateMaps(const std::string &folder);

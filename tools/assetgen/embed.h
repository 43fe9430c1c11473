// Writes the assembler file that carries every embedded file in the game.
#pragma once
#include <string>

// One .incbin per catalogue file found in `assets` and per file in `maps`,
// plus the name table the game registers at start-up.
bool WriteEmbedding(const std::string &path, const std::string &assets, const std::string &maps);

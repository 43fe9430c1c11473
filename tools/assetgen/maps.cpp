#include "maps.h"

bool GenerateMaps(const std::string &) { return true; }

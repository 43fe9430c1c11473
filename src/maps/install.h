// The maps that ship inside the executable. A new user's working folder has
// no map at all; the built-in ones are written there so a match can start
// at once.
#pragma once

enum { NOSHIPPEDMAPS = 5 };
// Names of the built-in maps; the embedded file of each is name + ".vxmap".
extern const char *const shippedmaps[NOSHIPPEDMAPS];

// When the working folder holds no ".vxmap" file, writes every embedded map
// there. Returns the number of maps written.
int installmaps();

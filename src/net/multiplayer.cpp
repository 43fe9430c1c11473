#include "net/multiplayer.h"

// Stands in until the host and join screens exist; they replace this body.
void multiplayer() {}

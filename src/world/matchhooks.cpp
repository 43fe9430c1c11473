#include "world/matchhooks.h"

#include "frontend/afis.h"
#include "units/path.h"

void resetpathbudget() { pathms = 0; }
void generatorstrike(int, int, TPlayer *) {}
// The HUD draws the message lines among its other parts; until it exists
// this keeps notices and chat visible.
void drawinterface() { updateafises(); }
void buildkeys() {}

void updatefballs() {}
void updaterfballs() {}

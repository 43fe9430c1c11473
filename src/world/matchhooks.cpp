#include "world/matchhooks.h"

#include "frontend/afis.h"

void resetpathbudget() {}
void generatorstrike(int, int, TPlayer *) {}
void clickmarker(int, int) {}
// The HUD draws the message lines among its other parts; until it exists
// this keeps notices and chat visible.
void drawinterface() { updateafises(); }
void buildkeys() {}
void slrem() {}

void updateunitexps() {}
void updatefballs() {}
void updaterfballs() {}

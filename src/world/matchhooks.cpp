#include "world/matchhooks.h"

#include "frontend/afis.h"

void resetpathbudget() {}
void clickmarker(int, int) {}
// The HUD draws the message lines among its other parts; until it exists
// this keeps notices and chat visible.
void drawinterface() { updateafises(); }
void musicstep() {}
void slrem() {}

void updateunitexps() {}

#include "world/matchhooks.h"

#include "frontend/afis.h"

void resetpathbudget() {}
void generatorstrike(int, int, TPlayer *) {}
void clickmarker(int, int) {}
void buildkeys() {}
void musicstep() {}
void slrem() {}

void updateunitexps() {}
void updatefballs() {}
void updaterfballs() {}

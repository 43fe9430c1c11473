#include "world/matchhooks.h"

void resetpathbudget() {}
void generatorstrike(int, int, TPlayer *) {}
void clickmarker(int, int) {}
void drawinterface() {}
void buildkeys() {}
void musicstep() {}
void slrem() {}

void updateunitexps() {}
void updatefballs() {}
void updaterfballs() {}

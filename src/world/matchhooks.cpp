#include "world/matchhooks.h"

#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/block.h"
#include "units/mine.h"
#include "world/world.h"

void resetpathbudget() {}
void generatorstrike(int, int, TPlayer *) {}
void clickmarker(int, int) {}
void drawinterface() {}
void buildkeys() {}
void musicstep() {}
void slrem() {}

void updatestripes() { tableeach(stripes, nostripes, [](tstripe &s) { s.update(); }); }
void drawmines() { tableeach(mines, nomines, [](tmine &m) { m.draw(); }); }
void updatelights() { tableeach(lights, nolights, [](tlight &l) { l.update(); }); }
void updateunitexps() {}
void updatefballs() {}
void updaterfballs() {}
void drawblocks() { tableeach(blocks, noblocks, [](tblock &b) { b.draw(); }); }

// The sniper: long range, weak shots, two and a half times as hard on lasers.
#include "units/effects.h"
#include "units/kinds.h"

static void spark(int x, int y) { createunitexp(x, y, 255, 255, 255, biexp, 30, 1, 1, nullptr, 1); }
static void rspark(int x, int y) { createunitexp(x, y, 255, 255, 255, bexp, 60, 0, 1, nullptr, 1); }

const TKind sniperkind = {"sniper", 60, 3.2f, 240, 10, 850, WEAPON_GUN, &sniperfront, &sniperback,
                          &sniexpsnd, 1, 1, 1.5f, 0, 60, 220, spark, rspark};

TUnitRef csniper(int x, int y, const std::string &player, int r, int g, int b)
{
    return createkind(std::make_shared<tsniper>(), sniperkind, x, y, player, r, g, b);
}

TUnitRef crsniper(const TNetObjectRef &o) { return createreplica(std::make_shared<trsniper>(), sniperkind, o); }

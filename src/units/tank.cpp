// The tank: slow heavy shots; its victims are not told.
#include "platform/random.h"
#include "units/effects.h"
#include "units/kinds.h"

static void spark(int x, int y)
{
    createunitexp(x, y, 255, 255, 255, biexp, 60, RandomInt(0, 360), 1, nullptr, 1);
}

const TKind tankkind = {"tank", 200, 2.25f, 110, 50, 850, WEAPON_GUN, &tankfront, &tankback,
                        &tantexpsnd, 1, 0, 0, 0, 200, 120, spark, spark};

TUnitRef ctank(int x, int y, const std::string &player, int r, int g, int b)
{
    return createkind(std::make_shared<ttank>(), tankkind, x, y, player, r, g, b);
}

TUnitRef crtank(const TNetObjectRef &o) { return createreplica(std::make_shared<trtank>(), tankkind, o); }

// The machine gun: quick shots, its victims answer, it backs off from
// shorter guns when a computer leads it.
#include "units/effects.h"
#include "units/kinds.h"

static void spark(int x, int y) { createunitexp(x, y, 255, 255, 255, bexp, 60, 0, 1, nullptr, 1); }

const TKind mitrakind = {"mitra", 100, 3, 110, 10, 400, WEAPON_GUN, &mitrafront, &mitraback,
                         &mitexpsnd, 1, 1, 0, 1, 100, 150, spark, spark};

TUnitRef cmitra(int x, int y, const std::string &player, int r, int g, int b)
{
    return createkind(std::make_shared<tmitra>(), mitrakind, x, y, player, r, g, b);
}

TUnitRef crmitra(const TNetObjectRef &o) { return createreplica(std::make_shared<trmitra>(), mitrakind, o); }

// The laser: a continuous beam that fires while walking, stuns with its
// owner's upgrade, and hums on its own looping channel while it fires.
#include "units/kinds.h"

const TKind laserkind = {"laser", 150, 2, 170, 0.44f, 0, WEAPON_BEAM, &laserfront, &laserback,
                         nullptr, 0, 1, 0, 0, 150, 220, nullptr, nullptr};

TUnitRef claser(int x, int y, const std::string &player, int r, int g, int b)
{
    return createkind(std::make_shared<tlaser>(), laserkind, x, y, player, r, g, b);
}

TUnitRef crlaser(const TNetObjectRef &o) { return createreplica(std::make_shared<trlaser>(), laserkind, o); }

// The kamikaze: walks to its target, charges the last stretch and blows up,
// hurting every enemy object around it.
#include "units/kinds.h"

const TKind kamikazekind = {"kamikaze", 100, 3, 110, 80, 0, WEAPON_BLAST, &kamifront, nullptr,
                            nullptr, 0, 0, 0, 0, 100, 150, nullptr, nullptr};

TUnitRef ckamikaze(int x, int y, const std::string &player, int r, int g, int b)
{
    return createkind(std::make_shared<tkamikaze>(), kamikazekind, x, y, player, r, g, b);
}

TUnitRef crkamikaze(const TNetObjectRef &o)
{
    return createreplica(std::make_shared<trkamikaze>(), kamikazekind, o);
}

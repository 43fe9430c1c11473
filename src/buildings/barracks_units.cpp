// Where the barracks meets the unit kinds: their factories and orders.
#include "buildings/barracks.h"

TUnitRef makeunit(int, const std::string &, int, int, int) { return nullptr; }

void sendunit(const TUnitRef &u, int, int)
{
    if (u)
        u->clearqueue();
}

// The buildings' explosions, shots and teleport flashes go through here.
#include "buildings/building.h"

void buildingexp(float, float, int, int, int, const std::shared_ptr<TImage> &, float, int,
                 const std::shared_ptr<TSound> &)
{
}

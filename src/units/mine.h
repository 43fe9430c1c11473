// Money deposits: static objects placed by the map, holding the money that
// collector stations take. They occupy their tile and are never targeted.
#pragma once
#include <memory>

#include "units/unit.h"

struct tmine : TUnit {
    // A deposit at the centre of the tile holding (x, y); Null outside the
    // grids or when the table is full.
    static std::shared_ptr<tmine> cmine(int x, int y);
    void draw();
    void Draw() override { draw(); }
};

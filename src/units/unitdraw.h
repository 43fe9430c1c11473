// Drawing shared by the local kinds and their replicas.
#pragma once
#include "units/kinds.h"

// The upper sprite (shifted by ox, oy for recoil) and then the lower one, in
// the current colour.
void drawbody(const TUnit &u, const TKind &k, float ox, float oy);
// The recoil shift: amp pixels from (fromx, fromy) toward the unit.
void recoiloffset(const TUnit &u, float fromx, float fromy, float &ox, float &oy);
// The explosion a deployed unit of the kind leaves when it dies.
void deathexplosion(const TUnit &u, const TKind &k);

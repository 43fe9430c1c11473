// Upgrade levels of a player, one per standing upgrade building: the
// building's utype names the upgrade (1 speed, 2 machine-gun range,
// 3 laser stun, 4 life, 5 damage).
#pragma once
#include "players/player.h"

void applyupgrade(TPlayer *player, const TUnit *building);
void removeupgrade(TPlayer *player, const TUnit *building);

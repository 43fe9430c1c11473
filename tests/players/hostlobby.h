// The lobby's own steps for a test: this machine hosts a match on a map the
// executable carries against one computer, put on team 2 (with difficulty
// `dif` when not 0, else the lobby's own). The computer's record, or Null
// when a step failed.
#pragma once
#include <string>

#include "maps/maps.h"
#include "net/lobby.h"
#include "players/player.h"
#include "players/shippedmap.h"
#include "world/world.h"

inline TPlayerRef hostagainstcomputer(const std::string &map, int dif = 0)
{
    ishost = 1;
    enterlobby();
    if (loadmapbytes(map, shippedmap(map + ".vxmap")) != 1)
        return nullptr;
    TPlayerRef cpu = lobbynewcomputer();
    if (!cpu)
        return nullptr;
    if (dif)
        SetInt(cpu->obj, LS_DIF, dif);
    SetInt(cpu->obj, LS_TEAM, 2);
    lobbyhoststart();
    return cpu;
}

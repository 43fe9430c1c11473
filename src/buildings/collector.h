// Collector stations: stand on a money deposit and turn it into the owner's
// money, 0.0047 per frame, until it is exhausted; then they collapse.
#pragma once
#include "buildings/building.h"

// Money a working station earns (and its mine loses) per frame at timescale 1.
constexpr float COLLECTRATE = 0.0047f;

struct tscollector : tbuilding {
    TUnitRef mine; // the deposit under the station

    void takesite() override;
    void building() override;
    void active() override;
    void destroyed() override;
    void takemine();
};

struct trscollector : trbuilding {
    TUnitRef mine;

    void frame() override;
    void found() override;
    void destroyed() override;
};

// The upgrade building: hosts one of five player-wide upgrades while it
// stands (1 speed, 2 machine-gun range, 3 laser stun, 4 life, 5 damage).
#pragma once
#include "buildings/building.h"

struct TUpg : tbuilding {
    float ssz = 1;    // breathing: 1 growing, -1 holding, 0 shrinking
    int timerrot = 0; // last wobble start, ms
    int rot = 0;      // wobble angle of the back image
    int rots = 0;     // wobble direction
    int timerss = 0;  // last breathing start, ms

    void placed() override;
    void destroyed() override;
    void active() override;
    void updateselected();
};

struct TRUpg : trbuilding {
    float ssz = 1;
    int timerrot = 0, rot = 0, rots = 0, timerss = 0;

    void frame() override;
};

// Breathing and wobble of an upgrade building, drawn in its colour.
void drawupg(TUnit &u, float &ssz, int &timerrot, int &rot, int &rots, int &timerss);
// The hosted upgrade's icon above the building while hovered.
void drawupgicon(const TUnit &u, float fade);

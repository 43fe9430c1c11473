// The barracks: produces combat units of its current type into its slots on
// a timer, keeps them inside until they are deployed next to it, then
// updates and draws them; a dead unit is replaced after the interval.
#pragma once
#include <vector>

#include "buildings/building.h"

struct tbaracks : tbuilding {
    float nou = 0;    // highest slot ever filled
    float maxnou = 3; // slot capacity, 1..10
    int timer4 = 0;   // last production, ms
    int nb = 0;       // slots empty or holding a deployed unit, this frame
    // Objects of dropped units whose last writes leave with the next sync;
    // closed at the next UpdateUnit.
    std::vector<TNetObjectRef> closing;
    int &IsCompOwned = compowned; // owner index
    int &IsTaken = istaken;       // claim flag of the computer's build queue

    void placed() override;
    void active() override;
    void Destroy() override;
    void Draw() override;
    void SetNetData() override;
    void Identity();
    void CreateUnit();
    void UpdateUnit();
    void UpdateSelected();
    void ClearUnit(const TUnitRef &u);
    int PlaceUnit(const TUnitRef &u);
    void DeployUnit(int x, int y, int all, int ign);
    // The capacity from the factory, kept within the slots that exist.
    void maxnoufrom(int n);
};

struct trbaracks : trbuilding {
    float nou = 0, maxnou = 3;

    void frame() override;
    void found() override;
};

// Four sweeping lights at the corners of a barracks, gone with it.
void cornerlights(const TUnitRef &b);

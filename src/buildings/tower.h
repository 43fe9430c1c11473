// Towers: a one-tile gun bought with energy. It lives 30 s from its factory
// call, turns toward an enemy within 200 pixels, fires at most once a second
// and each shot hits every enemy on the firing line within range.
#pragma once
#include "buildings/building.h"

constexpr int TOWERLIFETIME = 30000; // ms from the factory call
constexpr int TOWERRANGE = 200;
constexpr int TOWERRELOAD = 1000;    // ms, exclusive
constexpr int TOWERDAMAGE = 15;      // times the owner's OvDmg
constexpr int TOWERHITBOX = 25;      // half side of the hit box around the firing line
constexpr int TOWERSLOTLA = 11;      // slot of the last shot's angle, for the replica's flash

struct ttower : tbuilding {
    float l = 0; // muzzle flash, 1 after a shot
    int la = 0;  // angle of the last shot

    void active() override;
    void Attack() override;
    void SetNetData() override;
    void choosetarget();
};

struct trtower : trbuilding {
    float l = 0;
    int la = 0;

    void frame() override;
};

// One shot along `angle` from t: every enemy on the line within range is hit.
// local: kill points go to the local user.
void towershot(TUnit &t, int angle, float dmg, int local);

// Targeting and the three weapon models: aimed guns, the beam and the
// charge-and-blast; and how hits announced by other machines land here.
#pragma once
#include <string>

#include "units/kinds.h"

// Calls f(unit) for every entry of `cells` in the squares around (x, y) that
// a search of radius `range` visits: column by column, row by row, each
// list in its order.
template <class F>
void eachincells(float x, float y, float range, F f);

void gunattack(tunitkind &u);
void beamattack(tunitkind &u);
void chargeattack(tunitkind &u);
// The kamikaze's blast around (x, y): every object of another side within
// radius that is alive, deployed or a building and no deposit loses dmg
// (collectors, upgrade buildings and generators a third, towers twice).
// With onlylocal, other machines' objects are left to their owners.
void blast(const TUnit &source, float x, float y, float radius, float dmg, bool onlylocal);
// What a blast of dmg does to one building or unit.
void blastdamage(TUnit &v, float dmg);
// A hit announced by another machine: the victim named by (rt, rp) and its
// side, shot at the point (x, y). It lands only on this machine's unit or
// building of that name and side standing near the point; values that are
// not finite or out of range hit nothing.
// The most one remote hit, beam frame or blast may take. The strongest real
// one, a kamikaze with every damage upgrade, is 160; a peer's huge finite
// value must not drive a life toward -1e30, where the next whole-number
// conversion overflows.
constexpr float MAXREMOTEDMG = 250;
// A peer's damage: finite, 0 .. MAXREMOTEDMG.
float remotedamage(float d);
struct TRemoteHit {
    float rt = 0, rp = 0;
    std::string side;
    float x = 0, y = 0;
    float dmg = 0;
    float laserbonus = 0; // extra damage against a laser, times dmg
    float stunstep = 0;   // stun added to a unit, up to 0.8
};
void remotehit(const TRemoteHit &h);

// The laser's looping sound: loud on screen, fading with distance off it.
void beamvolume(TUnit &u);
// The laser beam from u to (ex, ey).
void drawbeam(const TUnit &u, float ex, float ey, float strength, int frame, bool twice);

#include "units/combat_cells.h"

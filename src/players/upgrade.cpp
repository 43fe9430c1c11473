/*
 * Turns an upgrade building's utype into changes to its owner's factors and per-upgrade level
 * counters, and undoes them when the building goes. Each removeupgrade has to follow an
 * applyupgrade for the same building, because removal reads the counters to decide whether a
 * factor was really raised.
 */
#include "players/upgrade.h"

#include <algorithm>

enum { UPG_SPEED = 1, UPG_MITRA = 2, UPG_LASER = 3, UPG_LIFE = 4, UPG_DAMAGE = 5 };

void applyupgrade(TPlayer *p, const TUnit *b)
{
    if (!p || !b || b->utype < UPG_SPEED || b->utype > UPG_DAMAGE)
        return;
    switch (b->utype) {
    case UPG_SPEED:
        // The factors saturate: further levels count but add nothing.
        if (p->OvSpeed < 1.44f)
            p->OvSpeed += 0.15f;
        p->spe += 1;
        break;
    case UPG_MITRA:
        // Range and stun are set, not stacked, so a second level only raises the counter.
        p->MitraRange = 150;
        p->mit += 1;
        break;
    case UPG_LASER:
        p->LaserStun = 1;
        p->las += 1;
        break;
    case UPG_LIFE:
        if (p->OvLife < 2)
            p->OvLife += 0.25f;
        p->lif += 1;
        break;
    case UPG_DAMAGE:
        if (p->OvDmg < 2)
            p->OvDmg += 0.25f;
        p->dmg += 1;
        break;
    }
    p->noupg += 1;
}

void removeupgrade(TPlayer *p, const TUnit *b)
{
    if (!p || !b || b->utype < UPG_SPEED || b->utype > UPG_DAMAGE)
        return;
    // Levels above the cap added nothing, so taking them away subtracts
    // nothing either: the tests read the counter before lowering it.
    switch (b->utype) {
    case UPG_SPEED:
        // From a factor of 1, speed rises to 1.15, 1.30 and 1.45 and then stops, so only counter
        // values 1 to 3 are undone.
        if (p->spe < 4 && p->OvSpeed > 1)
            p->OvSpeed -= 0.15f;
        p->spe = std::max(p->spe - 1, 0);
        break;
    case UPG_MITRA:
        // Only removing the last machine-gun level sets the range back to 110.
        if (p->mit == 1)
            p->MitraRange = 110;
        p->mit = std::max(p->mit - 1, 0);
        break;
    case UPG_LASER:
        if (p->las == 1)
            p->LaserStun = 0;
        p->las = std::max(p->las - 1, 0);
        break;
    case UPG_LIFE:
        // Life steps 1.25, 1.5, 1.75 and 2 make four raises, matching counter values 1 to 4.
        if (p->lif < 5 && p->OvLife > 1)
            p->OvLife -= 0.25f;
        p->lif = std::max(p->lif - 1, 0);
        break;
    case UPG_DAMAGE:
        if (p->dmg < 5 && p->OvDmg > 1)
            p->OvDmg -= 0.25f;
        p->dmg = std::max(p->dmg - 1, 0);
        break;
    }
    // noupg counts every level of every kind and stops at 0 like the others.
    p->noupg = std::max(p->noupg - 1, 0);
}

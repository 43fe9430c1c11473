/*
 * Generators, owned here or replicated from another machine, and the fire-ball strike that
 * launches from them. A local generator gives its owner bonus energy, capacity and a count at
 * placement, and takes back the capacity and the count at destruction. While active it refills the
 * owner's energy, writes its state into the replicated object and draws its pulsing glow. A
 * replica reads life, stance and slot 28 from the object, keeps its tile and counts itself for its
 * owner once the owner is found. generatorstrike needs that count and the owner's building list to
 * choose where a strike starts.
 */
#include "buildings/generator.h"

#include "assets/assets.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "units/fball.h"
#include "world/geometry.h"
#include "world/world.h"

TUnitRef cgenerator(int x, int y, const TPlayerRef &owner, int r, int g, int b,
                    const std::string &side)
{
    auto t = std::make_shared<tgenerator>();
    t->range = 200;
    return enterbuilding(t, BK_GENERATOR, x, y, owner ? owner->place : 0, owner, r, g, b, side);
}

// Runs once per placement. Worked example: an owner at 100 energy of 200 capacity ends with 175 of
// 300 and one more generator.
void tgenerator::placed()
{
    if (!pla)
        return;
    // The bonus is not limited by the capacity.
    pla->energy += GENBONUS;
    pla->maxenergy += GENCAPACITY;
    pla->nbofgen += 1;
}

// Capacity may now be below the energy held; active() then adds nothing until energy falls under
// maxenergy again.
void tgenerator::destroyed()
{
    // Energy already held stays; only the capacity goes.
    if (!pla)
        return;
    pla->maxenergy -= GENCAPACITY;
    pla->nbofgen = std::max(0, pla->nbofgen - 1);
}

// The glow swings between 0.6 and 1 in steps of 0.01, about 40 calls each way: rot 1 raises rots
// until it reaches 1, then rot turns -1 and lowers it until it is at most 0.6. The pulse only
// advances while the generator is on screen.
void drawgenerator(TUnit &g, float &rot, float &rots)
{
    if (!onscreen(g))
        return;
    SetColor(g.ur, g.ug, g.ub);
    DrawSprite(generatorfront, g.x, g.y);
    SetColor(int(g.ur * rots), int(g.ug * rots), int(g.ub * rots));
    DrawSprite(generatorback, g.x, g.y);
    SetColor(255, 255, 255);
    if (rot == 1 && rots < 1)
        rots += 0.01f;
    else
        rot = -1;
    if (rot == -1 && rots > 0.6f)
        rots -= 0.01f;
    else
        rot = 1;
}

// smallframe(0) adds no destruction condition of its own. The energy check comes before the add,
// so energy can end up to one step (0.02 times timescale) above maxenergy. Slots 16 and 21 carry
// attacked and ready for one frame only, because both are reset right after being written.
void tgenerator::active()
{
    if (!smallframe(0))
        return;
    if (pla && pla->energy < pla->maxenergy)
        pla->energy += GENREFILL * timescale;
    SetInt(obj, netx, int(x));
    SetInt(obj, nety, int(y));
    SetInt(obj, 4, int(angleback));
    SetInt(obj, 5, int(anglefront));
    SetInt(obj, 7, stance);
    SetInt(obj, 16, attacked ? 1 : 0);
    attacked = 0;
    SetInt(obj, 21, ready ? 1 : 0);
    ready = 0;
    SetInt(obj, 28, place);
    DrawSelected();
    drawgenerator(*this, rot, rots);
    SetInt(obj, 10, int(life));
}

TUnitRef crgenerator(const TNetObjectRef &o)
{
    auto r = std::make_shared<trgenerator>();
    // The range is set before setupreplica, matching the local factory's 200.
    r->range = 200;
    if (!setupreplica(r, BK_GENERATOR, o))
        return nullptr;
    return r;
}

// Runs once the owner lookup succeeds; destroyed() takes the count back and clamps it at 0.
void trgenerator::found()
{
    if (TPlayerRef p = playerat(pla))
        p->nbofgen += 1;
}

void trgenerator::destroyed()
{
    if (TPlayerRef p = playerat(pla))
        p->nbofgen = std::max(0, p->nbofgen - 1);
}

void trgenerator::frame()
{
    // The replica rewrites itself into its tile every frame. A stance other than active or
    // constructing draws nothing.
    settile(int(x) / tilesize, int(y) / tilesize, shared_from_this());
    life = float(GetInt(obj, 10));
    stance = GetInt(obj, 7);
    rt = GetInt(obj, 28);
    if (stance == BS_ACTIVE) {
        territoryalert(*this, 0);
        drawcommon(*this, s2, 0, 0);
        DrawSelected();
        drawgenerator(*this, rot, rots);
    } else if (stance == BS_CONSTRUCTING) {
        DrawSelected();
        animate();
    }
}

// Looks for a generator only in buildings[1 .. min(nobuild, PLAYERLIST-1)] and matches it by
// unittype. The nearest one by whole-pixel distance wins, and on a tie the lower index is kept.
void generatorstrike(int tx, int ty, TPlayer *p)
{
    if (!p || p->nbofgen == 0)
        return;
    TUnitRef best;
    int bestd = 1000000;
    int last = std::min(p->nobuild, PLAYERLIST - 1);
    for (int i = 1; i <= last; i++) {
        const TUnitRef &g = p->buildings[i];
        if (!g || g->unittype != "generator")
            continue;
        int d = int(distance(g->x, g->y, float(tx), float(ty)));
        if (d < bestd) {
            bestd = d;
            best = g;
        }
    }
    // A count without a listed generator launches nothing and costs nothing.
    if (!best)
        return;
    PlaySoundEffect(rs2snd);
    tfball::cfball(int(best->x), int(best->y), tx, ty, p->ur, p->ug, p->ub);
    // Charged only after a launch.
    p->energy -= STRIKECOST;
}

/*
 * Holds the map's start positions and hands them out. cspawn adds a position to the spawns table.
 * takespawn gives a free one to a team: the free position nearest a teammate's when there is one,
 * otherwise the r-th free one, with r drawn from 1 to 14. A handed-out position is marked taken
 * with its team, and nothing here frees it again.
 */
#include "maps/spawn.h"

#include "platform/random.h"
#include "world/geometry.h"
#include "world/world.h"

std::shared_ptr<TSpawn> TSpawn::cspawn(int x, int y)
{
    auto s = std::make_shared<TSpawn>();
    s->x = x;
    s->y = y;
    s->place = tableadd(spawns, nospawns, s);
    if (!s->place)
        return nullptr;
    return s;
}

static std::shared_ptr<TSpawn> give(const std::shared_ptr<TSpawn> &s, int team)
{
    s->istaken = 1;
    s->team = team;
    return s;
}

// The free position nearest to a teammate's, so teams start together.
static std::shared_ptr<TSpawn> nearestfree(const TSpawn &mate, int last)
{
    std::shared_ptr<TSpawn> best;
    int bestd = 1000000;
    for (int i = 1; i <= last; i++) {
        auto s = spawns[i];
        if (!s || s->istaken)
            continue;
        float d = distance(float(s->x), float(s->y), float(mate.x), float(mate.y));
        if (d < bestd) {
            best = s;
            bestd = int(d);
        }
    }
    return best;
}

std::shared_ptr<TSpawn> takespawn(int team)
{
    int r = RandomInt(1, 14);
    int last = tablelast(spawns, nospawns);
    if (last <= 0)
        return nullptr;
    int free = 0;
    std::shared_ptr<TSpawn> mate;
    for (int i = 1; i <= last; i++) {
        auto s = spawns[i];
        if (!s)
            continue;
        if (!s->istaken)
            free++;
        else if (s->team == team && !mate)
            mate = s;
    }
    if (mate) {
        auto s = nearestfree(*mate, last);
        return s ? give(s, team) : nullptr;
    }
    if (free == 0)
        return nullptr;
    // walk the table round and round, counting free positions, until the
    // r-th; with fewer than r free ones the walk wraps
    int count = 0;
    // With free positions A, B, C and r = 5, the walk counts A1 B2 C3 A4 B5 and returns B. r *
    // last steps visit every slot r times, so with at least one free position the r-th is always
    // reached.
    for (int step = 0; step < r * last; step++) {
        auto s = spawns[step % last + 1];
        if (s && !s->istaken && ++count == r)
            return give(s, team);
    }
    return nullptr;
}

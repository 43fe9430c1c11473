/*
 * Finds where a building can stand and builds it there for a player. searchtile spreads outward on
 * the tile grid from a point until it finds a tile whose footprint is clear. The place functions
 * then create the building at that tile's centre, register it with the player, mark the queue step
 * finished and charge the cost. The search queue and the visit marks are file-level statics used
 * by every searchtile call, so two searches must not overlap. Collector stations instead sit on a
 * mine picked by choosemine, and placing one moves the player's start point to that mine.
 */
#include "players/placement.h"

#include <algorithm>
#include <cstdint>

#include "buildings/barracks.h"
#include "buildings/building.h"
#include "players/player.h"
#include "players/queue.h"
#include "units/mine.h"
#include "world/geometry.h"
#include "world/world.h"

// ---- the tile search

// Every tile enters the queue at most once (the seed at most twice), so a
// queue the size of the grid never fills.
enum { SEARCHQUEUE = GRIDSIZE * GRIDSIZE + 1 };
// Tiles waiting to have their neighbours scanned, in the order they were found.
static int16_t searchx[SEARCHQUEUE], searchy[SEARCHQUEUE];
// A tile is visited in this search when its mark equals searchno; marks of
// earlier searches need no clearing.
static uint32_t visitmark[GRIDSIZE][GRIDSIZE];
// The current search's number; visitmark entries equal to it are the tiles seen in this search.
static uint32_t searchno;

// mapw and maph are clamped to the grid, so every index into tilegrid, blocked and visitmark stays
// in range.
static int mapwidth() { return std::clamp(mapw, 0, int(GRIDSIZE)); }
static int mapheight() { return std::clamp(maph, 0, int(GRIDSIZE)); }

// A tile outside the map is never free, so a footprint that reaches past an edge fails.
static int freetile(int k, int l)
{
    if (k < 0 || l < 0 || k >= mapwidth() || l >= mapheight())
        return 0;
    return !tilegrid[k][l] && !blocked[k][l];
}

// With footprint n > 0, the square from k-1..k+n and l-1..l+n must be clear: footprint 2 checks 4
// x 4 tiles. Footprint 0 checks only the tile itself.
static int footprintfree(int k, int l, int footprint)
{
    int lo = footprint ? 1 : 0;
    for (int i = k - lo; i <= k + footprint; i++) {
        for (int j = l - lo; j <= l + footprint; j++) {
            if (!freetile(i, j))
                return 0;
        }
    }
    return 1;
}

// Starting a new search only bumps the number. The full clear runs once in 2^32 searches, when the
// counter wraps to 0.
static void newsearch()
{
    searchno += 1;
    if (searchno == 0) { // wrapped: old marks could match again
        for (auto &col : visitmark)
            std::fill(std::begin(col), std::end(col), 0u);
        searchno = 1;
    }
}

// A breadth-first search from the tile holding (x,y), clamped into the map. Each dequeued tile
// scans its 3 x 3 block, itself included, and the first tile that fits wins, so nearer rings come
// first. Tiles that fail are still marked and queued, so the search spreads across blocked ground
// too. It returns 0 only after the whole map has been scanned.
int searchtile(int x, int y, int footprint, int &k, int &l)
{
    int w = mapwidth(), h = mapheight();
    if (w <= 0 || h <= 0)
        return 0;
    newsearch();
    int head = 0, tail = 0;
    searchx[tail] = int16_t(std::clamp(x / tilesize, 0, w - 1));
    searchy[tail] = int16_t(std::clamp(y / tilesize, 0, h - 1));
    tail++;
    while (head < tail) {
        int cx = searchx[head], cy = searchy[head];
        head++;
        for (int i = cx - 1; i <= cx + 1; i++) {
            for (int j = cy - 1; j <= cy + 1; j++) {
                if (i < 0 || j < 0 || i >= w || j >= h || visitmark[i][j] == searchno)
                    continue;
                if (freetile(i, j) && footprintfree(i, j, footprint)) {
                    k = i;
                    l = j;
                    return 1;
                }
                visitmark[i][j] = searchno;
                if (tail < SEARCHQUEUE) {
                    searchx[tail] = int16_t(i);
                    searchy[tail] = int16_t(j);
                    tail++;
                }
            }
        }
    }
    return 0;
}

// ---- building on the found tile

static TPlayerRef recordof(TPlayer &p)
{
    // The shared record is used only when the players table slot at p.place holds this very
    // player. Otherwise the placements that need an owner give up.
    TPlayerRef r = tableget(players, p.place);
    return r.get() == &p ? r : nullptr;
}

static void finish(TQueue *step)
{
    if (step)
        step->finished = 1;
}

// For a tilesize of 32, tile 3 has its centre at 96 + 16 = 112.
static int tilecentre(int t) { return t * tilesize + tilesize / 2; }

// kind must lie in 1..UNITTYPES-1. The money is taken only once the barracks exists, and a failed
// search or creation changes nothing.
TUnitRef placebarracks(TPlayer &p, int r, int g, int b, int kind, TQueue *step, float cost)
{
    int k, l;
    if (kind < 1 || kind >= UNITTYPES || !searchtile(p.StartX, p.StartY, FP_BARRACKS, k, l))
        return nullptr;
    TUnitRef t = cbaracks(tilecentre(k), tilecentre(l), 3, p.Name, kind, p.place, r, g, b);
    if (!t)
        return nullptr;
    placenow(t);
    t->utypes[kind] = kind;
    p.addtower(t);
    t->istaken = 1;
    finish(step);
    p.Money -= cost;
    return t;
}

// Searches around the given point rather than the start, and charges energy instead of money. The
// tower is not added to the player's lists here.
TUnitRef placetower(TPlayer &p, int r, int g, int b, TQueue *step, float cost, int x, int y)
{
    int k, l;
    TPlayerRef owner = recordof(p);
    if (!owner || !searchtile(x, y, FP_TOWER, k, l))
        return nullptr;
    TUnitRef t = ctower(tilecentre(k), tilecentre(l), owner, r, g, b, p.Name);
    if (!t)
        return nullptr;
    placenow(t);
    finish(step);
    p.energy -= cost;
    return t;
}

TUnitRef placegenerator(TPlayer &p, int r, int g, int b, TQueue *step, float cost)
{
    int k, l;
    TPlayerRef owner = recordof(p);
    if (!owner || !searchtile(p.StartX, p.StartY, FP_SMALL, k, l))
        return nullptr;
    TUnitRef t = cgenerator(tilecentre(k), tilecentre(l), owner, r, g, b, p.Name);
    if (!t)
        return nullptr;
    placenow(t);
    p.addbuilding(t);
    finish(step);
    p.Money -= cost;
    return t;
}

TUnitRef placeupgrade(TPlayer &p, int r, int g, int b, int kind, TQueue *step, float cost)
{
    int k, l;
    TPlayerRef owner = recordof(p);
    if (kind < 1 || kind >= UNITTYPES || !owner ||
        !searchtile(p.StartX, p.StartY, FP_SMALL, k, l))
        return nullptr;
    TUnitRef t = cupg(tilecentre(k), tilecentre(l), owner, r, g, b, p.Name);
    if (!t)
        return nullptr;
    p.addbuilding(t);
    // Set before the placement applies the hosted upgrade.
    t->utype = kind;
    t->utypes[kind] = 2;
    placenow(t);
    finish(step);
    p.Money -= cost;
    return t;
}

// ---- collector stations

static int usablemine(const TUnit &m, float d, int bestd)
{
    // A mine is usable when it is nearer than the best so far, still has cargo and is not
    // occupied.
    return d < float(bestd) && m.cargo > 0 && m.isocupied == 0;
}

// A mine's ground counts as free when its tile lies in the grid and is unmarked or marked with the
// player's own place.
static int freeground(const TUnit &m, int key)
{
    int i = int(m.x / tilesize), j = int(m.y / tilesize);
    if (!ingrid(i, j))
        return 0;
    return tilemark[i][j] == 0 || tilemark[i][j] == key;
}

// Slot 0 of the mines table is skipped. bestd keeps only the whole part of the distance: after a
// mine at 12.7, another mine must lie under 12 to replace it.
TUnitRef choosemine(const TPlayer &p)
{
    TUnitRef best;
    int bestd = 1000000;
    int found = 0;
    int last = tablelast(mines, nomines);
    for (int i = 1; i <= last; i++) {
        std::shared_ptr<tmine> m = mines[i];
        if (!m)
            continue;
        float d = distance(m->x, m->y, float(p.StartX), float(p.StartY));
        // The first usable mine counts wherever it lies; after it only
        // nearer ones on free or own ground.
        int take = found ? usablemine(*m, d, bestd) && freeground(*m, p.place)
                         : usablemine(*m, d, 1000000);
        if (!take)
            continue;
        best = m;
        bestd = int(d);
        found = 1;
    }
    return best;
}

// The station stands on the mine's position. The player's start moves there and ChStrat is set, so
// the next collector's mine choice and later placements centre on this mine. Both claim flags are
// set on the new station.
TUnitRef placecollector(TPlayer &p, int r, int g, int b, TQueue *step, float cost)
{
    TPlayerRef owner = recordof(p);
    TUnitRef m = owner ? choosemine(p) : nullptr;
    if (!m)
        return nullptr;
    int x = int(m->x), y = int(m->y);
    TUnitRef t = cscollector(x, y, owner, r, g, b, p.Name);
    if (!t)
        return nullptr;
    placenow(t);
    p.addbuilding(t);
    finish(step);
    p.StartX = x;
    p.StartY = y;
    p.ChStrat = 1;
    p.Money -= cost;
    t->istaken = 1;
    t->isocupied = 1;
    return t;
}

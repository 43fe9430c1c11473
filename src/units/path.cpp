#include "units/path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "units/unit.h"
#include "world/geometry.h"

int gcost[GRIDSIZE][GRIDSIZE];
int parentx[GRIDSIZE][GRIDSIZE];
int parenty[GRIDSIZE][GRIDSIZE];
int nodestate[GRIDSIZE][GRIDSIZE];
int busymark[GRIDSIZE][GRIDSIZE];
int claimed[GRIDSIZE][GRIDSIZE];
TOpen openlist[MAXPATHITEMS];
int openx[MAXPATHITEMS];
int openy[MAXPATHITEMS];
int fcost[MAXPATHITEMS];
int hcost[MAXPATHITEMS];

int closedmark = 10;
int claimcount = 0;
int pathms = 0;
int pathexpanded = 0;
long long pathsearches = 0;
long long pathexpandedsum = 0;

enum { CHOOSERRUNS = 16 }; // tiles the destination chooser may run from

void resetpath()
{
    std::memset(gcost, 0, sizeof gcost);
    std::memset(parentx, 0, sizeof parentx);
    std::memset(parenty, 0, sizeof parenty);
    std::memset(nodestate, 0, sizeof nodestate);
    std::memset(busymark, 0, sizeof busymark);
    std::memset(claimed, 0, sizeof claimed);
    std::memset(openlist, 0, sizeof openlist);
    std::memset(openx, 0, sizeof openx);
    std::memset(openy, 0, sizeof openy);
    std::memset(fcost, 0, sizeof fcost);
    std::memset(hcost, 0, sizeof hcost);
    closedmark = 10;
    claimcount = 0;
    pathms = 0;
    pathexpanded = 0;
    pathsearches = 0;
    pathexpandedsum = 0;
}

// ---- map bounds

// The map size the grids can hold: 1..200 tiles per axis.
static int mapcols() { return mapw < 1 ? 1 : mapw > GRIDSIZE - 1 ? GRIDSIZE - 1 : mapw; }
static int maprows() { return maph < 1 ? 1 : maph > GRIDSIZE - 1 ? GRIDSIZE - 1 : maph; }

// A world coordinate kept inside 0..n tiles; NaN becomes 0.
static float clampworld(float v, int n)
{
    float top = float(n * tilesize - 1);
    if (!(v >= 0))
        return 0;
    return v > top ? top : v;
}

static int tilecol(float x) { return int(clampworld(x, mapcols())) / tilesize; }
static int tilerow(float y) { return int(clampworld(y, maprows())) / tilesize; }
static float tilecentre(int t) { return float(t * tilesize + tilesize / 2); }

static TUnitRef self(TUnit &u) { return u.weak_from_this().lock(); }

static bool localunit(const TUnit &u)
{
    TPlayerRef o = tableget(players, u.compowned);
    return o && o == localplayer;
}

// ---- orders

void settarget(TUnit &u, int x, int y)
{
    u.tx = clampworld(float(x), mapcols());
    u.ty = clampworld(float(y), maprows());
}

void setpath(TUnit &u, int x, int y)
{
    settarget(u, x, y);
    u.pathstatus = findpath(u);
}

void stopunit(TUnit &u)
{
    u.pathstatus = 0;
    u.startNewPath = 0;
    u.tx = u.x;
    u.ty = u.y;
}

bool nearwaypoint(const TUnit &u)
{
    return u.pathstatus == 0 ||
           (std::fabs(u.x - u.xpath) < 2 * u.speed && std::fabs(u.y - u.ypath) < 2 * u.speed);
}

void markunit(TUnit &u)
{
    int r = u.unittype == "kamikaze" ? 3 : int(std::clamp(u.speed / 2 + 1, 0.0f, float(GRIDSIZE)));
    int cx = tilecol(u.x), cy = tilerow(u.y);
    int w = mapcols(), h = maprows();
    for (int i = cx - r; i <= cx + r; i++) {
        if (i < 0 || i >= w)
            continue;
        for (int j = cy - r; j <= cy + r; j++) {
            if (j >= 0 && j < h && tilegrid[i][j].get() == &u)
                tilegrid[i][j] = nullptr;
        }
    }
    if (TUnitRef me = self(u))
        tilegrid[cx][cy] = me;
}

// ---- destination chooser

static bool tilefree(int i, int j) { return !blocked[i][j] && !tilegrid[i][j]; }

// What the chooser finds in the 3 x 3 tiles around (cx, cy): the free tile
// nearest to the point (px, py) and the tile claimed in this request
// nearest to the unit; -1 for none.
struct Candidates {
    int fx = -1, fy = -1, kx = -1, ky = -1;
};

static Candidates scanaround(const TUnit &u, int cx, int cy, float px, float py, bool mine)
{
    Candidates c;
    float far = 2.0f * float(mapcols() * tilesize);
    float bestfree = far, bestclaim = far;
    // Only tiles on the map: a destination is never moved off it.
    for (int i = std::max(cx - 1, 0); i <= cx + 1 && i < mapcols(); i++) {
        for (int j = std::max(cy - 1, 0); j <= cy + 1 && j < maprows(); j++) {
            float ci = tilecentre(i), cj = tilecentre(j);
            if (mine && tilefree(i, j) && distance(ci, cj, px, py) < bestfree) {
                bestfree = distance(ci, cj, px, py);
                c.fx = i;
                c.fy = j;
            }
            if (claimed[i][j] == claimcount && distance(ci, cj, u.x, u.y) < bestclaim) {
                bestclaim = distance(ci, cj, px, py);
                c.kx = i;
                c.ky = j;
            }
        }
    }
    return c;
}

// Claims a tile near (px, py) for the unit, moving its destination off a
// blocked or held tile when a free one is next to it. A claimed neighbour
// makes it run again from there, but never twice from the same tile: two
// held tiles would otherwise trade claims forever.
static void choosedest(TUnit &u, int px, int py)
{
    int seenx[CHOOSERRUNS], seeny[CHOOSERRUNS], seen = 0;
    for (;;) {
        claimcount++;
        int cx = tilecol(float(px)), cy = tilerow(float(py));
        if (distance(u.x, u.y, float(px), float(py)) < tilesize && float(px) == u.tx &&
            float(py) == u.ty) {
            claimed[cx][cy] = claimcount;
            stopunit(u);
            markunit(u);
            return;
        }
        TUnit *holder = tilegrid[cx][cy].get();
        if (!blocked[cx][cy] && (!holder || holder == &u)) {
            u.tx = tilecentre(cx);
            u.ty = tilecentre(cy);
            claimed[cx][cy] = claimcount;
            return;
        }
        if (seen < CHOOSERRUNS) {
            seenx[seen] = cx;
            seeny[seen] = cy;
            seen++;
        }
        claimed[cx][cy] = claimcount + 1;
        Candidates c = scanaround(u, cx, cy, float(px), float(py), holder == &u);
        if (c.fx >= 0) {
            u.tx = tilecentre(c.fx);
            u.ty = tilecentre(c.fy);
            claimed[c.fx][c.fy] = claimcount;
            claimed[cx][cy] = claimcount;
            return;
        }
        bool again = c.kx >= 0 && seen < CHOOSERRUNS;
        for (int k = 0; k < seen && again; k++)
            again = !(seenx[k] == c.kx && seeny[k] == c.ky);
        if (!again) {
            claimed[cx][cy] = claimcount;
            return;
        }
        px = int(tilecentre(c.kx));
        py = int(tilecentre(c.ky));
    }
}

// ---- search

// The heap of item numbers, ordered by F: a new item rises above an equal
// parent, a sinking root moves below an equal child.
static inline void heappush(int &count, TOpen o)
{
    int m = count + 1;
    while (m != 1 && o.f <= openlist[m / 2].f) {
        openlist[m] = openlist[m / 2];
        m /= 2;
    }
    openlist[m] = o;
    count++;
}

static inline int heappop(int &count)
{
    int top = openlist[1].item;
    TOpen last = openlist[count];
    int n = --count;
    int u = 1;
    // The child is picked without branches: which way a root sinks is a
    // coin toss the processor would mostly guess wrong.
    while (2 * u + 1 <= n) {
        int l = 2 * u, r = l + 1;
        int fl = openlist[l].f, fr = openlist[r].f;
        int v = last.f >= fl ? l : u;
        int vf = last.f >= fl ? fl : last.f;
        v = vf >= fr ? r : v;
        if (v == u)
            break;
        openlist[u] = openlist[v];
        u = v;
    }
    if (2 * u == n && last.f >= openlist[2 * u].f) {
        openlist[u] = openlist[2 * u];
        u = 2 * u;
    }
    openlist[u] = last;
    return top;
}

// Closed marks only grow; long before they overflow, start again from a
// clean slate.
static void nextmark()
{
    if (closedmark > INT_MAX - 8) {
        std::memset(nodestate, 0, sizeof nodestate);
        std::memset(busymark, 0, sizeof busymark);
        closedmark = 10;
    }
    closedmark += 2;
}

// Tiles next to the start held by another unit are closed for this search.
static void markbusy(const TUnit &u, int sx, int sy)
{
    int w = mapcols(), h = maprows();
    for (int i = sx - 1; i <= sx + 1; i++) {
        for (int j = sy - 1; j <= sy + 1; j++) {
            if (i < 0 || j < 0 || i > w || j > h)
                continue;
            TUnit *o = tilegrid[i][j].get();
            if (o && o != &u)
                busymark[i][j] = closedmark - 2;
        }
    }
}

// Reads the path back from the target. A path longer than finalpath keeps
// its first PATHTILES tiles and startNewPath asks for the rest at its end.
static void readpath(TUnit &u, int sx, int sy, int ex, int ey)
{
    int n = 1;
    for (int a = ex, b = ey; (a != sx || b != sy) && n <= MAXPATHITEMS; n++) {
        int pa = parentx[a][b];
        b = parenty[a][b];
        a = pa;
    }
    int a = ex, b = ey;
    for (int skip = n - PATHTILES; skip > 0; skip--) {
        int pa = parentx[a][b];
        b = parenty[a][b];
        a = pa;
    }
    u.startNewPath = n > PATHTILES;
    u.pathlength = n > PATHTILES ? PATHTILES : n;
    for (int k = u.pathlength - 1; k >= 1; k--) {
        u.finalpath[2 * k] = int16_t(a);
        u.finalpath[2 * k + 1] = int16_t(b);
        int pa = parentx[a][b];
        b = parenty[a][b];
        a = pa;
    }
    u.finalpath[0] = int16_t(sx);
    u.finalpath[1] = int16_t(sy);
}

// The eight neighbours in search order: rows above to below, columns left
// to right.
static const int stepx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
static const int stepy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// For each pattern of walls around a tile (bit (dy + 1) * 3 + dx + 1 set
// for a blocked tile or one off the map), the neighbours that may be
// entered: bit n for neighbour n, a diagonal only when both tiles beside
// the step are open, so no corner is cut past terrain. Looking the answer
// up spares the search a branch per neighbour.
static constexpr std::array<uint8_t, 512> passable = [] {
    std::array<uint8_t, 512> t{};
    const int sx[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, sy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int walls = 0; walls < 512; walls++) {
        auto wall = [&](int dx, int dy) { return (walls >> ((dy + 1) * 3 + dx + 1)) & 1; };
        for (int n = 0; n < 8; n++) {
            bool ok = !wall(sx[n], sy[n]);
            if (sx[n] && sy[n])
                ok = ok && !wall(sx[n], 0) && !wall(0, sy[n]);
            if (ok)
                t[size_t(walls)] = uint8_t(t[size_t(walls)] | (1 << n));
        }
    }
    return t;
}();

// One search from (sx, sy) to (ex, ey) with the marks of this search.
struct Search {
    int w, h, sx, sy, ex, ey;
    int closed, open, busy;
    int count, items;

    // The wall pattern around (px, py) for `passable`.
    int walls(int px, int py) const
    {
        if (px > 0 && py > 0 && px + 1 < w && py + 1 < h) {
            const int *l = &blocked[px - 1][py - 1], *c = &blocked[px][py - 1], *r = &blocked[px + 1][py - 1];
            return (l[0] != 0) | (c[0] != 0) << 1 | (r[0] != 0) << 2 | (l[1] != 0) << 3 |
                   (r[1] != 0) << 5 | (l[2] != 0) << 6 | (c[2] != 0) << 7 | (r[2] != 0) << 8;
        }
        int bits = 0;
        for (int n = 0; n < 8; n++) {
            int a = px + stepx[n], b = py + stepy[n];
            if (a < 0 || b < 0 || a >= w || b >= h || blocked[a][b])
                bits |= 1 << ((stepy[n] + 1) * 3 + stepx[n] + 1);
        }
        return bits;
    }

    // Opens (a, b), a walkable tile next to (px, py), unless it is closed,
    // open or held next to the start. An open tile is never improved.
    void visit(int px, int py, int a, int b, bool diagonal)
    {
        int state = nodestate[a][b];
        if (state == closed || state == open)
            return;
        if (std::abs(a - sx) <= 1 && std::abs(b - sy) <= 1 && busymark[a][b] == busy)
            return;
        if (items + 1 >= MAXPATHITEMS)
            return;
        items++;
        openx[items] = a;
        openy[items] = b;
        int g = gcost[px][py] + (diagonal ? PATHDIAGONAL : PATHSTEP);
        gcost[a][b] = g;
        int hc = PATHSTEP * (std::abs(a - ex) + std::abs(b - ey));
        hcost[items] = hc;
        fcost[items] = g + hc;
        parentx[a][b] = px;
        parenty[a][b] = py;
        heappush(count, TOpen{g + hc, items});
        nodestate[a][b] = open;
    }

    int run()
    {
        count = 1;
        items = 0;
        openlist[1] = TOpen{0, 1};
        openx[1] = sx;
        openy[1] = sy;
        pathexpanded = 0;
        while (count > 0) {
            int item = heappop(count);
            int px = openx[item], py = openy[item];
            nodestate[px][py] = closed;
            pathexpanded++;
            for (unsigned m = passable[size_t(walls(px, py))]; m; m &= m - 1) {
                int n = std::countr_zero(m);
                visit(px, py, px + stepx[n], py + stepy[n], stepx[n] && stepy[n]);
            }
            if (nodestate[ex][ey] == open)
                return 1;
        }
        return 2;
    }
};

static int search(TUnit &u, int sx, int sy, int ex, int ey)
{
    nextmark();
    u.pathlength = 0;
    u.pathlocation = 0;
    u.startNewPath = 0;
    gcost[sx][sy] = 0;
    markbusy(u, sx, sy);
    Search s{mapcols(), maprows(), sx, sy, ex, ey, closedmark, closedmark - 1, closedmark - 2, 0, 0};
    int result = s.run();
    pathsearches++;
    pathexpandedsum += pathexpanded;
    if (result == 1)
        readpath(u, sx, sy, ex, ey);
    return result;
}

int findpath(TUnit &u)
{
    if (pathms > 1 && !localunit(u)) {
        u.xpath = u.ypath = 0;
        return 0;
    }
    int t0 = Milliseconds();
    int sx = tilecol(u.x), sy = tilerow(u.y);
    int ex = tilecol(u.tx), ey = tilerow(u.ty);
    if (sx == ex && sy == ey)
        return 0;
    choosedest(u, int(clampworld(u.tx, mapcols())), int(clampworld(u.ty, maprows())));
    if (blocked[ex][ey]) {
        u.xpath = u.ypath = 0;
        return 0;
    }
    int result = search(u, sx, sy, ex, ey);
    pathms += Milliseconds() - t0;
    return result;
}

// ---- walking

// Searches again toward the destination. A refused search would leave no
// waypoint and `move` would then drop the destination; keeping the unit's
// own tile as waypoint lets the retry of the next frames take over.
static void searchagain(TUnit &u, int col, int row)
{
    setpath(u, int(u.tx), int(u.ty));
    if (u.pathstatus == 0 && u.xpath == 0 && u.ypath == 0) {
        u.xpath = tilecentre(col);
        u.ypath = tilecentre(row);
    }
}

void followpath(TUnit &u)
{
    if (!(u.x == u.xpath && u.y == u.ypath) && u.pathlocation != 0)
        return;
    if (u.pathlocation == (u.pathlength - 1) * 2) {
        markunit(u);
        if (u.startNewPath)
            searchagain(u, tilecol(u.x), tilerow(u.y));
        else
            stopunit(u);
        return;
    }
    u.pathlocation += 2;
    int k = u.pathlocation;
    if (k < 0 || k >= u.pathlength * 2 || k + 1 >= UNITPATHLEN) {
        // Past the end of the path (none after a failed search): no waypoint.
        u.xpath = u.ypath = 0;
        markunit(u);
        return;
    }
    int col = u.finalpath[k], row = u.finalpath[k + 1];
    if (col < 0 || row < 0 || col >= GRIDSIZE || row >= GRIDSIZE) {
        u.xpath = u.ypath = 0;
        return;
    }
    u.xpath = tilecentre(col);
    u.ypath = tilecentre(row);
    markunit(u);
    u.unitcollidingwith = tilegrid[col][row];
    if (!u.unitcollidingwith) {
        tilegrid[col][row] = self(u);
    } else if (u.unitcollidingwith.get() != &u) {
        searchagain(u, tilecol(u.x), tilerow(u.y));
    }
}

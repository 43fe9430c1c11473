#include "units/path.h"

#include <climits>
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
int openlist[MAXPATHITEMS];
int openx[MAXPATHITEMS];
int openy[MAXPATHITEMS];
int fcost[MAXPATHITEMS];
int hcost[MAXPATHITEMS];

int closedmark = 10;
int claimcount = 0;
int pathms = 0;
int pathexpanded = 0;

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
    int r = u.unittype == "kamikaze" ? 3 : int(u.speed / 2 + 1);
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

// Claims a tile near (px, py) for the unit, moving its destination off a
// blocked or held tile when a free one is next to it. A claimed neighbour
// makes it run again from there, but never twice from the same tile: two
// held tiles would otherwise trade claims forever.
static void choosedest(TUnit &u, int px, int py)
{
    int w = mapcols(), h = maprows();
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
        float far = 2.0f * float(w * tilesize);
        float bestfree = far, bestclaim = far;
        int fx = -1, fy = -1, kx = -1, ky = -1;
        for (int i = cx - 1; i <= cx + 1; i++) {
            for (int j = cy - 1; j <= cy + 1; j++) {
                if (i < 0 || j < 0 || i > w || j > h)
                    continue;
                float ci = tilecentre(i), cj = tilecentre(j);
                if (tilefree(i, j) && holder == &u && distance(ci, cj, float(px), float(py)) < bestfree) {
                    bestfree = distance(ci, cj, float(px), float(py));
                    fx = i;
                    fy = j;
                }
                if (claimed[i][j] == claimcount && distance(ci, cj, u.x, u.y) < bestclaim) {
                    bestclaim = distance(ci, cj, float(px), float(py));
                    kx = i;
                    ky = j;
                }
            }
        }
        if (fx >= 0) {
            u.tx = tilecentre(fx);
            u.ty = tilecentre(fy);
            claimed[fx][fy] = claimcount;
            claimed[cx][cy] = claimcount;
            return;
        }
        bool again = kx >= 0 && seen < CHOOSERRUNS;
        for (int k = 0; k < seen && again; k++)
            again = !(seenx[k] == kx && seeny[k] == ky);
        if (!again) {
            claimed[cx][cy] = claimcount;
            return;
        }
        px = int(tilecentre(kx));
        py = int(tilecentre(ky));
    }
}

// ---- search

// The heap of item numbers, ordered by fcost: a new item rises above an
// equal parent, a sinking root moves below an equal child.
static void heappush(int &count, int item)
{
    int m = count + 1;
    openlist[m] = item;
    while (m != 1 && fcost[openlist[m]] <= fcost[openlist[m / 2]]) {
        int t = openlist[m / 2];
        openlist[m / 2] = openlist[m];
        openlist[m] = t;
        m /= 2;
    }
    count++;
}

static int heappop(int &count)
{
    int top = openlist[1];
    openlist[1] = openlist[count];
    count--;
    int v = 1;
    for (;;) {
        int u = v;
        if (2 * u + 1 <= count) {
            if (fcost[openlist[u]] >= fcost[openlist[2 * u]])
                v = 2 * u;
            if (fcost[openlist[v]] >= fcost[openlist[2 * u + 1]])
                v = 2 * u + 1;
        } else if (2 * u <= count) {
            if (fcost[openlist[u]] >= fcost[openlist[2 * u]])
                v = 2 * u;
        }
        if (u == v)
            break;
        int t = openlist[u];
        openlist[u] = openlist[v];
        openlist[v] = t;
    }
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

static int search(TUnit &u, int sx, int sy, int ex, int ey)
{
    int w = mapcols(), h = maprows();
    nextmark();
    int closed = closedmark, open = closedmark - 1, busy = closedmark - 2;
    u.pathlength = 0;
    u.pathlocation = 0;
    u.startNewPath = 0;
    gcost[sx][sy] = 0;
    markbusy(u, sx, sy);
    int count = 1, items = 0;
    openlist[1] = 1;
    openx[1] = sx;
    openy[1] = sy;
    pathexpanded = 0;
    for (;;) {
        if (count == 0)
            return 2;
        int item = heappop(count);
        int px = openx[item], py = openy[item];
        nodestate[px][py] = closed;
        pathexpanded++;
        for (int b = py - 1; b <= py + 1; b++) {
            if (b < 0 || b >= h)
                continue;
            for (int a = px - 1; a <= px + 1; a++) {
                if (a < 0 || a >= w)
                    continue;
                int state = nodestate[a][b];
                if (state == closed || state == open || blocked[a][b] || busymark[a][b] == busy)
                    continue;
                bool diagonal = a != px && b != py;
                if (diagonal && (blocked[a][py] || blocked[px][b]))
                    continue;
                if (items + 1 >= MAXPATHITEMS)
                    continue;
                items++;
                openx[items] = a;
                openy[items] = b;
                int g = gcost[px][py] + (diagonal ? PATHDIAGONAL : PATHSTEP);
                gcost[a][b] = g;
                hcost[items] = PATHSTEP * (std::abs(a - ex) + std::abs(b - ey));
                fcost[items] = g + hcost[items];
                parentx[a][b] = px;
                parenty[a][b] = py;
                heappush(count, items);
                nodestate[a][b] = open;
            }
        }
        if (nodestate[ex][ey] == open) {
            readpath(u, sx, sy, ex, ey);
            return 1;
        }
    }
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

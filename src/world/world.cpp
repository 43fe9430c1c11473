/*
 * Defines the process-wide match globals the header declares, with their start values, and the
 * routines that put them back. initworld makes the minimap, frame timer and host only when each is
 * absent, so calling it again keeps them. resetworld closes and recreates the host, drops the
 * frame timer, clears every table, grid and view field, and calls initworld last to rebuild what
 * it dropped. resetmatchworld clears only the match tables and the map-sized part of the tile
 * grids. The grid accessors bound every index with ingrid.
 */
#include "world/world.h"

#include "frontend/afis.h"
#include "frontend/button.h"
#include "net/dispatch.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "units/path.h"
#include "units/unit.h"
#include "world/geometry.h"
#include "world/hud.h"
#include "world/match.h"

int mapw = 200, maph = 200;

TUnitRef buildings[MAXBUILDINGS];
int nobuildings;
TUnitRef runits[MAXRUNITS];
int norunits;
TUnitRef rbuildings[MAXRBUILDINGS];
int norbuildings;
TPlayerRef players[MAXPLAYERS];
int noplayers;
std::shared_ptr<tunitexp> unitexps[MAXUNITEXPS];
int nounitexps;
std::shared_ptr<tblock> blocks[MAXBLOCKS];
int noblocks;
std::shared_ptr<tfball> fballs[MAXFBALLS];
int nofballs;
std::shared_ptr<trfball> rfballs[MAXFBALLS];
int norfballs;
std::shared_ptr<tmine> mines[MAXMINES];
int nomines;
std::shared_ptr<tafis> afises[MAXAFISES];
int noafises;
std::shared_ptr<tlight> lights[MAXLIGHTS];
int nolights;
std::shared_ptr<tstripe> stripes[MAXSTRIPES];
int nostripes;
std::shared_ptr<tbk> bks[MAXBKS];
int nobks;
std::shared_ptr<tstar> stars[MAXSTARS];
// An option rather than a fill count of stars; resettables puts it back to this 20 instead of 0.
int nostars = 20;
std::shared_ptr<TSpawn> spawns[MAXSPAWNS];
int nospawns;
std::shared_ptr<tfile> files[MAXFILES];
int nofiles;
std::shared_ptr<tsong> songs[MAXSONGS];
int nosongs;
std::shared_ptr<ths> hiscores[MAXHISCORES];
TUnitRef groups[GROUPROWS][GROUPCOLS];
int groupsize[GROUPROWS][GROUPCOLS];
std::string unitnames[MAXUNITNAMES];

TUnitRef tilegrid[GRIDSIZE][GRIDSIZE];
int blocked[GRIDSIZE][GRIDSIZE];
int tilemark[GRIDSIZE][GRIDSIZE];
int tilemark2[GRIDSIZE][GRIDSIZE];
TList cells[GRIDSIZE][GRIDSIZE];

TPlayerRef localplayer;
int myr, myg, myb;
std::string myname;
int spectating;

int camx, camy;
int mx, my;
int dragx1, dragy1, dragx2, dragy2;
int selleft, selright, seltop, selbottom;
int dragging;
int nodrag;
// Starts at 1, and resetview and resetmatchworld both restore it.
int canplace = 1;
TUnitRef selbuilding;
int nselected;
float panelshown;
int attackmode;
int clickstate, clicktime;
int clickmark;
int autopan;
TPlayerRef panplayer;
int panx, pany, pantimer, pantimer2;
int boxworld;

std::shared_ptr<TTimer> frametimer;
float framestart;
float frametime;
float timescale = 1;
int matchstart, matchclock;
std::shared_ptr<TPixmap> minimap;
int minimaptime;
int minimapredraw;

THostRef host;
int ishost;
TNetObjectRef myobj;
int useserverlist;
int ok;

int motionblur;
int screenw = 640;
int screenh = 480;
int screendepth = 0;

int addunitexp(const std::shared_ptr<tunitexp> &e)
{
    // nounitexps is never reset: the ring keeps turning across matches.
    if (nounitexps < 0 || nounitexps >= UNITEXPRING)
        nounitexps = 0;
    // Unlike the tables, this wraps instead of refusing. A count of 8999 stores at 9000; a count
    // of 9000 (or a negative one) is first set to 0, so the effect goes to index 1. Indices above
    // 9000 are never written here.
    nounitexps += 1;
    unitexps[nounitexps] = e;
    return nounitexps;
}

TUnitRef tileat(int i, int j)
{
    if (!ingrid(i, j))
        return nullptr;
    return tilegrid[i][j];
}

void settile(int i, int j, const TUnitRef &u)
{
    if (ingrid(i, j))
        tilegrid[i][j] = u;
}

TList *cellat(float x, float y)
{
    if (!(x >= 0 && y >= 0)) // NaN too
        return nullptr;
    // The upper bound given to clampint is GRIDSIZE itself, one past the last index, so ingrid
    // below still has to refuse that value.
    int i = clampint(x / CELLSIZE, 0, GRIDSIZE), j = clampint(y / CELLSIZE, 0, GRIDSIZE);
    if (!ingrid(i, j))
        return nullptr;
    return &cells[i][j];
}

// Clears only columns 0..mapw and rows 0..maph, capped at GRIDSIZE. Unlike resetgrids it leaves
// the cell lists and the units' links untouched.
static void clearmapgrids()
{
    for (int i = 0; i <= mapw && i < GRIDSIZE; i++) {
        for (int j = 0; j <= maph && j < GRIDSIZE; j++) {
            tilegrid[i][j] = nullptr;
            blocked[i][j] = 0;
            tilemark[i][j] = 0;
            tilemark2[i][j] = 0;
        }
    }
}

// Walks the whole grid whatever the map size. It drops the links of every unit found in a cell
// list or a tile before clearing them, then empties the cell lists, which clearmapgrids never
// does.
static void resetgrids()
{
    for (int i = 0; i < GRIDSIZE; i++) {
        for (int j = 0; j < GRIDSIZE; j++) {
            // a unit set on the field by hand is held by its tile and cell only
            for (const TUnitRef &u : cells[i][j])
                if (u)
                    dropunitlinks(*u);
            if (tilegrid[i][j])
                dropunitlinks(*tilegrid[i][j]);
            tilegrid[i][j] = nullptr;
            blocked[i][j] = 0;
            tilemark[i][j] = 0;
            tilemark2[i][j] = 0;
            // Emptied only after the loop above has dropped the links of the units it held.
            cells[i][j].clear();
        }
    }
}

// Covers every table, including lights, stripes, bks, blocks, spawns, files and songs, which
// resetmatchworld keeps. The two group arrays and hiscores have no count and are cleared by loops.
static void resettables()
{
    tablereset(buildings, nobuildings);
    tablereset(runits, norunits);
    tablereset(rbuildings, norbuildings);
    tablereset(players, noplayers);
    tablereset(unitexps, nounitexps);
    tablereset(blocks, noblocks);
    tablereset(fballs, nofballs);
    tablereset(rfballs, norfballs);
    tablereset(mines, nomines);
    tablereset(afises, noafises);
    tablereset(lights, nolights);
    tablereset(stripes, nostripes);
    tablereset(bks, nobks);
    // A scratch count keeps tablereset from zeroing nostars, which holds the option and not how
    // many entries are filled.
    int n = 0;
    tablereset(stars, n);
    nostars = 20;
    tablereset(spawns, nospawns);
    tablereset(files, nofiles);
    tablereset(songs, nosongs);
    for (auto &h : hiscores)
        h = nullptr;
    for (int g = 0; g < GROUPROWS; g++) {
        for (int c = 0; c < GROUPCOLS; c++) {
            groups[g][c] = nullptr;
            groupsize[g][c] = 0;
        }
    }
}

// Pointer, drag and selection fields go back to 0 or Null, except canplace, which goes back to its
// start value of 1.
static void resetview()
{
    camx = camy = 0;
    mx = my = 0;
    dragx1 = dragy1 = dragx2 = dragy2 = 0;
    selleft = selright = seltop = selbottom = 0;
    dragging = nodrag = 0;
    canplace = 1;
    selbuilding = nullptr;
    nselected = 0;
    panelshown = 0;
    attackmode = 0;
    clickstate = clicktime = clickmark = 0;
    autopan = 0;
    panplayer = nullptr;
    panx = pany = pantimer = pantimer2 = 0;
    boxworld = 0;
}

// Entry 0 of the names table is empty, 1..5 are the unit names, and every later entry up to
// MAXUNITNAMES is empty too.
void initworld()
{
    static const char *names[] = {"", "mitra", "kamikaze", "tank", "sniper", "laser"};
    for (int i = 0; i < MAXUNITNAMES; i++)
        unitnames[i] = i < 6 ? names[i] : "";
    // Each resource is made only when missing, so after resetworld this recreates just the frame
    // timer and whatever else was dropped.
    if (!minimap)
        minimap = CreatePixmap(100, 100);
    if (!frametimer)
        frametimer = TTimer::Create(60);
    if (!host)
        host = CreateHost();
}

// unlinkmatch runs before the tables and grids are cleared. initworld runs last so the frame
// timer, nulled below, exists again afterwards.
void resetworld()
{
    mapw = maph = 200;
    unlinkmatch();
    resettables();
    resetgrids();
    resetview();
    localplayer = nullptr;
    myr = myg = myb = 0;
    myname = "";
    spectating = 0;
    framestart = frametime = 0;
    timescale = 1;
    matchstart = matchclock = 0;
    minimaptime = minimapredraw = 0;
    if (host)
        CloseHost(host);
    // The host is recreated whether one existed or not, so initworld's own check finds it present.
    host = CreateHost();
    ishost = 0;
    myobj = nullptr;
    useserverlist = 0;
    ok = 0;
    motionblur = 0;
    resetafises();
    resetdispatch();
    // A timer left from an earlier run keeps its deadline on a clock that
    // may have started again, and the first frame would wait for it.
    frametimer = nullptr;
    choosershown = 0;
    resethud();
    resetpath();
    initworld();
}

// Leaves mapw and maph as they are, so the grid clear below covers the map of the match just
// ended. Lights, blocks, afises, spawns and the other tables keep their contents.
void resetmatchworld()
{
    // Drop the references too, so nothing of this match lives on.
    tablereset(mines, nomines);
    tablereset(buildings, nobuildings);
    tablereset(rbuildings, norbuildings);
    tablereset(players, noplayers);
    // Replicas of a closed host are dead; without this the counts of these
    // tables would only grow from match to match.
    tablereset(runits, norunits);
    tablereset(fballs, nofballs);
    tablereset(rfballs, norfballs);
    // Unlike resetworld, this clears neither the cell lists nor the units' links.
    clearmapgrids();
    // A building that followed the pointer at the end must not block the
    // build keys of the next match.
    canplace = 1;
}

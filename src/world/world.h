// The process-wide state of a match: object tables, per-tile grids, the
// player table, view, pointer and selection state, the frame clock, network
// and option globals. Created once and reused by every match.
//
// Tables are arrays used from index 1 with a count (see table.h); grids are
// 201 x 201 cells indexed [i][j] = [tile x][tile y], so a map is at most
// 200 x 200 tiles. Every grid access goes through ingrid().
#pragma once
#include "world/table.h"

#include <list>
#include <memory>
#include <string>

#include "platform/net.h"

// Element classes; each is defined by the subsystem that builds it.
struct TUnit;
struct TPlayer;
struct tunitexp;
struct tblock;
struct tfball;
struct trfball;
struct tmine;
struct tafis;
struct tlight;
struct tstripe;
struct tbk;
struct tstar;
struct TSpawn;
struct tfile;
struct ths;
struct TSound;
struct tsong;
struct TPixmap;
class TTimer;

using TUnitRef = std::shared_ptr<TUnit>;
using TPlayerRef = std::shared_ptr<TPlayer>;
// The units standing in one 120-pixel square of `cells`.
using TList = std::list<TUnitRef>;

constexpr int tilesize = 30;
constexpr int GRIDSIZE = 201; // cells per grid axis: tiles 0..200
constexpr int CELLSIZE = 120; // pixels per square of `cells` (4 x 4 tiles)
constexpr int SCREENW = 640;
constexpr int SCREENH = 480;

// Array sizes; an array of N entries holds objects 1..N-1.
enum {
    MAXBUILDINGS = 10000,
    MAXRUNITS = 10000,
    MAXRBUILDINGS = 10000,
    MAXPLAYERS = 200,
    MAXUNITEXPS = 10000,
    UNITEXPRING = 9000, // unitexps wraps to 1 after this index
    MAXBLOCKS = 10000,
    MAXFBALLS = 10000,
    MAXMINES = 10000,
    MAXAFISES = 1000,
    MAXLIGHTS = 10000,
    MAXSTRIPES = 10000,
    MAXBKS = 1000,
    MAXSTARS = 1001,
    MAXSPAWNS = 1000,
    MAXFILES = 3000,
    MAXSONGS = 301, // 300 songs
    MAXHISCORES = 11,
    GROUPROWS = 10,
    GROUPCOLS = 30,
    MAXUNITNAMES = 10,
};

// Slot numbers shared by most replicated kinds.
enum { netx = 1, nety = 2, netowner = 3, netkind = 9 };

// ---- map size
extern int mapw, maph;

// ---- object tables
extern TUnitRef buildings[MAXBUILDINGS];
extern int nobuildings;
extern TUnitRef runits[MAXRUNITS];
extern int norunits;
extern TUnitRef rbuildings[MAXRBUILDINGS];
extern int norbuildings;
extern TPlayerRef players[MAXPLAYERS];
extern int noplayers;
extern std::shared_ptr<tunitexp> unitexps[MAXUNITEXPS];
extern int nounitexps;
extern std::shared_ptr<tblock> blocks[MAXBLOCKS];
extern int noblocks;
extern std::shared_ptr<tfball> fballs[MAXFBALLS];
extern int nofballs;
extern std::shared_ptr<trfball> rfballs[MAXFBALLS];
extern int norfballs;
extern std::shared_ptr<tmine> mines[MAXMINES];
extern int nomines;
extern std::shared_ptr<tafis> afises[MAXAFISES];
extern int noafises;
extern std::shared_ptr<tlight> lights[MAXLIGHTS];
extern int nolights;
extern std::shared_ptr<tstripe> stripes[MAXSTRIPES];
extern int nostripes;
extern std::shared_ptr<tbk> bks[MAXBKS];
extern int nobks;
extern std::shared_ptr<tstar> stars[MAXSTARS];
extern int nostars; // number of background stars, an option (initially 20)
extern std::shared_ptr<TSpawn> spawns[MAXSPAWNS];
extern int nospawns;
extern std::shared_ptr<tfile> files[MAXFILES];
extern int nofiles;
extern std::shared_ptr<tsong> songs[MAXSONGS];
extern int nosongs;
extern std::shared_ptr<ths> hiscores[MAXHISCORES];
extern TUnitRef groups[GROUPROWS][GROUPCOLS];
extern int groupsize[GROUPROWS][GROUPCOLS]; // [g][0] = member count of group g
extern std::string unitnames[MAXUNITNAMES];

// Stores an effect in the ring of unitexps: after index 9000 it starts
// again at 1, overwriting the oldest. Returns the index used.
int addunitexp(const std::shared_ptr<tunitexp> &e);

// ---- per-tile grids, [tile x][tile y]
extern TUnitRef tilegrid[GRIDSIZE][GRIDSIZE];
extern int blocked[GRIDSIZE][GRIDSIZE];
extern int tilemark[GRIDSIZE][GRIDSIZE];
extern int tilemark2[GRIDSIZE][GRIDSIZE];
extern TList cells[GRIDSIZE][GRIDSIZE]; // only the first 51 x 51 are used

inline bool ingrid(int i, int j)
{
    return i >= 0 && j >= 0 && i < GRIDSIZE && j < GRIDSIZE;
}
// The occupant of a tile, Null outside the grid.
TUnitRef tileat(int i, int j);
// Writes the occupant of a tile; ignored outside the grid.
void settile(int i, int j, const TUnitRef &u);
// The cell list of a world point, or nullptr outside the grid.
TList *cellat(float x, float y);

// ---- players and the local user
extern TPlayerRef localplayer;
extern int myr, myg, myb;
extern std::string myname;
extern int spectating;

// ---- view, pointer and selection
extern int camx, camy;
extern int mx, my;
extern int dragx1, dragy1, dragx2, dragy2;
extern int selleft, selright, seltop, selbottom;
extern int dragging;
extern int nodrag;
extern int canplace;
extern TUnitRef selbuilding;
extern int nselected;
extern float panelshown;
extern int attackmode;
extern int clickstate, clicktime;
extern int clickmark;
extern int autopan;
extern TPlayerRef panplayer;
extern int panx, pany, pantimer, pantimer2;
extern int boxworld;

// ---- frame clock and minimap
extern std::shared_ptr<TTimer> frametimer;
extern float framestart;
extern float frametime;
extern float timescale;
extern int matchstart, matchclock;
extern std::shared_ptr<TPixmap> minimap; // 100 x 100
extern int minimaptime;
extern int minimapredraw;

// ---- network
extern THostRef host;
extern int ishost;
extern TNetObjectRef myobj;
extern int useserverlist;
extern int ok; // scratch result flag of several routines

// ---- options
extern int motionblur;
// The display mode asked for at start-up (640 x 480); depth 16 or 32 in
// full screen, 0 in a window.
extern int screenw, screenh, screendepth;

// Allocates what the tables and grids need once at start-up (the minimap
// pixmap, the unit names) and gives every global its initial value.
void initworld();
// Puts every table, grid and global back to its initial state; tests call it
// so each starts clean.
void resetworld();
// The reset at the end of a match: the match counts to 0 and the grids
// cleared over 0..mapw x 0..maph.
void resetmatchworld();

// What every building shares: the kinds table, the factories, placement
// (by the local user's pointer or at once at a given spot), construction,
// territory, the common drawing, destruction and the remote replica base.
//
// Factories return Null when the building table is full; nothing is charged
// then. The computer players call the same factories and pay themselves.
#pragma once
#include <memory>
#include <string>

#include "platform/net.h"
#include "players/player.h"
#include "units/unit.h"

struct TImage;

enum {
    BK_BARACKS = 1,
    BK_SCOLLECTOR = 2,
    BK_TOWER = 3,
    BK_GENERATOR = 4,
    BK_UPG = 5,
    NOBUILDINGKINDS = 6, // kinds 1..5
};

// Building states (stance).
enum { BS_PLACING = 0, BS_CONSTRUCTING = -1, BS_ACTIVE = 1 };

struct TBuildingKind {
    const char *tag;   // kind tag, slot 9 and unittype
    int life;          // life = maxlife at creation
    int price;         // money, or energy when `energy` is 1
    int energy;        // 1: paid with energy
    int test;          // placement test: half-width of the ring around T (0, 1) or -1 for a mine
    int testhi;        // placement test: tiles past T (T-test .. T+testhi)
    int preview;       // ghost preview tiles T-preview .. T+preview(+1 for the barracks)
    std::shared_ptr<TImage> *cre; // construction strip
    int key;           // build key (virtual-key code)
};
extern const TBuildingKind buildingkinds[NOBUILDINGKINDS];

// The kind of a tag, 0 when it names no building.
int buildingkind(const std::string &tag);

// The player at index i of players; Null outside 1..noplayers.
TPlayerRef playerat(int i);

// Colour code of the replication record, and its checked decoding.
int colourcode(int r, int g, int b);
void decodecolour(int code, int &r, int &g, int &b);

// ---- the local building base
struct tbuilding : TUnit {
    int kind = 0;
    TPlayerRef pla; // owner record (Null for an owner index outside players)
    int gone = 0;   // destruction has run

    // The state machine: placing, constructing, active.
    void Update() override;
    // The kind's own work while active (after the common checks).
    virtual void active() {}
    // At placement, before the building is written into its tile.
    virtual void takesite() {}
    // At placement, after the common steps (mine take-over, energy bonus,
    // upgrade, corner lights).
    virtual void placed() {}
    // At destruction, after the common steps.
    virtual void destroyed() {}
    // Each constructing frame, before the common steps.
    virtual void building() {}

    void placeinteractive();
    void placeimmediate();
    void construct();
    // Shared part of placement: tiles, cells, replicated object, territory.
    void settle(int ownerindex);
    // The small kinds' destruction; runs once. cleartile: free the tile now.
    void smashsmall(int cleartile);
    // First steps of a small kind's active frame: its tile, destruction when
    // life is gone or `dead`, territory alert, hover and rings. 0: destroyed.
    int smallframe(int dead);
    // Writes the building into its tile (small kinds).
    void stamp();
    int ownerindex() const { return compowned; }
};
using TBuildingRef = std::shared_ptr<tbuilding>;

// Placement test of kind k with T = tile (i, j): 1 when it may stand there.
int canplacekind(int k, int i, int j);

// Fills the common fields of a new building and enters it in buildings:
// returns it, or Null when the table is full.
TUnitRef enterbuilding(const TBuildingRef &b, int kind, int x, int y, int ownerindex,
                       const TPlayerRef &owner, int r, int g, int bl, const std::string &side);

// ---- factories (x, y world pixels; colour 0, 0, 0 means the local user's)
// cbaracks stores x + 30, y + 30; `ignored` is not read.
TUnitRef cbaracks(int x, int y, int maxnou, const std::string &side, int ignored, int ownerindex,
                  int r, int g, int b);
TUnitRef cscollector(int x, int y, const TPlayerRef &owner, int r, int g, int b,
                     const std::string &side);
TUnitRef ctower(int x, int y, const TPlayerRef &owner, int r, int g, int b,
                const std::string &side);
TUnitRef cgenerator(int x, int y, const TPlayerRef &owner, int r, int g, int b,
                    const std::string &side);
TUnitRef cupg(int x, int y, const TPlayerRef &owner, int r, int g, int b, const std::string &side);

// Places a freshly made building of player p at once, as the computer
// players and the starting bases do: for the local user (place 1) the owner
// index is -1 during that first update, so it claims territory for index 1.
// The caller has tested the site. Returns b.
TUnitRef placenow(const TUnitRef &b);

// The local user asks for a building of kind k at the pointer: honoured while
// canplace is 1 and the price is held; charged only when the building was
// made. Returns 1 when a building now follows the pointer.
int buildrequest(int k);

// HUD panels of the local user's selected barracks and upgrade building:
// choose unit type / upgrade k (1..5), paying once for a locked one.
// Return 1 when the choice was made.
int chooseunittype(const TUnitRef &barracks, int k);
int switchupgrade(const TUnitRef &upg, int k);
// The local user pays for choice k (1..5) unless b had it before; b's current
// choice becomes "had before". 0 when k cannot be paid.
int paychoice(TUnit &b, int k, const int (&prices)[UNITTYPES]);
extern const int unitprices[UNITTYPES];    // unlock price per unit type
extern const int upgradeprices[UNITTYPES]; // price per upgrade

// ---- common drawing
// Hover fade toward 1 while the pointer's world point is within +-box.
void hoverfade(TUnit &b, float &fade, int box);
// Vertical bar of span pixels (30 or 60) centred at (x, y), fill f.
void drawbar(float x, float y, int span, float f);
// Tint of a building's rings: green own, yellow allied, red other.
void ringtint(int own, const std::string &side);
// Hover fade, attention ring, hover ring and life bar of a building.
// big: the barracks sizes (box 40, bar 35 px out, span 60, selection2).
void drawcommon(TUnit &b, float &fade, int own, int big);
// The green ring of a selected building, turning 3 (barracks 2) a frame.
void drawselring(TUnit &b, int big);
// Territory alert of a building standing on another player's ground.
void territoryalert(TUnit &b, int ownerindex);
// Whether the integer centre lies within the view widened by 100 pixels.
int onscreen(const TUnit &b);
// The replicated object is gone (closed or discarded).
int objclosed(const TNetObjectRef &o);

// ---- remote replicas
struct trbuilding : TUnit {
    int kind = 0;
    int pla = 0; // owner index, 0 until the owner is found
    int gone = 0;
    std::string idui; // the owner's id (slot 30)

    void Update() override;
    // The kind's frame while its object is open.
    virtual void frame() {}
    // On the close of its object, after the common steps.
    virtual void destroyed() {}
    // The owner lookup succeeded.
    virtual void found() {}
    // The owner lookup: the first remote player with the owner's id.
    int lookup();
    // Looks the owner up; when found claims territory and calls found().
    void findowner();
    // Writes who (itself, into empty tiles) or clears its own marks (Null).
    void footprint(const TUnitRef &who);
    // Destruction: cells, rbuildings, territory; runs once.
    void smash();
    // Own construction animation while slot 7 reads -1.
    void animate();
};

// Reads the common creation slots into a new replica and enters it.
// Returns 0 when the replica table is full.
int setupreplica(const std::shared_ptr<trbuilding> &r, int kind, const TNetObjectRef &o);
TUnitRef crbaracks(const TNetObjectRef &o);
TUnitRef crscollector(const TNetObjectRef &o);
TUnitRef crtower(const TNetObjectRef &o);
TUnitRef crgenerator(const TNetObjectRef &o);
// The upgrade building's replica (the tag "upg").
TUnitRef crupg(const TNetObjectRef &o);

// Effects of the buildings (explosions, shots, teleports).
void buildingexp(float x, float y, int r, int g, int b, const std::shared_ptr<TImage> &anim,
                 float frames, int rot, const std::shared_ptr<struct TSound> &sound);

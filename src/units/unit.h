// The record behind every combat unit and every building: position, path,
// combat, ownership, colour, order queue and replicated object. Unit kinds
// and buildings derive from it and override the virtual operations; the
// shared per-frame behaviour comes with the units.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net.h"

struct TUnit;
class TChannel;

// A queued order: "move", "attackmove" or "attack".
struct tcommand : std::enable_shared_from_this<tcommand> {
    std::string order;
    int x = 0, y = 0; // world pixels
    std::shared_ptr<TUnit> TarUnit;
    int stance = 0; // 1 once the order has been issued to the unit

    static std::shared_ptr<tcommand> ccommand(const std::string &order, int x, int y,
                                              const std::shared_ptr<TUnit> &TarUnit);
    void addordertounit(TUnit &unit); // appends to the unit's queue
    void orderunit(TUnit &unit);      // issues the order to the unit now
    bool verifycompletion(const TUnit *unit) const;
};

enum {
    UNITPATHLEN = 200, // entries of finalpath
    UNITSLOTS = 11,    // barracks: Units 1..10
    UNITQUEUE = 52,    // entries of q: orders reach index 51 before the queue wraps
    UNITTYPES = 6,     // utypes 1..5
};

struct TUnit : std::enable_shared_from_this<TUnit> {
    float x = 0, y = 0;
    float tx = 0, ty = 0;
    float speed = 0;
    int ign = 0;
    int pathlength = 0, pathlocation = 0, startNewPath = 0;
    int maxlife = 0;
    int statec = 0;
    int16_t finalpath[UNITPATHLEN] = {};
    float xpath = 0, ypath = 0;
    float angleback = 0;
    float anglefront = 0;
    int framecreate = 0;
    int pathstatus = 0;
    std::shared_ptr<TUnit> unitcollidingwith;
    std::shared_ptr<TUnit> otherunit;
    int timera = 0;
    std::shared_ptr<TUnit> oth;
    int timer = 0;
    int stance = 0;
    int selected = 0;
    std::string player; // side name of the owner; equal strings are friends
    std::shared_ptr<TUnit> enemy;
    int fspeed = 0;
    int place = 0;
    std::shared_ptr<TUnit> Units[UNITSLOTS];
    TNetObjectRef obj;
    float life = 0;
    int CanAttack = 0;
    std::shared_ptr<TUnit> attackenemy;
    float size = 0;
    int no = 0;
    int rp = 0, rt = 0;
    int enemyfound = 0;
    int noc = 0;
    std::shared_ptr<tcommand> q[UNITQUEUE];
    int blip = 0;
    float stun = 0;
    float OvSpeed = 0, OvLife = 0, OvDmg = 0;
    int died = 0;
    std::string unittype;
    float range = 0;
    // building, mine, replica and kind state
    float cargo = 0;
    int ocupied = 0;
    int nr = 0;
    int abtimer = 0;
    int xb = 0, yb = 0;
    int qu = 0;
    float lastlife = 0;
    float sd = 0;
    float s = 0;
    int timer2 = 0;
    int re = 0;
    int utypes[UNITTYPES] = {};
    int utype = 0;
    int timer6 = 0;
    int tr = 0;
    int trch = 0;
    int pp = 0;
    int ppp = 0;
    int la = 0;
    int istaken = 0;
    int isocupied = 0;
    int dmged = 0;
    int timer43 = 0;
    int swarm = 0;
    int isbuilding = 0;
    float dmg = 0;
    int ur = 0, ug = 0, ub = 0;
    int r = 0;
    int ismine = 0;
    int ready = 0;
    int deployed = 0;
    int attacked = 0;
    float timer3 = 0;
    float s2 = 0;
    float amp = 0;
    int amps = 0;
    int compowned = 0;
    std::shared_ptr<TChannel> ch;
    float sz = 0;
    int kamiswarm = 0, laserstun = 0, mitrarange = 0;
    int cellx = -1, celly = -1; // the square of `cells` holding the unit, -1 for none
    // Dead, but its object carries last writes (a kamikaze's blast) that must
    // leave with a sync before the object closes: its barracks closes it on
    // its next update.
    int closelater = 0;

    virtual ~TUnit() = default;

    // Shared behaviour; the units issue fills these in.
    virtual void clearqueue();
    virtual void updatecommands();
    virtual void Update();
    virtual void updatecreate();
    virtual int checkenemy(int mode);
    virtual void updatepath();
    virtual void move();
    virtual int checkguard();
    virtual void DrawSelected();
    // Every kind overrides these; the base does nothing.
    virtual void SetNetData();
    virtual void Draw();
    virtual void Destroy();
    virtual void ApplyAbility();
    virtual void Attack();
};

using TUnitRef = std::shared_ptr<TUnit>;

// Forgets the units it aims at, follows or collides with (itself among them)
// and its orders: shared references that would keep a unit that left its
// barracks alive, and through it its targets.
void dropunitlinks(TUnit &u);

// The slot of a barracks' Units, Null outside 1..10 or for a Null barracks.
TUnitRef unitslot(const TUnitRef &b, int i);

struct TPlayer;

// Modes of checkenemy.
enum { CHECK_CLOSEST = 1, CHECK_LIFELESS = 2, CHECK_SPECIFIC = 3 };

// The owner's record (players[compowned]), Null when unknown.
std::shared_ptr<TPlayer> unitowner(const TUnit &u);
// True for this machine's objects (and for objects without a replicated object).
bool islocal(const TUnit &u);
// The owner's multipliers and upgrades, applied once by the producing
// barracks: speed, life, maxlife, dmg, OvSpeed/OvLife/OvDmg, laserstun, the
// machine gun's range and the kamikaze's swarm level. The barracks sets
// compowned, rp and rt itself.
void applyoverrides(TUnit &u, const TPlayer &owner);
// One frame of a unit in its barracks: Update while deployed, then Draw when
// its centre is within the screen widened by 100 pixels, else only
// DrawSelected; SetNetData always.
void unitframe(TUnit &u);
// Sends a deployed unit back inside its barracks: not deployed, announced,
// idle time cleared, teleport flash, the tiles around it cleared, out of its cell.
void recallunit(TUnit &u);
// Keeps the unit's entry in `cells` at its position (only deployed units are
// listed); leavecell takes it out of whatever square holds it.
void entercell(TUnit &u);
void leavecell(TUnit &u);
// Raises the intrusion alert when a live deployed unit of a known owner
// stands in another side's territory.
void unitalert(const TUnit &u);
// Clears every tilegrid entry in the 3 x 3 tiles around the unit.
void cleararound(const TUnit &u);
// A world point pulled inside the map (0 .. mapw * 30 - 1).
float clampmapx(float x);
float clampmapy(float y);

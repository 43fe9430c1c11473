#include "units/unit.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "players/placement.h"
#include "players/player.h"
#include "units/effects.h"
#include "units/path.h"
#include "world/geometry.h"
#include "world/world.h"

// Degrees to radians, used by move to turn angleto's result into a heading for cos and sin.
static const float DEG = 3.14159265358979f / 180;
static const int KEY_X = 88; // recall

// ---- orders

std::shared_ptr<tcommand> tcommand::ccommand(const std::string &order, int x, int y,
                                             const std::shared_ptr<TUnit> &TarUnit)
{
    // A command is always made through shared_ptr here, which addordertounit's shared_from_this
    // relies on; stance starts at 0, so updatecommands issues it once when it reaches the head of
    // the queue.
    auto c = std::make_shared<tcommand>();
    c->order = order;
    c->x = x;
    c->y = y;
    c->TarUnit = TarUnit;
    return c;
}

void tcommand::addordertounit(TUnit &unit)
{
    // An out-of-range count restarts the queue at slot 0, so q is never indexed outside
    // 0..UNITQUEUE-1.
    if (unit.noc < 0 || unit.noc >= UNITQUEUE)
        unit.noc = 0;
    unit.q[unit.noc] = shared_from_this();
    // A full queue starts again after its first order.
    if (unit.noc > 50)
        unit.noc = 1;
    unit.noc += 1;
}

void tcommand::orderunit(TUnit &unit)
{
    if (order == "move") {
        unit.CanAttack = 0;
        unit.attackenemy = nullptr;
        setpath(unit, x, y);
    } else if (order == "attackmove") {
        unit.CanAttack = 1;
        unit.attackenemy = nullptr;
        setpath(unit, x, y);
    } else if (order == "attack") {
        if (!TarUnit)
            return; // never issued; dropped at the next completion check
        unit.attackenemy = TarUnit;
        unit.CanAttack = 1;
        setpath(unit, int(TarUnit->x), int(TarUnit->y));
    }
    // Only a non-null attack or a move reaches this, and from then on updatecommands will not
    // issue the order again.
    stance = 1;
}

bool tcommand::verifycompletion(const TUnit *unit) const
{
    if (!unit)
        return false;
    // A move ends within one step of its destination: with speed 3, a unit 2.5 pixels from (tx,
    // ty) is done.
    if (order == "move" || order == "attackmove")
        return distance(unit->x, unit->y, unit->tx, unit->ty) <= unit->speed;
    if (order == "attack")
        return !unit->attackenemy || unit->attackenemy->life <= 0;
    return false;
}

void TUnit::clearqueue()
{
    for (auto &c : q)
        c = nullptr;
    noc = 0;
}

void dropunitlinks(TUnit &u)
{
    u.enemy = u.attackenemy = u.oth = u.otherunit = u.unitcollidingwith = nullptr;
    u.clearqueue();
}

void TUnit::updatecommands()
{
    // Pops the head only once it is complete, or when the head slot is empty, then shifts the rest
    // down.
    if (noc <= 0)
        return;
    std::shared_ptr<tcommand> head = q[0];
    if (head && head->stance == 0)
        head->orderunit(*this);
    if (head && !head->verifycompletion(this))
        return;
    // With noc 3, q[1] and q[2] move to q[0] and q[1], q[2] is cleared and noc becomes 2.
    int n = std::min(noc, int(UNITQUEUE));
    for (int i = 1; i < n; i++)
        q[i - 1] = q[i];
    q[n - 1] = nullptr;
    noc = n - 1;
}

// ---- helpers

TPlayerRef unitowner(const TUnit &u) { return tableget(players, u.compowned); }

// A unit without a replicated object counts as this machine's own.
bool islocal(const TUnit &u) { return !u.obj || ObjectIsLocal(u.obj); }

float clampmapx(float x)
{
    if (!std::isfinite(x))
        return 0;
    // The upper bound uses at least one tile, so with mapw 0 the result still lies in
    // 0..tilesize-1; NaN or infinity gives 0.
    return std::clamp(x, 0.0f, float(std::max(1, mapw) * tilesize - 1));
}

float clampmapy(float y)
{
    if (!std::isfinite(y))
        return 0;
    return std::clamp(y, 0.0f, float(std::max(1, maph) * tilesize - 1));
}

void leavecell(TUnit &u)
{
    // Removes from both the square it was filed under and the square at its present position,
    // since the unit may have moved since it entered.
    TUnitRef self = u.shared_from_this();
    if (ingrid(u.cellx, u.celly))
        cells[u.cellx][u.celly].remove(self);
    if (TList *l = cellat(u.x, u.y))
        l->remove(self);
    u.cellx = u.celly = -1;
}

void entercell(TUnit &u)
{
    TList *l = cellat(u.x, u.y);
    // Off the grid nothing changes, not even the old entry.
    if (!l)
        return;
    int i = int(u.x / CELLSIZE), j = int(u.y / CELLSIZE);
    if ((u.cellx != i || u.celly != j) && ingrid(u.cellx, u.celly))
        leavecell(u);
    TUnitRef self = u.shared_from_this();
    // The find keeps a square from listing the same unit twice when it re-enters without moving.
    if (std::find(l->begin(), l->end(), self) == l->end())
        l->push_back(self);
    u.cellx = i;
    u.celly = j;
}

void cleararound(const TUnit &u)
{
    int cx = int(u.x / tilesize), cy = int(u.y / tilesize);
    for (int i = cx - 1; i <= cx + 1; i++)
        for (int j = cy - 1; j <= cy + 1; j++)
            if (i >= 0 && j >= 0 && i <= mapw && j <= maph)
                settile(i, j, nullptr);
}

void recallunit(TUnit &u)
{
    // A laser recalled mid-fire would go on publishing its beam end, and
    // every other machine would go on burning its last victim.
    u.enemy = nullptr;
    u.enemyfound = 0;
    u.size = 0;
    u.deployed = 0;
    u.ready = 1;
    u.timer3 = 0;
    // The flash takes myr, myg and myb rather than the unit's own ur, ug and ub.
    createunitexp(int(u.x), int(u.y), myr, myg, myb, tel, 60, 0, 1, nullptr, 1);
    cleararound(u);
    // Clearing timer3 means the recall key needs another 300 idle time units before it works
    // again.
    leavecell(u);
}

void applyoverrides(TUnit &u, const TPlayer &owner)
{
    // The owner's speed counts at four fifths: with OvSpeed 1.5 the speed grows by 1.2 times,
    // while life and dmg take the full multiplier.
    u.speed *= owner.OvSpeed * 4 / 5;
    u.life *= owner.OvLife;
    // maxlife follows the scaled life, truncated, so the life bar starts full.
    u.maxlife = int(u.life);
    u.dmg *= owner.OvDmg;
    u.OvSpeed = owner.OvSpeed;
    u.OvLife = owner.OvLife;
    u.OvDmg = owner.OvDmg;
    u.laserstun = owner.LaserStun;
    if (u.unittype == "mitra")
        u.range = float(owner.MitraRange);
    if (u.unittype == "kamikaze")
        u.kamiswarm = owner.KamiSwarm;
}

// The kamikaze's walking speed; the owner's multiplier without the 4/5.
static float kamispeed(const TUnit &u)
{
    TPlayerRef o = unitowner(u);
    // The multiplier comes from the owner's record, else the unit's own stored OvSpeed when
    // positive, else 1: with OvSpeed 1.25 the speed is 3.75.
    return 3 * (o ? o->OvSpeed : (u.OvSpeed > 0 ? u.OvSpeed : 1));
}

// ---- per frame

static void intrusionalert(const TUnit &u)
{
    // Indices are clamped into the grid, so a unit past an edge reads the border tile's mark.
    int o = tilemark[std::clamp(int(u.x / tilesize), 0, GRIDSIZE - 1)]
                    [std::clamp(int(u.y / tilesize), 0, GRIDSIZE - 1)];
    // 0 marks a tile owned by no one; the unit's own territory raises nothing.
    if (o == 0 || o == u.compowned)
        return;
    TPlayerRef po = tableget(players, o);
    if (!po || po->Name == u.player || po->atk != 0)
        return;
    // Every entry that bears the territory owner's name and is not already alerted gets the
    // position; the camera's auto-pan reads xa, ya and atk.
    for (int i = 1; i <= tablelast(players, noplayers); i++) {
        const TPlayerRef &p = players[i];
        if (p && p->Name == po->Name && p->atk == 0) {
            p->xa = int(u.x);
            p->ya = int(u.y);
            p->atk = 1;
        }
    }
}

void unitalert(const TUnit &u)
{
    if (u.life > 0 && u.deployed && u.compowned != 0)
        intrusionalert(u);
}

void TUnit::Update()
{
    // Holds the unit alive through the frame, even if Destroy or leavecell lets go of the last
    // other reference.
    TUnitRef self = shared_from_this();
    bool kamikaze = unittype == "kamikaze";
    // 1. keep its tile
    if (deployed)
        settile(int(x / tilesize), int(y / tilesize), self);
    // 2. orders
    updatecommands();
    // 3. the laser raises it again while it fires
    if (ch)
        ch->SetVolume(0);
    // 4. intrusion alert
    if (!kamikaze)
        unitalert(*this);
    // 5. target search
    TPlayerRef owner = unitowner(*this);
    if (!attackenemy) {
        // An owner with dif 3 picks targets by CHECK_LIFELESS; kamikazes always take the closest.
        bool weakest = !kamikaze && owner && owner->dif == 3;
        enemyfound = checkenemy(weakest ? CHECK_LIFELESS : CHECK_CLOSEST);
    } else {
        enemyfound = checkenemy(CHECK_SPECIFIC);
        if (attackenemy && nearwaypoint(*this))
            setpath(*this, int(attackenemy->x), int(attackenemy->y));
    }
    // 6. steering
    if (pathstatus == 0 && !enemyfound) {
        // Idle time builds up only with no path and no enemy; the hover bar fills at 300 and
        // recall needs more than 300.
        timer3 += timescale;
        setpath(*this, int(tx), int(ty));
    } else if (pathstatus != 0) {
        // The front turns at most 6 degrees per time unit toward the back's opposite, and the back
        // at most 10 toward the direction of travel.
        anglefront = turntoward(anglefront, wrapangle(angleback - 180), 6 * timescale);
        if (xpath != x || ypath != y)
            angleback = turntoward(angleback, wrapangle(angleto(x, y, xpath, ypath) - 180),
                                   10 * timescale);
    }
    // 7. acting
    bool alive = enemy && enemy->life > 0;
    if (unittype == "laser") {
        if (CanAttack == 1) {
            if (!enemyfound)
                updatepath();
            else if (alive)
                Attack();
            else
                size = 0;
        } else {
            // It fires while walking. Standing without a path, updatepath
            // fires for it: one shot a frame, like every other kind.
            if (!(enemyfound && alive))
                size = 0;
            else if (pathstatus != 0)
                Attack();
            updatepath();
        }
    } else if (!(enemyfound && CanAttack == 1)) {
        updatepath();
    } else {
        if (!kamikaze)
            pathstatus = 0;
        if (alive)
            Attack();
        else if (kamikaze)
            speed = kamispeed(*this);
    }
    // 8. recall by key
    if (compowned == 1 && timer3 > 300 && selected && deployed && KeyHeld(KEY_X))
        recallunit(*this);
    // 9. stun decay
    if (stun > 0)
        stun = std::max(0.0f, stun - 0.05f);
    // 10. kill credit, once per death
    if (enemy && enemy->life <= 0 && enemy->no == 0 && owner) {
        // A building pays five times its maxlife: one with maxlife 200 credits 1000; setting no
        // keeps a later frame from paying again.
        owner->uppoints += int64_t(enemy->maxlife) * (4 * enemy->isbuilding + 1);
        enemy->no = 1;
    }
    // 11. death; a computer's fallen unit leaves a tower where energy allows
    if (life <= 0) {
        if (compowned != 1 && owner && owner->energy > 100 && !kamikaze)
            placetower(*owner, ur, ug, ub, nullptr, 100, int(x), int(y));
        Destroy();
    }
    // 12. an attack on a dead or allied target ends
    if (attackenemy && (attackenemy->life <= 0 || attackenemy->player == player)) {
        CanAttack = 0;
        stopunit(*this);
        attackenemy = nullptr;
    }
}

void TUnit::updatecreate()
{
    stance = 0;
    canplace = 1;
}

void TUnit::updatepath()
{
    if (pathstatus == 0) {
        if (enemyfound && enemy)
            Attack();
        else if (unittype == "kamikaze")
            speed = kamispeed(*this);
        setpath(*this, int(tx), int(ty));
    } else {
        move();
    }
}

void TUnit::move()
{
    if (x >= 0 && y >= 0) {
        // The heading is truncated to whole degrees before it is converted.
        float a = float(int(angleto(x, y, xpath, ypath))) * DEG;
        leavecell(*this);
        // Stun slows the step in proportion: stun 0.4 moves 60 percent of speed times timescale.
        float k = (1 - stun) * timescale * speed;
        // The axes snap to the waypoint independently.
        if (std::fabs(k * std::cos(a)) <= std::fabs(x - xpath))
            x += k * std::cos(a);
        else
            x = xpath;
        if (std::fabs(k * std::sin(a)) <= std::fabs(y - ypath))
            y -= k * std::sin(a);
        else
            y = ypath;
        // Only deployed units go back into cells after moving, matching entercell's rule.
        if (deployed)
            entercell(*this);
        followpath(*this);
    } else {
        // A negative coordinate puts the unit at the origin instead of moving it.
        x = y = 0;
    }
    if (xpath == 0 && ypath == 0)
        stopunit(*this);
}

int TUnit::checkguard() { return 0; }
void TUnit::SetNetData() {}
void TUnit::Draw() {}
void TUnit::Destroy() {}
void TUnit::ApplyAbility() {}
void TUnit::Attack() {}

void unitframe(TUnit &u)
{
    TUnitRef hold = u.shared_from_this(); // the unit may leave its slot while it runs
    if (u.deployed) {
        u.Update();
        // Screen position is world position plus the camera offset.
        int sx = int(u.x) + camx, sy = int(u.y) + camy;
        if (sx >= -100 && sx <= SCREENW + 100 && sy >= -100 && sy <= SCREENH + 100)
            u.Draw();
        else
            u.DrawSelected();
    } else if (u.ch) {
        u.ch->SetVolume(0); // a laser waiting inside is silent
    }
    u.SetNetData();
}

TUnitRef unitslot(const TUnitRef &b, int i)
{
    // Slot 0 of Units is never returned.
    if (!b || i < 1 || i >= UNITSLOTS)
        return nullptr;
    return b->Units[i];
}

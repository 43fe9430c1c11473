/*
 * Runs a local barracks and its remote replica. Each active frame, the local building re-marks its
 * 2x2 tiles and produces a unit into the first free slot once the build time has passed. It then
 * updates and prunes its units, handles selection and deployment by mouse, draws itself and writes
 * its state to its network object. The replica reads that object's fields (type, life, waiting
 * count, capacity, place, stance, construction frame) and draws from them. Units, died, nou and nb
 * link the steps: UpdateUnit recounts nb and died each frame, CreateUnit uses up died, and Draw
 * and SetNetData use nou minus nb as the number waiting.
 */
#include "buildings/barracks.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "frontend/light.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "units/kinds.h"
#include "world/geometry.h"
#include "world/hud.h"
#include "world/world.h"

const int unitprices[UNITTYPES] = {0, 0, 30, 100, 40, 50};

// Icons indexed by unit type, like unitprices; entry 0 is null, and drawbaracksstate dereferences
// only types 1..UNITTYPES-1.
static const TImageRef *uniticons[UNITTYPES] = {nullptr, &mitraintel, &kamikazeintel, &tankintel,
                                                &sniperintel, &laserintel};

// Makes a barracks of type 1 that is already owned (utypes[1] = 2, so choosing it again costs
// nothing), with its capacity clamped. It is entered 30 pixels right of and below the given point,
// and an owner index of -1 looks up player 1. The unnamed int is ignored. Returns null when
// enterbuilding refuses it.
TUnitRef cbaracks(int x, int y, int maxnou, const std::string &side, int, int ownerindex, int r,
                  int g, int b)
{
    auto t = std::make_shared<tbaracks>();
    t->utype = 1;
    t->utypes[1] = 2;
    t->maxnoufrom(maxnou);
    return enterbuilding(t, BK_BARACKS, x + 30, y + 30, ownerindex,
                         playerat(ownerindex == -1 ? 1 : ownerindex), r, g, b, side);
}

// Slot 0 is never used, so capacity runs 1..UNITSLOTS-1: 0 becomes 1, 3 stays 3, and anything past
// the last slot becomes UNITSLOTS-1.
void tbaracks::maxnoufrom(int n) { maxnou = float(std::clamp(n, 1, UNITSLOTS - 1)); }

void cornerlights(const TUnitRef &b)
{
    // Each row holds an offset from the centre (±25 in x and y), then three values passed to
    // clight, the first midway between the other two (135 between 90 and 180). Each light takes
    // the building's colour and is tied to it.
    static const int corner[4][5] = {
        {-25, -25, 135, 90, 180}, {-25, 25, 225, 180, 270},
        {25, -25, 45, 0, 90},     {25, 25, 315, 270, 360}};
    for (const auto &c : corner)
        tlight::clight(int(b->x + c[0]), int(b->y + c[1]), c[2], c[3], c[4], b->ur, b->ug, b->ub, b,
                       1, nullptr, 1);
}

void tbaracks::placed()
{
    // Called at the end of settle; starting the timer here makes the first unit wait a full build
    // time.
    timer4 = Milliseconds();
    cornerlights(shared_from_this());
}

void tbaracks::Identity()
{
    if (objclosed(obj))
        return;
    // After settle the centre sits 15 pixels past the top-left tile's centre, so x - 15 recovers
    // that tile. The 2x2 footprint is re-marked every frame, taking back any tile written over.
    int i = (int(x) - 15) / tilesize, j = (int(y) - 15) / tilesize;
    for (int a = i; a <= i + 1; a++)
        for (int c = j; c <= j + 1; c++)
            settile(a, c, shared_from_this());
}

// nou used as a loop bound, kept within the Units slots even when it holds an out-of-range value.
static int slots(const tbaracks &b) { return std::clamp(int(b.nou), 0, UNITSLOTS - 1); }

void tbaracks::CreateUnit()
{
    // Makes at most one unit per call. It needs a valid type, more than buildtime(utype) ms since
    // the last unit, and either room below maxnou or a positive died count. The timer restarts
    // before the slot search, so a barracks with every slot filled waits another full build time
    // before retrying.
    int now = Milliseconds();
    if (utype < 1 || utype >= UNITTYPES)
        return;
    if (now - timer4 <= buildtime(utype) || !(nou < maxnou || died > 0))
        return;
    timer4 = now;
    int i = 1;
    int cap = int(maxnou);
    // First empty slot in 1..maxnou. For example, capacity 3 with slot 1 filled and slot 2 empty
    // gives i = 2, and nou rises from 1 to 2.
    while (i <= cap && Units[i])
        i++;
    if (i > cap)
        return;
    // Each unit made uses one death credit; UpdateUnit adds credits for empty and dead slots.
    died -= 1;
    if (nou < i)
        nou = float(i);
    TUnitRef u = cunit(utype, 0, 0, player, ur, ug, ub);
    if (!u)
        return;
    // Made at (0, 0) but kept inside: it must not hold the corner tile.
    if (tileat(0, 0) == u)
        settile(0, 0, nullptr);
    // The owner record gets its overrides applied to the unit and its made count raised; an index
    // of -1 stands for player 1.
    if (TPlayerRef o = playerat(compowned == -1 ? 1 : compowned)) {
        applyoverrides(*u, *o);
        o->made += 1;
    }
    u->compowned = compowned;
    // rp remembers the slot and rt the barracks' table place; deployed 0 keeps the unit inside
    // until DeployUnit places it.
    u->rp = i;
    u->rt = place;
    u->deployed = 0;
    Units[i] = u;
}

// Drops the unit of slot i: its object closes so other machines drop it too.
static void dropunit(tbaracks &b, int i)
{
    TUnitRef u = b.Units[i];
    // A unit flagged closelater has its object queued in closing instead, closed at the next
    // UpdateUnit or in Destroy. An object already closed is left alone. Links are dropped and the
    // slot emptied either way.
    if (u && u->obj && !objclosed(u->obj)) {
        if (u->closelater)
            b.closing.push_back(u->obj);
        else
            CloseObject(u->obj);
    }
    if (u)
        dropunitlinks(*u);
    b.Units[i] = nullptr;
}

static void teleport(const TUnit &u)
{
    // Teleport effect at the unit in the local player's colour: animation tel over 60 frames, no
    // sound.
    buildingexp(u.x, u.y, myr, myg, myb, tel, 60, 0, nullptr);
}

static void sendunit(TUnit &u, int x, int y)
{
    // Earlier orders are cleared so the attack-move is the only one queued.
    u.clearqueue();
    tcommand::ccommand("attackmove", x, y, nullptr)->orderunit(u);
}

static void closeall(std::vector<TNetObjectRef> &objects)
{
    // Closes each queued object, then empties the list so none is closed again from here.
    for (const TNetObjectRef &o : objects)
        CloseObject(o);
    objects.clear();
}

void tbaracks::UpdateUnit()
{
    // Objects queued by the previous frame's drops go first; their last writes have gone out with
    // the sync in between.
    closeall(closing);
    // nb counts slots that are empty or hold a deployed unit, so nou - nb is the number still
    // waiting inside. For example, nou 3 with slot 1 deployed, slot 2 inside and slot 3 empty
    // gives nb 2 and one waiting.
    nb = 0;
    int last = slots(*this);
    for (int i = 1; i <= last; i++) {
        TUnitRef u = Units[i];
        if (!u) {
            nb += 1;
            // Every empty slot adds a death credit each frame, so CreateUnit may refill it even
            // when nou has reached maxnou.
            died += 1;
            continue;
        }
        if (u->deployed)
            nb += 1;
        unitframe(*u);
        // A computer's idle unit comes back inside.
        if (compowned != 1 && u->timer3 > 300 && u->ign == 0 && u->deployed)
            recallunit(*u);
        // A unit still inside and not ignoring orders whose kind no longer matches the chosen type
        // is dropped, with a laser's channel stopped first. continue skips the death check for the
        // emptied slot.
        if (utype >= 1 && utype < UNITTYPES && u->unittype != unitnames[utype] && !u->deployed &&
            u->ign == 0) {
            if (u->unittype == "laser" && u->ch)
                u->ch->Stop();
            dropunit(*this, i);
            continue;
        }
        // A dead unit gives a death credit, leaves its cell and is dropped.
        if (u->life <= 0) {
            died += 1;
            leavecell(*u);
            dropunit(*this, i);
        }
    }
}

void tbaracks::ClearUnit(const TUnitRef &u)
{
    // A null unit is ignored.
    if (u)
        cleararound(*u);
}

int tbaracks::PlaceUnit(const TUnitRef &u)
{
    if (!u)
        return 0;
    // Searches a 4x4 square of tiles, from two tiles before the centre's tile to one tile after it
    // on each axis, column by column. The barracks' own tiles are held by it, so they are skipped.
    // The first empty, unblocked tile inside the map gets the unit at its centre.
    int i0 = int(x / tilesize - 2), i1 = int(x / tilesize + 1);
    int j0 = int(y / tilesize - 2), j1 = int(y / tilesize + 1);
    for (int i = i0; i <= i1; i++) {
        for (int j = j0; j <= j1; j++) {
            if (!ingrid(i, j) || i >= mapw || j >= maph || tilegrid[i][j] || blocked[i][j])
                continue;
            u->x = float(i * tilesize + 15);
            u->y = float(j * tilesize + 15);
            settile(i, j, u);
            return 1;
        }
    }
    // With no free tile the unit stays inside, and DeployUnit leaves it undeployed.
    return 0;
}

void tbaracks::DeployUnit(int tx, int ty, int all, int ign)
{
    int last = slots(*this);
    // Walks the slots in order, trying each unit still inside. When all is 0 it returns after the
    // first such unit, whether or not it found room, so one call deploys at most one unit.
    for (int i = 1; i <= last; i++) {
        TUnitRef u = Units[i];
        if (!u || u->deployed)
            continue;
        if (PlaceUnit(u)) {
            // ready is sent once by SetNetData and cleared there. A nonzero ign keeps the unit out
            // of the recall and type-change drops in UpdateUnit.
            u->deployed = 1;
            u->ign = ign;
            teleport(*u);
            u->ready = 1;
            sendunit(*u, tx, ty);
            entercell(*u);
        }
        if (!all)
            return;
    }
}

void tbaracks::UpdateSelected()
{
    // Only the barracks with owner index 1 takes mouse input.
    if (compowned != 1)
        return;
    int wx = mx - camx, wy = my - camy;
    // Pointer within 40 pixels of the centre on both axes, in world coordinates.
    int over = std::abs(wx - x) <= 40 && std::abs(wy - y) <= 40;
    // A left press outside the HUD corner (0,380)-(100,480), with no drag and no group selected,
    // selects this barracks alone. nodrag stops the same press from deploying at once.
    if (MouseHeld(1) && !pointinrect(mx, my, 0, 380, 100, 480) && over && !selected &&
        dragging == 0 && nselected == 0) {
        selected = 1;
        selbuilding = shared_from_this();
        nodrag = 1;
    }
    // A right press over it adds it to a group selection counted in nselected.
    if (MouseHeld(2) && over && !selected) {
        selected = 1;
        nselected += 1;
        selbuilding = shared_from_this();
    }
    drawselring(*this, 1);
    // A right press away from it takes it out of a group. A right press while it is selected
    // alone, with no panel shown, deselects it.
    if (MouseHeld(2) && !over && selected && nselected > 0) {
        selected = 0;
        nselected -= 1;
    } else if (MouseHeld(2) && selected && nselected == 0 && panelshown == 0) {
        selected = 0;
    }
    // Releasing the left button clears nodrag. The next left press while selected sends one unit
    // toward the pointer and deselects.
    if (!MouseHeld(1)) {
        nodrag = 0;
    } else if (selected && nodrag == 0 && panelshown == 0) {
        DeployUnit(wx, wy, 0, 0);
        selected = 0;
        clickmark = 1;
    }
}

// The arrow from a selected barracks toward the pointer.
static void drawarrow(const tbaracks &b)
{
    float wx = float(mx - camx), wy = float(my - camy);
    // The angle from angleto, in degrees; the end sprites are rotated by 90 - a to point along it.
    float a = angleto(b.x, b.y, wx, wy), d = distance(b.x, b.y, wx, wy);
    SetColor(b.ur, b.ug, b.ub);
    SetDrawRotation(90 - a);
    DrawSprite(lb, b.x, b.y);
    DrawSprite(ub, wx, wy);
    // Degrees to radians. The middle sprite sits halfway to the pointer, with its y offset
    // subtracted, and is scaled by d / 4 in its second axis.
    float c = cosf(a * 3.14159265f / 180), s = sinf(a * 3.14159265f / 180);
    SetDrawTransform(90 - a, 1, d / 4);
    DrawSprite(mb, b.x + c * d / 2, b.y - s * d / 2);
    // Transform and colour are reset so later draws are unaffected.
    SetDrawTransform(0, 1, 1);
    SetColor(255, 255, 255);
}

// Icon of the unit type and the bar of waiting units.
void drawbaracksstate(const TUnit &b, float fade, float waiting, float maxnou)
{
    // The icon shows only while hovered (fade > 0) and for a valid type, dimmed by fade and rising
    // 6 pixels as fade reaches 1.
    if (fade > 0 && b.utype >= 1 && b.utype < UNITTYPES) {
        SetColor(int(b.ur * fade), int(b.ug * fade), int(b.ub * fade));
        DrawSprite(*uniticons[b.utype], b.x, b.y - 40 - 6 * fade);
    }
    // No bar when nothing is waiting or there is no capacity; this also avoids dividing by zero.
    if (waiting > 0 && maxnou > 0) {
        // Magenta, from 127 at fade 0 to 255 at fade 1.
        int v = int((fade / 2 + 0.5f) * 255);
        SetColor(v, 0, v);
        drawbar(b.x + 35, b.y, 60, waiting / maxnou);
    }
    SetColor(255, 255, 255);
}

void tbaracks::Draw()
{
    DrawSelected();
    SetColor(ur, ug, ub);
    DrawSprite(baracks, x, y);
    // s is the hover fade; the ring is tinted as own only for owner index 1.
    drawcommon(*this, s, compowned == 1, 1);
    drawbaracksstate(*this, s, nou - nb, maxnou);
    if (selected && panelshown == 0)
        drawarrow(*this);
    int living = 0;
    // Living units in slots 1..3 are added to the owner's totu on each draw.
    for (int i = 1; i <= 3; i++)
        living += Units[i] && Units[i]->life > 0;
    TPlayerRef o = playerat(compowned == -1 ? 1 : compowned);
    if (o)
        o->totu += living;
    if (compowned == 1) // the local player's production columns
        feedproduction(utype, int(nou) - nb, Milliseconds() - timer4, living);
}

void tbaracks::SetNetData()
{
    // Nothing is written while the object is missing or closed.
    if (!obj || objclosed(obj))
        return;
    // Field indices match what the replica's frame reads: 0 type, 10 life, 13 waiting, 14
    // capacity, 28 table place.
    SetInt(obj, 0, utype);
    SetInt(obj, 10, int(life));
    SetFloat(obj, 13, nou - nb);
    SetInt(obj, 14, int(maxnou));
    // ready is a one-frame pulse: it is written as DeployUnit left it, then cleared.
    SetInt(obj, 21, ready ? 1 : 0);
    ready = 0;
    TPlayerRef o = playerat(compowned == -1 ? 1 : compowned);
    // Field 26 carries the owner's id, or an empty string when the owner record is missing.
    SetString(obj, 26, o ? o->id : "");
    SetInt(obj, 28, place);
}

void tbaracks::active()
{
    // Order matters: UpdateUnit recounts nb before Draw and SetNetData use it, and a deploy in
    // UpdateSelected sets ready for SetNetData to send in the same frame.
    territoryalert(*this, compowned);
    Identity();
    CreateUnit();
    UpdateUnit();
    UpdateSelected();
    Draw();
    SetNetData();
}

void tbaracks::Destroy()
{
    // gone makes this run once; Update calls it when life falls to 0 or below.
    if (gone)
        return;
    gone = 1;
    // Only footprint tiles still holding this barracks are cleared.
    int i = (int(x) - 15) / tilesize, j = (int(y) - 15) / tilesize;
    for (int a = i; a <= i + 1; a++)
        for (int c = j; c <= j + 1; c++)
            if (tileat(a, c).get() == this)
                settile(a, c, nullptr);
    life = -21;
    if (obj)
        CloseObject(obj);
    // Units' queued objects are closed here, because Update returns early once gone is set and no
    // later UpdateUnit runs.
    closeall(closing);
    if (tableget(buildings, place).get() == this)
        tableclear(buildings, place);
    int cap = int(maxnou);
    // Every unit up to capacity, inside or deployed, has its channel stopped and its object
    // closed. It is then removed from tiles and cells, marked dead and unlinked.
    for (int k = 1; k <= cap; k++) {
        TUnitRef u = Units[k];
        if (!u)
            continue;
        if (u->ch)
            u->ch->Stop();
        if (u->obj)
            CloseObject(u->obj);
        cleararound(*u);
        leavecell(*u);
        u->life = 0;
        dropunitlinks(*u);
        Units[k] = nullptr;
    }
    // The owner's ChStrat flag is raised, as purchases and placements also do.
    if (TPlayerRef o = playerat(compowned == -1 ? 1 : compowned))
        o->ChStrat = 1;
    leavecell(*this);
    buildingexp(x, y, 255, 255, 255, buyetxp1, 420, 0, towerexpsnd);
}

int chooseunittype(const TUnitRef &b, int k)
{
    auto t = std::dynamic_pointer_cast<tbaracks>(b);
    // Refused when the unit is not a barracks, is gone, or paychoice declines (bad type or too
    // little money).
    if (!t || t->gone || !paychoice(*t, k, unitprices))
        return 0;
    // The new type becomes current (utypes 2). died = 3 gives CreateUnit three death credits, so
    // it can produce even at capacity, while UpdateUnit drops waiting units of the old kind.
    t->utype = k;
    t->utypes[k] = 2;
    t->died = 3;
    return 1;
}

// ---- the replica

TUnitRef crbaracks(const TNetObjectRef &o)
{
    // utype stays 1 until the first frame reads field 0. Setup fails, giving null, for a null
    // object or a full replica table.
    auto r = std::make_shared<trbaracks>();
    r->utype = 1;
    if (!setupreplica(r, BK_BARACKS, o))
        return nullptr;
    // Lights are added only once the replica is registered.
    cornerlights(r);
    return r;
}

void trbaracks::found()
{
    // Called by findowner once the owning remote player is found; the replica joins that player's
    // tower list.
    if (TPlayerRef p = playerat(pla))
        p->addtower(shared_from_this());
}

void trbaracks::frame()
{
    // Owner index 0 matches no territory mark, so any player's mark can raise an alert.
    territoryalert(*this, 0);
    // Free tiles under the footprint are re-marked each frame.
    footprint(shared_from_this());
    life = float(GetInt(obj, 10));
    // Life of 0 or below on the object smashes the replica.
    if (life <= 0) {
        smash();
        return;
    }
    int u = GetInt(obj, 0);
    // An out-of-range type becomes 0, which draws no icon.
    utype = u >= 1 && u < UNITTYPES ? u : 0;
    float w = GetFloat(obj, 13);
    // The owner sends its waiting count (nou - nb). NaN or infinity becomes 0, and other values
    // are clamped to the slots.
    nou = std::isfinite(w) ? std::clamp(w, 0.0f, float(UNITSLOTS - 1)) : 0;
    // A capacity of 0 or less would divide the bar by nothing: keep the last.
    int m = GetInt(obj, 14);
    if (m > 0)
        maxnou = float(std::min(m, UNITSLOTS - 1));
    // rt takes the owner's table place; stance comes from field 7, which construct writes.
    rt = GetInt(obj, 28);
    stance = GetInt(obj, 7);
    DrawSelected();
    if (stance == BS_ACTIVE) {
        SetColor(ur, ug, ub);
        DrawSprite(baracks, x, y);
        drawcommon(*this, s, 0, 1);
        drawbaracksstate(*this, s, nou, maxnou);
    } else {
        SetColor(ur, ug, ub);
        // Until active, the construction animation follows the owner's frame in field 6, clamped
        // to 0..28 and drawn on even frames, so 17 shows 16.
        int f = std::clamp(GetInt(obj, 6), 0, 28);
        DrawSprite(iexp, x, y, 2 * (f / 2));
        SetColor(255, 255, 255);
    }
}

/*
 * Holds the per-kind building table and the life of a local building. A request charges the owner
 * and creates the building in the placing stance. Placement settles it onto the tile grid and
 * opens its network object, construction plays an animation until the frame passes 28, and then
 * the kind's active() runs each frame. Update dispatches on stance, and each stage hands over by
 * changing it. Remote replicas are built from a network object's fields, take free tiles and their
 * owner's territory, mirror the object each frame and smash once it closes, with gone making each
 * teardown run once.
 */
#include "buildings/building.h"

#include <algorithm>

#include "assets/assets.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "players/territory.h"
#include "units/effects.h"
#include "world/geometry.h"
#include "world/matchhooks.h"
#include "world/world.h"

// test -1: a free mine; else the square T-test .. T+testhi must be inside the
// map, empty and not blocked. Preview: T-preview .. T+preview (barracks +1).
const TBuildingKind buildingkinds[NOBUILDINGKINDS] = {
    {"", 0, 0, 0, 0, 0, 0, nullptr, 0},
    {"baracks", 2000, 100, 0, 1, 2, 2, &iexp, 'B'},
    {"scollector", 600, 50, 0, -1, 0, 1, &scolcre, 'S'},
    {"tower", 500, 100, 1, 0, 0, 1, &towput, 'F'},
    {"generator", 600, 50, 0, 0, 0, 1, &genput, 'G'},
    {"upg", 600, 30, 0, 1, 1, 2, &genput, 'D'},
};

int buildingkind(const std::string &tag)
{
    // Linear search from 1, so an unknown tag, or the empty tag of entry 0, gives 0.
    for (int k = 1; k < NOBUILDINGKINDS; k++)
        if (tag == buildingkinds[k].tag)
            return k;
    return 0;
}

void buildingexp(float x, float y, int r, int g, int b, const std::shared_ptr<TImage> &anim,
                 float frames, int rot, const std::shared_ptr<TSound> &sound)
{
    createunitexp(int(x), int(y), r, g, b, anim, frames, rot, 1, sound, 1);
}

TPlayerRef playerat(int i)
{
    // Indices outside 1..noplayers give null.
    if (i < 1 || i > noplayers)
        return nullptr;
    return tableget(players, i);
}

// Each channel plus 100 fills three decimal digits: (255, 0, 10) becomes 355100110, and channels
// 0..255 stay within 100..355.
int colourcode(int r, int g, int b) { return (r + 100) * 1000000 + (g + 100) * 1000 + (b + 100); }

static int channel(int v) { return std::clamp(v, 0, 255); }

void decodecolour(int code, int &r, int &g, int &b)
{
    // A code from another machine may be anything: keep each channel a colour.
    r = channel(code / 1000000 - 100);
    // The inverse of colourcode: 355100110 gives 355 - 100 = 255, 100 - 100 = 0 and 110 - 100 =
    // 10.
    g = channel((code / 1000) % 1000 - 100);
    b = channel(code % 1000 - 100);
}

int objclosed(const TNetObjectRef &o)
{
    // A null object counts as open; both closed and discarded count as closed.
    if (!o)
        return 0;
    int st = ObjectState(o);
    return st == OBJ_CLOSED || st == OBJ_DISCARDED;
}

int onscreen(const TUnit &b)
{
    // Screen position (world plus camera) within -100..740 horizontally and -100..580 vertically.
    return pointinrect(int(b.x), int(b.y), -100 - camx, -100 - camy, 740 - camx, 580 - camy);
}

// ---- placement tests

static int freetile(int i, int j)
{
    // Tiles at or past the map's width or height are outside it.
    if (i < 0 || j < 0 || i >= mapw || j >= maph || !ingrid(i, j))
        return 0;
    // Free means no unit or building on the tile and the tile not blocked.
    return !tilegrid[i][j] && !blocked[i][j];
}

static int freemine(int i, int j)
{
    TUnitRef m = tileat(i, j);
    // Only a mine that is not occupied qualifies.
    return m && m->ismine == 1 && m->isocupied == 0;
}

int canplacekind(int k, int i, int j)
{
    // Out-of-range kinds are refused. A negative test needs a free mine on the exact tile.
    // Otherwise every tile of the square must be free, so test 1 and testhi 2 at (5, 5) check
    // columns and rows 4..7.
    if (k < 1 || k >= NOBUILDINGKINDS)
        return 0;
    const TBuildingKind &bk = buildingkinds[k];
    if (bk.test < 0)
        return freemine(i, j);
    // At T = 0 the ring starts at tile 0.
    for (int a = std::max(0, i - bk.test); a <= i + bk.testhi; a++)
        for (int c = std::max(0, j - bk.test); c <= j + bk.testhi; c++)
            if (!freetile(a, c))
                return 0;
    return 1;
}

// ---- factories

static void colourof(int &r, int &g, int &b)
{
    // All zero means no colour was given, and the local player's colour is used.
    if (r == 0 && g == 0 && b == 0) {
        r = myr;
        g = myg;
        b = myb;
    }
}

TUnitRef enterbuilding(const TBuildingRef &b, int kind, int x, int y, int ownerindex,
                       const TPlayerRef &owner, int r, int g, int bl, const std::string &side)
{
    // Fills a new building from its kind and enters it in the placing stance. The coordinates set
    // both position and target, and the colour is defaulted, then clamped to 0..255. Invalid input
    // gives null.
    if (!b || kind < 1 || kind >= NOBUILDINGKINDS)
        return nullptr;
    const TBuildingKind &bk = buildingkinds[kind];
    b->kind = kind;
    b->x = b->tx = float(x);
    b->y = b->ty = float(y);
    b->life = float(bk.life);
    b->maxlife = bk.life;
    b->player = side;
    b->compowned = ownerindex;
    b->pla = owner;
    colourof(r, g, bl);
    b->ur = channel(r);
    b->ug = channel(g);
    b->ub = channel(bl);
    b->unittype = bk.tag;
    b->isbuilding = 1;
    b->stance = BS_PLACING;
    b->sz = 1;
    // tableinsert returns the slot, or 0 when the table is full, which gives null.
    b->place = tableinsert(buildings, nobuildings, TUnitRef(b));
    if (!b->place)
        return nullptr;
    return b;
}

TUnitRef placenow(const TUnitRef &b)
{
    // Runs one placing step at once; anything that is not a building, or is no longer placing,
    // comes back unchanged.
    auto t = std::dynamic_pointer_cast<tbuilding>(b);
    if (!t || t->stance != BS_PLACING)
        return b;
    // For owner index 1 the index becomes -1 for this one Update. It then takes the immediate path
    // instead of waiting for the mouse, and settle treats it as the local starting base.
    if (t->compowned == 1) {
        t->compowned = -1;
        t->Update();
        t->compowned = 1;
    } else {
        t->Update();
    }
    return b;
}

// ---- requests of the local user

using SmallFactory = TUnitRef (*)(int, int, const TPlayerRef &, int, int, int, const std::string &);
// Factories per kind; entries 0 and 1 are null, and barracks go through cbaracks.
static const SmallFactory smallfactories[NOBUILDINGKINDS] = {nullptr,    nullptr,    cscollector,
                                                             ctower,     cgenerator, cupg};

static float &purse(TPlayer &p, int kind)
{
    // A reference, so callers charge or refund the right purse in place.
    return buildingkinds[kind].energy ? p.energy : p.Money;
}

int buildrequest(int k)
{
    // Refused for bad kinds, while another placement is pending (canplace not 1), or without a
    // local player.
    if (k < 1 || k >= NOBUILDINGKINDS || canplace != 1 || !localplayer)
        return 0;
    TPlayer &p = *localplayer;
    float &funds = purse(p, k);
    int price = buildingkinds[k].price;
    if (funds < price)
        return 0;
    // Created at the pointer in world coordinates, and charged only once it exists.
    int x = mx - camx, y = my - camy;
    TUnitRef b = k == BK_BARACKS ? cbaracks(x, y, 3, p.Name, 0, p.place, p.ur, p.ug, p.ub)
                                 : smallfactories[k](x, y, localplayer, p.ur, p.ug, p.ub, p.Name);
    if (!b)
        return 0; // a full table refuses the building; nothing is charged
    funds -= price;
    // canplace stays 0 until placeinteractive settles or cancels the building.
    canplace = 0;
    PlaySoundEffect(denysnd);
    // Every kind but the tower raises ChStrat.
    if (k != BK_TOWER)
        p.ChStrat = 1;
    return 1;
}

int paychoice(TUnit &b, int k, const int (&prices)[UNITTYPES])
{
    if (k < 1 || k >= UNITTYPES || !localplayer)
        return 0;
    // utypes 0 means never bought, and only then is the price charged. The type being left is
    // marked 1, bought but not current. Too little money refuses with nothing changed.
    if (b.utypes[k] == 0) {
        if (localplayer->Money < prices[k])
            return 0;
        localplayer->Money -= prices[k];
    }
    if (b.utype >= 1 && b.utype < UNITTYPES)
        b.utypes[b.utype] = 1;
    localplayer->ChStrat = 1;
    return 1;
}

void buildkeys()
{
    // Kinds go in table order, and the first accepted request ends the scan, so at most one
    // building is requested per frame.
    for (int k = 1; k < NOBUILDINGKINDS; k++) {
        if (KeyPressed(buildingkinds[k].key) && buildrequest(k))
            return;
    }
}

// ---- common drawing

void hoverfade(TUnit &b, float &fade, int box)
{
    int wx = mx - camx, wy = my - camy;
    // Fade moves 0.1 per call toward 1 while the pointer is within box pixels of the centre, and
    // toward 0 otherwise, so 10 calls cover its full range.
    if (std::abs(wx - b.x) <= box && std::abs(wy - b.y) <= box)
        fade = std::min(1.0f, fade + 0.1f);
    else
        fade = std::max(0.0f, fade - 0.1f);
}

void drawbar(float x, float y, int span, float f)
{
    // The top cap drops by (1 - f) * span while the bottom cap stays put. For example, span 60 and
    // f 0.5 put the top at y - 2, the bottom at y + 32, and the middle, scaled by 7.5, at y + 15.
    f = std::clamp(f, 0.0f, 1.0f);
    float half = span / 2.0f;
    DrawSprite(ub, x, y - half - 2 + (1 - f) * span);
    DrawSprite(lb, x, y + half + 2);
    SetDrawScale(1, f * span / 4);
    DrawSprite(mb, x, y + (1 - f) * half);
    SetDrawScale(1, 1);
}

void ringtint(int own, const std::string &side)
{
    // Green for own, yellow for the local player's side, red for any other.
    if (own)
        SetColor(0, 255, 0);
    else if (localplayer && side == localplayer->Name)
        SetColor(255, 255, 0);
    else
        SetColor(255, 0, 0);
}

static void turnring(int &r, int step)
{
    // Wraps to 0 rather than to r - 360, so 359 + 2 gives 0.
    r += step;
    if (r >= 360)
        r = 0;
}

static void drawring(TUnit &b, int big)
{
    // Rotation is reset so later sprites draw unrotated.
    SetDrawRotation(float(b.r));
    DrawSprite(big ? selection2 : selection1, b.x, b.y);
    SetDrawRotation(0);
}

void drawselring(TUnit &b, int big)
{
    if (!b.selected)
        return;
    // Only for a selected unit; big rings turn 2 degrees a call, small ones 3.
    turnring(b.r, big ? 2 : 3);
    SetColor(0, 255, 0);
    drawring(b, big);
    SetColor(255, 255, 255);
}

void drawcommon(TUnit &b, float &fade, int own, int big)
{
    // A blip spins the ring faster for its remaining frames. A hover (fade > 0) also shows the
    // health bar, so with both the ring turns twice in one call.
    hoverfade(b, fade, big ? 40 : 15);
    if (b.blip > 0) {
        b.blip -= 1;
        turnring(b.r, big ? 3 : 6);
        ringtint(own, b.player);
        drawring(b, big);
    }
    if (fade > 0) {
        turnring(b.r, big ? 2 : 3);
        ringtint(own, b.player);
        drawring(b, big);
        SetColor(0, int(255 * fade), int(128 * fade));
        // A zero maxlife shows an empty bar.
        float f = b.maxlife > 0 ? b.life / b.maxlife : 0;
        drawbar(b.x - (big ? 35 : 20), b.y, big ? 60 : 30, f);
    }
    SetColor(255, 255, 255);
}

void territoryalert(TUnit &b, int ownerindex)
{
    // Dead units, and positions left of or above the map, raise no alert.
    if (b.life <= 0 || b.x < 0 || b.y < 0)
        return;
    int i = int(b.x) / tilesize, j = int(b.y) / tilesize;
    if (!ingrid(i, j))
        return;
    // tilemark holds the owner index of the territory; no mark, or the unit's own index, is
    // ignored.
    int k = tilemark[i][j];
    if (k == 0 || k == ownerindex)
        return;
    TPlayerRef pk = playerat(k);
    // Nothing happens when that player is missing, is on the unit's own side, or is already
    // alerted.
    if (!pk || pk->Name == b.player || pk->atk != 0)
        return;
    std::string side = pk->Name;
    // Every player record with that name gets the alert position and atk set.
    tableeach(players, noplayers, [&](TPlayer &p) {
        if (p.Name == side) {
            p.xa = int(b.x);
            p.ya = int(b.y);
            p.atk = 1;
        }
    });
}

// ---- the state machine

void tbuilding::stamp()
{
    // Negative coordinates are skipped, since truncation would put them on tile 0.
    if (x >= 0 && y >= 0)
        settile(int(x) / tilesize, int(y) / tilesize, shared_from_this());
}

// The owner record of a building: its own, or the player of its index.
static TPlayerRef ownerof(const tbuilding &b)
{
    if (b.pla)
        return b.pla;
    return playerat(b.compowned == -1 ? 1 : b.compowned);
}

void tbuilding::settle(int index)
{
    // Settles a placed building. It takes its site, marks its tiles, enters its cell, then opens
    // and fills its network object and claims territory. Finally it moves to construction and runs
    // the kind's placed hook.
    TUnitRef self = shared_from_this();
    takesite();
    if (kind == BK_BARACKS) {
        // A barracks marks the 2x2 square from its tile, then its centre moves 15 pixels right and
        // down to the square's middle. Identity and the replica's footprint rely on that offset.
        int i = int(x) / tilesize, j = int(y) / tilesize;
        for (int a = i; a <= i + 1; a++)
            for (int c = j; c <= j + 1; c++)
                settile(a, c, self);
        x += 15;
        y += 15;
    } else {
        stamp();
    }
    entercell(*self);
    obj = CreateObject(host);
    SetString(obj, netkind, unittype);
    SetInt(obj, 10, int(life));
    SetInt(obj, netx, int(x));
    SetInt(obj, nety, int(y));
    SetString(obj, netowner, player);
    // Towers carry their colour in field 25 and others in 8; setupreplica reads the same field.
    SetInt(obj, kind == BK_TOWER ? 25 : 8, colourcode(ur, ug, ub));
    // -1 marks the local user's starting base.
    int key = index == -1 ? 1 : index;
    claimterritory(key, int(x), int(y));
    // The id sent in field 30, which replicas match in lookup, falls back to pla when the index
    // finds no player.
    TPlayerRef owner = index == -1 ? localplayer : playerat(key);
    if (!owner)
        owner = pla;
    SetString(obj, 30, owner ? owner->id : "");
    // Construction starts at the next Update; placed() lets the kind begin its own work, such as
    // the barracks timer.
    stance = BS_CONSTRUCTING;
    placed();
}

// Settles with the building's own owner index; no mouse is involved.
void tbuilding::placeimmediate() { settle(compowned); }

static void drawghost(const tbuilding &b)
{
    // A flicker: a new random cyan shade each frame.
    int v = int(RandomFloat(150, 255));
    SetColor(0, v, v);
    switch (b.kind) {
    case BK_BARACKS:
        // Drawn 15 pixels on, where settle will move a barracks' centre.
        DrawSprite(baracks, b.x + 15, b.y + 15);
        break;
    case BK_SCOLLECTOR:
        DrawSprite(factory, b.x, b.y);
        break;
    case BK_TOWER:
        DrawSprite(tower, b.x, b.y);
        break;
    case BK_GENERATOR:
        DrawSprite(generatorfront, b.x, b.y);
        break;
    case BK_UPG:
        DrawSprite(upgfront, b.x, b.y);
        DrawSprite(upgback, b.x, b.y);
        break;
    }
}

static void drawpreview(const tbuilding &b, int ti, int tj)
{
    const TBuildingKind &bk = buildingkinds[b.kind];
    // A barracks' grid reaches one tile further right and down to cover its 2x2 footprint.
    int lo = bk.preview, hi = bk.preview + (b.kind == BK_BARACKS ? 1 : 0);
    for (int i = ti - lo; i <= ti + hi; i++) {
        for (int j = tj - lo; j <= tj + hi; j++) {
            if (!ingrid(i, j))
                continue;
            // Only kinds with a positive test show a yellow test square.
            bool intest = bk.test > 0 && i >= ti - bk.test && i <= ti + bk.testhi &&
                          j >= tj - bk.test && j <= tj + bk.testhi;
            if (tilegrid[i][j] || blocked[i][j])
                SetColor(255, 0, 0);
            else if (intest)
                SetColor(255, 255, 0);
            else
                SetColor(255, 255, 255);
            DrawSprite(grid, float(i * tilesize + 15), float(j * tilesize + 15));
        }
    }
    SetColor(255, 255, 255);
}

// Negative coordinates map to -1 instead of truncating to tile 0, so the test fails past the map's
// left and top edges.
static int tileof(int w) { return w < 0 ? -1 : w / tilesize; }

void tbuilding::placeinteractive()
{
    int ti = tileof(mx - camx), tj = tileof(my - camy);
    // Snapped to the tile centre under the pointer every frame.
    x = tx = float(tilesize * ti + 15);
    y = ty = float(tilesize * tj + 15);
    drawghost(*this);
    drawpreview(*this, ti, tj);
    // ClearMouse keeps the placing press from reaching later mouse checks, and canplace 1 allows
    // the next request. Barracks join the local player's tower list; other kinds except towers
    // join its building list.
    if (MouseHeld(1) && canplacekind(kind, ti, tj)) {
        settle(1);
        PlaySoundEffect(placesnd);
        ClearMouse();
        canplace = 1;
        if (localplayer) {
            localplayer->ChStrat = 1;
            if (kind == BK_BARACKS)
                localplayer->addtower(shared_from_this());
            else if (kind != BK_TOWER)
                localplayer->addbuilding(shared_from_this());
        }
        return;
    }
    if (MouseHeld(2)) {
        // Cancelled: the price goes back and the building is dropped.
        gone = 1;
        life = -1;
        if (tableget(buildings, place).get() == this)
            tableclear(buildings, place);
        canplace = 1;
        // The price goes back to the building's own record, or to the player of its index, in the
        // purse it was paid from.
        TPlayerRef owner = ownerof(*this);
        if (owner)
            purse(*owner, kind) += buildingkinds[kind].price;
    }
}

void tbuilding::construct()
{
    // Small buildings re-mark their tile each frame; a barracks' tiles were set by settle.
    if (kind != BK_BARACKS)
        stamp();
    building();
    DrawSelected();
    // Life and stance go out every frame for the replica.
    SetInt(obj, 10, int(life));
    SetInt(obj, 7, stance);
    // With timescale 1 the frame runs 0, 2, ..., 28, then 30 ends construction: 15 frames drawn,
    // on even indices.
    if (framecreate > 28) {
        stance = BS_ACTIVE;
        SetInt(obj, 7, stance);
    } else {
        SetColor(ur, ug, ub);
        DrawSprite(*buildingkinds[kind].cre, x, y, 2 * (framecreate / 2));
        SetColor(255, 255, 255);
        SetInt(obj, 6, framecreate);
        framecreate = int(2 * timescale + framecreate);
    }
    // A small building killed while under construction is smashed here; a barracks is left to
    // Update.
    if (kind != BK_BARACKS && life <= 0)
        smashsmall(1);
}

void tbuilding::Update()
{
    // A gone building does nothing.
    if (gone)
        return;
    if (stance == BS_PLACING) {
        if (compowned == 1)
            placeinteractive();
        else
            placeimmediate();
    } else if (stance == BS_CONSTRUCTING) {
        construct();
    } else if (!objclosed(obj)) {
        active();
    }
    // Barracks are destroyed here after any stage but placing; small kinds smash themselves in
    // smallframe or construct.
    if (kind == BK_BARACKS && life <= 0 && !gone && stance != BS_PLACING)
        Destroy();
}

int tbuilding::smallframe(int dead)
{
    // Shared frame step for small kinds. It re-marks the tile, and when life is gone or dead is
    // set it smashes and returns 0. Otherwise it checks territory, draws the ring and bar using
    // s2, and returns 1.
    stamp();
    if (life <= 0 || dead) {
        smashsmall(1);
        return 0;
    }
    territoryalert(*this, compowned);
    drawcommon(*this, s2, compowned == 1, 0);
    return 1;
}

void tbuilding::smashsmall(int cleartile)
{
    if (gone)
        return;
    gone = 1;
    // Negative coordinates give tile -1 instead of truncating to 0.
    int i = x >= 0 ? int(x) / tilesize : -1, j = y >= 0 ? int(y) / tilesize : -1;
    // Only its own mark: a mine or a newer building may hold the tile.
    if (cleartile && tileat(i, j).get() == this)
        settile(i, j, nullptr);
    buildingexp(x, y, 255, 255, 255, genexp, 120, 0, genexpssnd);
    leavecell(*this);
    if (obj)
        CloseObject(obj);
    if (tableget(buildings, place).get() == this)
        tableclear(buildings, place);
    // Territory is released under the same key settle claimed it with, mapping -1 to 1.
    releaseterritory(compowned == -1 ? 1 : compowned, int(x), int(y));
    life = -1;
    // destroyed() is the kind's hook and runs last.
    destroyed();
}

// ---- remote replicas

static float clampcoord(int v) { return float(std::clamp(v, 0, GRIDSIZE * tilesize - 1)); }

int trbuilding::lookup()
{
    // The table index of the remote player whose id matches the one read from field 30, or 0 when
    // none does.
    int last = tablelast(players, noplayers);
    for (int k = 1; k <= last; k++) {
        const TPlayerRef &p = players[k];
        if (p && p->IsRemote && p->id == idui)
            return k;
    }
    return 0;
}

void trbuilding::footprint(const TUnitRef &who)
{
    // A small replica holds one tile; given a unit, it takes the tile only when empty, so local
    // occupants stay.
    int i = int(x) / tilesize, j = int(y) / tilesize;
    if (kind != BK_BARACKS) {
        if (!who || !tileat(i, j))
            settile(i, j, who);
        return;
    }
    // The owner's barracks centre sits 15 pixels past its top-left tile, as settle leaves it. With
    // who null, only tiles still holding this replica are cleared.
    i = (int(x) - 15) / tilesize;
    j = (int(y) - 15) / tilesize;
    for (int a = i; a <= i + 1; a++)
        for (int c = j; c <= j + 1; c++)
            if (who ? !tileat(a, c) : tileat(a, c).get() == this)
                settile(a, c, who);
}

int setupreplica(const std::shared_ptr<trbuilding> &r, int kind, const TNetObjectRef &o)
{
    // A null object or a bad kind gives 0.
    if (!o || kind < 1 || kind >= NOBUILDINGKINDS)
        return 0;
    r->kind = kind;
    r->obj = o;
    r->life = float(buildingkinds[kind].life);
    r->maxlife = buildingkinds[kind].life;
    r->player = GetString(o, netowner);
    r->idui = GetString(o, 30);
    // Coordinates from another machine are clamped into the map so tile indices stay in range.
    r->x = clampcoord(GetInt(o, netx));
    r->y = clampcoord(GetInt(o, nety));
    r->unittype = buildingkinds[kind].tag;
    r->isbuilding = 1;
    r->sz = 1;
    // A full replica table gives 0 before any cell or tile is touched.
    r->place = tableinsert(rbuildings, norbuildings, TUnitRef(r));
    if (!r->place)
        return 0;
    entercell(*r);
    r->footprint(r);
    // Colour comes from the same field settle wrote: 25 for towers, 8 otherwise.
    decodecolour(GetInt(o, kind == BK_TOWER ? 25 : 8), r->ur, r->ug, r->ub);
    r->findowner();
    return r->place;
}

void trbuilding::findowner()
{
    // With no matching remote player, pla stays unset and no territory is claimed; found() runs
    // only on a match.
    int k = lookup();
    if (!k)
        return;
    pla = k;
    claimterritory(k, int(x), int(y));
    found();
}

void trbuilding::Update()
{
    if (gone)
        return;
    // A closed object ends the replica; otherwise the replica mirrors the object.
    if (objclosed(obj)) {
        smash();
        return;
    }
    frame();
}

void trbuilding::smash()
{
    if (gone)
        return;
    gone = 1;
    footprint(nullptr);
    // Barracks and towers not under construction get the large explosion, with sound only for
    // barracks; other kinds get the small one.
    if (kind == BK_BARACKS || (kind == BK_TOWER && stance != BS_CONSTRUCTING))
        buildingexp(x, y, 255, 255, 255, buyetxp1, 420, 0,
                    kind == BK_BARACKS ? towerexpsnd : nullptr);
    else
        buildingexp(x, y, 255, 255, 255, genexp, 120, 0, genexpssnd);
    if (tableget(rbuildings, place).get() == this)
        tableclear(rbuildings, place);
    leavecell(*this);
    // Only small kinds with a known owner release territory.
    if (kind != BK_BARACKS && pla)
        releaseterritory(pla, int(x), int(y));
    life = kind == BK_BARACKS ? 0 : -1;
    destroyed();
}

void trbuilding::animate()
{
    // The replica's own construction animation: the same even-frame stepping as construct,
    // stopping once the frame passes 28.
    if (framecreate > 28)
        return;
    SetColor(ur, ug, ub);
    DrawSprite(*buildingkinds[kind].cre, x, y, 2 * (framecreate / 2));
    SetColor(255, 255, 255);
    framecreate = int(2 * timescale + framecreate);
}

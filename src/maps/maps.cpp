/*
 * Loads, previews, creates and saves map files in the working folder, and lists them for the
 * chooser. Every load or preview first goes through ParseMap into a local TMapData, so a refused
 * file leaves the world untouched. Only then does applymap clear the grids, tables and minimap and
 * rebuild start positions, mines, blocks, stripes and lights from it. currentmap works the other
 * way, turning the live tables into a TMapData for EncodeMap. The globals chosenmap, mapplayers
 * and previewshown are shared with the chooser and the network transfer, and resetmaps sets them
 * back to their start values.
 */
#include "maps/maps.h"

#include <algorithm>

#include "frontend/afis.h"
#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/block.h"
#include "maps/spawn.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "units/mine.h"
#include "world/minimap.h"
#include "world/world.h"

std::shared_ptr<tfile> chosenmap;
int mapplayers = 1;
int previewshown = 0;

std::string mapfilename(const std::string &name) { return CurrentFolder() + "/" + name + ".vxmap"; }

int ismapentry(const std::string &entry, std::string *name)
{
    // The name must be non-empty and the extension must sit at the very end, so "arena.vxmap"
    // gives "arena", while ".vxmap" and "arena.vxmap.bak" are refused.
    const std::string ext = ".vxmap";
    if (entry.size() <= ext.size() || entry.compare(entry.size() - ext.size(), ext.size(), ext) != 0)
        return 0;
    if (name)
        *name = entry.substr(0, entry.size() - ext.size());
    return 1;
}

void mapmessage(const std::string &text) { tafis::cafis(text, 255, 90, 60, 1); }

void resetmaps()
{
    chosenmap = nullptr;
    mapplayers = 1;
    previewshown = 0;
}

static void clearminimap()
{
    if (minimap)
        ClearPixels(minimap, 0);
}

// Empties the map's lists (dropping their objects) and the buildings that
// stood on the old map.
static void clearmaplists()
{
    tablereset(mines, nomines);
    tablereset(spawns, nospawns);
    tablereset(blocks, noblocks);
    tablereset(stripes, nostripes);
    tablereset(lights, nolights);
    tablereset(buildings, nobuildings);
    tablereset(rbuildings, norbuildings);
}

// Both bounds are inclusive and capped at GRIDSIZE - 1, so a map of width 40 clears rows 0 to 40,
// which is 41 rows.
static void clearcells(int maxi, int maxj)
{
    for (int i = 0; i <= maxi && i < GRIDSIZE; i++)
        for (int j = 0; j <= maxj && j < GRIDSIZE; j++)
            cells[i][j].clear();
}

static void cleargrids(int maxi, int maxj)
{
    for (int i = 0; i <= maxi && i < GRIDSIZE; i++)
        for (int j = 0; j <= maxj && j < GRIDSIZE; j++) {
            tilegrid[i][j] = nullptr;
            blocked[i][j] = 0;
            tilemark[i][j] = 0;
            tilemark2[i][j] = 0;
        }
}

// The code starts at 0 with no picture, so records before the first known number get a null
// picture. For image numbers 1, 7, 0 the second light takes code 1 and its picture from the first
// light.
static void addlights(const std::vector<TMapLight> &list)
{
    // a record with an unknown picture number takes its predecessor's
    std::shared_ptr<TImage> picture;
    int code = 0;
    for (const TMapLight &l : list) {
        if (l.image == 1 || l.image == 0) {
            code = l.image;
            picture = lightpicture(code);
        }
        auto made = tlight::clight(l.x, l.y, l.a, l.amin, l.amax, l.r, l.g, l.b, nullptr, 0, picture, 1);
        if (made)
            made->image = code;
    }
}

void clearallgrids()
{
    cleargrids(GRIDSIZE - 1, GRIDSIZE - 1);
    clearcells(50, 50);
}

// Nothing stands on tile (0, 0): empty slots are stored there.
static void cleartilezero()
{
    // Blocks and mines are matched by the tile they fall in, so a block at (tilesize - 1, 5) is
    // dropped too. Start positions and lights are matched only when they sit exactly at (0, 0).
    // Setting a slot to null keeps the other objects at their indices.
    for (int i = 1; i <= tablelast(blocks, noblocks); i++)
        if (blocks[i] && blocks[i]->x / tilesize == 0 && blocks[i]->y / tilesize == 0)
            blocks[i] = nullptr;
    for (int i = 1; i <= tablelast(mines, nomines); i++)
        if (mines[i] && int(mines[i]->x) / tilesize == 0 && int(mines[i]->y) / tilesize == 0)
            mines[i] = nullptr;
    for (int i = 1; i <= tablelast(spawns, nospawns); i++)
        if (spawns[i] && spawns[i]->x == 0 && spawns[i]->y == 0)
            spawns[i] = nullptr;
    for (int i = 1; i <= tablelast(lights, nolights); i++)
        if (lights[i] && lights[i]->x == 0 && lights[i]->y == 0)
            lights[i] = nullptr;
    tilegrid[0][0] = nullptr;
    blocked[0][0] = 0;
}

// Replaces the world's map content with a checked map.
static void applymap(const TMapData &m)
{
    // The size changes only when the file holds its size section; otherwise mapw and maph stay as
    // they were. Objects are made only after the lists are emptied, and cleartilezero runs after
    // they are made, so zero slots that became objects are removed again.
    clearminimap();
    previewshown = 0;
    clearallgrids();
    if (m.sections >= MAPSEC_SIZE) {
        mapw = m.w;
        maph = m.h;
    }
    if (m.sections >= MAPSEC_PLAYERS)
        mapplayers = m.players;
    // a short file still loads as an empty field, never over the old one
    clearmaplists();
    for (const TMapPoint &p : m.spawns)
        if (p.x != 0 && p.y != 0)
            TSpawn::cspawn(p.x, p.y);
    for (const TMapPoint &p : m.mines)
        tmine::cmine(p.x, p.y);
    for (const TMapBlock &b : m.blocks)
        tblock::createblock(b.x, b.y, 0, b.kind, b.r, b.g, b.b);
    for (const TMapStripe &s : m.stripes)
        if (s.ix != 0 && s.iy != 0)
            tstripe::clight(s.ix, s.iy, s.tx, s.ty, s.r, s.g, s.b, s.a, 1);
    addlights(m.lights);
    cleartilezero();
    clearcells(mapw, maph);
}

static bool readmap(const std::string &name, const std::vector<uint8_t> &bytes, TMapData &m)
{
    std::string error;
    if (ParseMap(bytes, m, error))
        return true;
    mapmessage("Map " + name + " refused: " + error);
    return false;
}

int loadmapbytes(const std::string &name, const std::vector<uint8_t> &bytes)
{
    TMapData m;
    // Parsing into a local first means a refused file returns 0 before applymap changes anything.
    if (!readmap(name, bytes, m))
        return 0;
    applymap(m);
    return 1;
}

int loadmap(const std::string &name)
{
    auto file = ReadFile(mapfilename(name));
    if (!file) {
        mapmessage("Cannot open map " + name);
        return 0;
    }
    return loadmapbytes(name, file->bytes);
}

int previewmapbytes(const std::string &name, const std::vector<uint8_t> &bytes)
{
    // The minimap is cleared before parsing, so a refused file leaves no stale preview behind.
    clearminimap();
    TMapData m;
    if (!readmap(name, bytes, m)) {
        previewshown = 0;
        return 0;
    }
    // The previewed size is swapped in only while plotting, so the minimap places blocks by that
    // map's size. It is restored afterwards, so the loaded world keeps its own size.
    int oldw = mapw, oldh = maph;
    mapw = m.w;
    maph = m.h;
    minimapredraw = 1;
    for (const TMapBlock &b : m.blocks)
        plotminimap(float(b.x), float(b.y), 1, b.r, b.g, b.b);
    minimapredraw = 0;
    mapw = oldw;
    maph = oldh;
    previewshown = 1;
    return 1;
}

int previewmap(const std::string &name)
{
    auto file = ReadFile(mapfilename(name));
    if (!file) {
        clearminimap();
        previewshown = 0;
        mapmessage("Cannot open map " + name);
        return 0;
    }
    return previewmapbytes(name, file->bytes);
}

int newmap(const std::string &name)
{
    // Only width and height are written, which makes a file that holds just the size section. The
    // write happens before anything is cleared, so a failed write leaves the world as it was.
    TStream s;
    s.WriteInt(mapw);
    s.WriteInt(maph);
    if (!WriteFile(mapfilename(name), s)) {
        mapmessage("Cannot write map " + name);
        return 0;
    }
    tablereset(blocks, noblocks);
    tablereset(spawns, nospawns);
    tablereset(lights, nolights);
    tablereset(stripes, nostripes);
    tablereset(mines, nomines);
    for (int i = 0; i <= mapw && i < GRIDSIZE; i++)
        for (int j = 0; j <= maph && j < GRIDSIZE; j++) {
            blocked[i][j] = 0;
            tilegrid[i][j] = nullptr;
        }
    return 1;
}

TMapData currentmap()
{
    TMapData m;
    m.w = mapw;
    m.h = maph;
    // Empty slots are stored as zero records, so every object keeps its index when the file is
    // loaded again. players counts only the occupied start positions: slots [position, empty,
    // position] give 3 spawns and players 2.
    m.sections = MAPSEC_LIGHTS;
    for (int i = 1; i <= tablelast(spawns, nospawns); i++) {
        auto s = spawns[i];
        m.spawns.push_back(s ? TMapPoint{s->x, s->y} : TMapPoint{0, 0});
        m.players += s ? 1 : 0;
    }
    for (int i = 1; i <= tablelast(mines, nomines); i++) {
        auto p = mines[i];
        m.mines.push_back(p ? TMapPoint{int(p->x), int(p->y)} : TMapPoint{0, 0});
    }
    for (int i = 1; i <= tablelast(blocks, noblocks); i++) {
        auto b = blocks[i];
        m.blocks.push_back(b ? TMapBlock{b->x, b->y, b->kind, b->r, b->g, b->b} : TMapBlock{});
    }
    for (int i = 1; i <= tablelast(stripes, nostripes); i++) {
        auto s = stripes[i];
        m.stripes.push_back(s ? TMapStripe{s->ix, s->iy, s->tx, s->ty, s->r, s->g, s->b, int(s->a)} : TMapStripe{});
    }
    for (int i = 1; i <= tablelast(lights, nolights); i++) {
        auto l = lights[i];
        m.lights.push_back(l ? TMapLight{l->x, l->y, int(l->a), l->amin, l->amax, l->r, l->g, l->b, l->image}
                             : TMapLight{});
    }
    return m;
}

int savemap(const std::string &name)
{
    TStream s;
    s.bytes = EncodeMap(currentmap());
    if (!WriteFile(mapfilename(name), s)) {
        mapmessage("Cannot write map " + name);
        return 0;
    }
    return 1;
}

void listmaps()
{
    tablereset(files, nofiles);
    clearminimap();
    previewshown = 0;
    auto names = ListFolder(CurrentFolder());
    std::sort(names.begin(), names.end());
    for (const std::string &entry : names) {
        auto f = std::make_shared<tfile>();
        // The FileType check drops folders whose names end in .vxmap.
        if (!ismapentry(entry, &f->name) || FileType(CurrentFolder() + "/" + entry) != FILETYPE_FILE)
            continue;
        auto s = ReadFile(CurrentFolder() + "/" + entry);
        if (!s)
            continue;
        // The header is width, height, players; zeros mean the default size and no players, and
        // both pass the checks below.
        f->sx = s->ReadInt(); // a short file reads as zeros
        f->sy = s->ReadInt();
        f->nop = s->ReadInt();
        if (!MapSizeOk(f->sx, f->sy) || !PlayersOk(f->nop))
            continue; // a header loading would refuse is not offered
        // Rows are placed by the count before the add, giving 0, 30, 60; when the table is full,
        // listing stops.
        f->y = 30 * nofiles;
        if (!tableadd(files, nofiles, f))
            break;
    }
    // After a new listing nothing is chosen.
    chosenmap = nullptr;
}

/*
 * Moves a map from the listening host to a joined machine as tagged integer messages. sendmap
 * sends "na" first, whose handler empties every map table and the whole grids, then "wh" for the
 * size, then one message per object. receivemap routes each message by its tag and checks every
 * value with the map file's checks before creating anything. The order matters: items taken in
 * before "na" would be wiped by it.
 */
#include "maps/transfer.h"

#include <initializer_list>
#include <string>

#include "frontend/light.h"
#include "frontend/stripe.h"
#include "maps/block.h"
#include "maps/maps.h"
#include "units/mine.h"
#include "world/world.h"

// Slot 0 holds the tag and the values fill slots 1 onwards in order, the same slots receiveitem
// reads back. Nothing is sent when no message can be made.
static void sendints(const TNetObjectRef &target, const char *tag, std::initializer_list<int> values)
{
    auto msg = CreateMessage(host);
    if (!msg)
        return;
    SetString(msg, 0, tag);
    int slot = 1;
    for (int v : values)
        SetInt(msg, slot++, v);
    SendMessage(msg, target);
}

void sendmap(const TNetObjectRef &target)
{
    if (!chosenmap || !host || !target)
        return;
    auto na = CreateMessage(host);
    if (!na)
        return;
    SetString(na, 0, "na");
    SetString(na, 1, chosenmap->name);
    // Slot 2 is the spawn table's count, empty slots included, not the positions themselves.
    SetInt(na, 2, nospawns);
    SetInt(na, 3, mapplayers);
    SendMessage(na, target);
    sendints(target, "wh", {mapw, maph});
    for (int i = 1; i <= tablelast(mines, nomines); i++)
        if (auto m = mines[i])
            sendints(target, "mn", {int(m->x), int(m->y)});
    for (int i = 1; i <= tablelast(blocks, noblocks); i++)
        if (auto b = blocks[i])
            sendints(target, "bl", {b->x, b->y, b->kind, b->r, b->g, b->b});
    for (int i = 1; i <= tablelast(stripes, nostripes); i++)
        if (auto s = stripes[i])
            sendints(target, "st", {s->ix, s->iy, s->tx, s->ty, s->r, s->g, s->b, int(s->a)});
    for (int i = 1; i <= tablelast(lights, nolights); i++)
        if (auto l = lights[i])
            sendints(target, "li", {l->x, l->y, int(l->a), l->amin, l->amax, l->r, l->g, l->b, l->image});
}

// A new map arrives: its name, the count of start positions and the player
// places; everything of the old map goes.
static int receivename(const TNetObjectRef &msg)
{
    int count = GetInt(msg, 2), places = GetInt(msg, 3);
    if (count < 0 || count >= MAXSPAWNS || places < 0 || places >= MAXSPAWNS)
        return 0;
    auto f = std::make_shared<tfile>();
    f->name = GetString(msg, 1);
    // The size here is still the receiver's own; the "wh" message that follows overwrites sx and
    // sy.
    f->sx = mapw;
    f->sy = maph;
    f->nop = places;
    chosenmap = f;
    // only the count of start positions travels; the lobby hands them out
    tablereset(spawns, nospawns);
    nospawns = count;
    mapplayers = places;
    tablereset(blocks, noblocks);
    tablereset(stripes, nostripes);
    tablereset(lights, nolights);
    tablereset(mines, nomines);
    // the whole grids, not just the old size: the new map may be larger and
    // terrain may lie past a map's own edge
    clearallgrids();
    return 1;
}

static int receivesize(const TNetObjectRef &msg)
{
    int w = GetInt(msg, 1), h = GetInt(msg, 2);
    if (!MapSizeOk(w, h))
        return 0;
    // 0 stands for the default, so a width of 0 becomes 40 here.
    mapw = w ? w : DEFAULTMAPSIZE;
    maph = h ? h : DEFAULTMAPSIZE;
    if (chosenmap) {
        chosenmap->sx = mapw;
        chosenmap->sy = maph;
    }
    return 1;
}

static int receiveitem(const std::string &tag, const TNetObjectRef &msg)
{
    // All nine slots are read whatever the tag, but each tag checks and uses only the values it
    // needs; v[0] stays unused because slot 0 holds the tag.
    int v[10];
    for (int i = 1; i <= 9; i++)
        v[i] = GetInt(msg, i);
    if (tag == "mn") {
        if (!OnGrid(v[1], v[2]))
            return 0;
        tmine::cmine(v[1], v[2]);
    } else if (tag == "bl") {
        if (!OnGrid(v[1], v[2]) || !BlockKindOk(v[3]) || !ColourOk(v[4], v[5], v[6]))
            return 0;
        tblock::createblock(v[1], v[2], 0, v[3], v[4], v[5], v[6]);
    } else if (tag == "st") {
        if (!StripeOk(TMapStripe{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]}))
            return 0;
        tstripe::clight(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1);
    } else {
        if (!LightOk(TMapLight{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}))
            return 0;
        int code = v[9] == 1 ? 1 : 0;
        if (auto l = tlight::clight(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], nullptr, 0, lightpicture(code), 1))
            l->image = code;
    }
    return 1;
}

static bool ismaptag(const std::string &tag)
{
    for (const char *t : {"na", "wh", "mn", "bl", "st", "li"})
        if (tag == t)
            return true;
    return false;
}

int receivemap(const TNetObjectRef &message)
{
    if (!message)
        return 0;
    std::string tag = GetString(message, 0);
    // The tag is checked before the sender, so a non-map message returns 0 whoever sent it, and a
    // map message from a joined machine still counts as handled.
    if (!ismaptag(tag))
        return 0;
    // Only the listening host hands out maps; one sent by a joined machine
    // is ignored.
    if (MessageSender(message) != NET_HOSTID)
        return 1;
    int taken;
    if (tag == "na")
        taken = receivename(message);
    else if (tag == "wh")
        taken = receivesize(message);
    else
        taken = receiveitem(tag, message);
    // A refused message is dropped on its own; the rest of the map keeps arriving and is taken in.
    if (!taken)
        mapmessage("Dropped a bad map message \"" + tag + "\"");
    return 1;
}

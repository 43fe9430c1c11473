/*
 * Parses and encodes the map file, a flat run of little-endian 32-bit ints in a fixed section
 * order: size, players, start positions, mines, blocks, stripes and lights. ParseMap reads the
 * sections in that order until the bytes run out, so a file may stop after any complete section;
 * out.sections records the last section read. Each list is a count followed by fixed-width
 * records, and every value is checked against the ranges below before it is stored. The first
 * failed check ends the parse with a message in error. EncodeMap writes every section in the same
 * order.
 */
#include "maps/mapfile.h"

namespace {

// Reads ints from a byte buffer; never looks past its end.
struct Reader {
    const std::vector<uint8_t> &bytes;
    size_t pos = 0;

    bool AtEnd() const { return pos >= bytes.size(); }
    // Only whole ints count; for example, 10 bytes left gives 2.
    size_t IntsLeft() const { return (bytes.size() - pos) / 4; }
    // Int reads without a bounds test, so every caller checks IntsLeft first. The bytes 01 00 00
    // 00 read as 1, and FF FF FF FF as -1.
    int Int()
    {
        uint32_t v = uint32_t(bytes[pos]) | uint32_t(bytes[pos + 1]) << 8 | uint32_t(bytes[pos + 2]) << 16 |
                     uint32_t(bytes[pos + 3]) << 24;
        pos += 4;
        return int32_t(v);
    }
};

// Reads a count and then `count` records of `fields` ints into `fill`.
// Refuses counts above `capacity` and records cut short by the end of file.
template <class Fill>
bool ReadList(Reader &in, int capacity, int fields, const char *what, std::string &error, Fill fill)
{
    if (in.IntsLeft() < 1) {
        error = "the file is cut short";
        return false;
    }
    int count = in.Int();
    // A negative count is refused with the same message as one over capacity.
    if (count < 0 || count > capacity) {
        error = std::string("too many ") + what + " (at most " + std::to_string(capacity) + ")";
        return false;
    }
    // The product is taken in size_t so a large count cannot overflow. The whole list is checked
    // up front, so no record is ever half read.
    if (in.IntsLeft() < size_t(count) * size_t(fields)) {
        error = "the file is cut short";
        return false;
    }
    // Nine ints fit the widest record, a light.
    int v[9];
    for (int i = 0; i < count; i++) {
        for (int f = 0; f < fields; f++)
            v[f] = in.Int();
        if (!fill(v, error))
            return false;
    }
    return true;
}

bool ReadSize(Reader &in, TMapData &out, std::string &error)
{
    if (in.IntsLeft() < 2) {
        error = "the file is cut short";
        return false;
    }
    int w = in.Int(), h = in.Int();
    if (!MapSizeOk(w, h)) {
        error = "the map is larger than 200 x 200 tiles";
        return false;
    }
    // A size of 0 stands for the default size.
    out.w = w ? w : DEFAULTMAPSIZE;
    out.h = h ? h : DEFAULTMAPSIZE;
    return true;
}

bool ReadPoints(Reader &in, int capacity, const char *what, std::vector<TMapPoint> &list, std::string &error)
{
    return ReadList(in, capacity, 2, what, error, [&](const int *v, std::string &err) {
        if (!OnGrid(v[0], v[1])) {
            err = std::string("one of its ") + what + " lies outside the field";
            return false;
        }
        list.push_back(TMapPoint{v[0], v[1]});
        return true;
    });
}

bool ReadSection(Reader &in, int section, TMapData &out, std::string &error)
{
    switch (section) {
    case MAPSEC_SIZE:
        return ReadSize(in, out, error);
    case MAPSEC_PLAYERS:
        if (in.IntsLeft() < 1) {
            error = "the file is cut short";
            return false;
        }
        out.players = in.Int();
        if (!PlayersOk(out.players)) {
            error = "the number of players is not possible";
            return false;
        }
        return true;
    case MAPSEC_SPAWNS:
        return ReadPoints(in, MAXSPAWNS - 1, "start positions", out.spawns, error);
    case MAPSEC_MINES:
        return ReadPoints(in, MAXMINES - 1, "mines", out.mines, error);
    case MAPSEC_BLOCKS:
        return ReadList(in, MAXBLOCKS - 1, 6, "blocks", error, [&](const int *v, std::string &err) {
            if (!OnGrid(v[0], v[1]) || !BlockKindOk(v[2]) || !ColourOk(v[3], v[4], v[5])) {
                // When several checks fail, the message names the kind first, then the position,
                // then the colour.
                err = !BlockKindOk(v[2])         ? "one of its blocks has an unknown kind"
                      : !OnGrid(v[0], v[1])      ? "one of its blocks lies outside the field"
                                                 : "one of its blocks has a colour out of range";
                return false;
            }
            out.blocks.push_back(TMapBlock{v[0], v[1], v[2], v[3], v[4], v[5]});
            return true;
        });
    case MAPSEC_STRIPES:
        return ReadList(in, MAXSTRIPES - 1, 8, "stripes", error, [&](const int *v, std::string &err) {
            TMapStripe st{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
            if (!StripeOk(st)) {
                err = "one of its stripes lies outside the field or is out of range";
                return false;
            }
            out.stripes.push_back(st);
            return true;
        });
    case MAPSEC_LIGHTS:
        return ReadList(in, MAXLIGHTS - 1, 9, "lights", error, [&](const int *v, std::string &err) {
            TMapLight l{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
            if (!LightOk(l)) {
                err = "one of its lights lies outside the field or is out of range";
                return false;
            }
            out.lights.push_back(l);
            return true;
        });
    }
    // Section numbers outside the known ones are refused; ParseMap's loop never passes one.
    return false;
}

void PutInt(std::vector<uint8_t> &out, int v)
{
    // The cast keeps the two's-complement bits, and the bytes go low first, matching Reader::Int.
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++)
        out.push_back(uint8_t(u >> (8 * i)));
}

} // namespace

bool MapSizeOk(int w, int h) { return w >= 0 && h >= 0 && w <= MAXMAPSIZE && h <= MAXMAPSIZE; }

bool PlayersOk(int players) { return players >= 0 && players <= MAXSPAWNS - 1; }

bool OnGrid(int x, int y) { return x >= 0 && y >= 0 && x < MAXGRIDPIXEL && y < MAXGRIDPIXEL; }

bool BlockKindOk(int kind) { return kind >= 0 && kind <= MAXBLOCKKIND; }

static bool ByteOk(int v) { return v >= 0 && v <= 255; }

bool ColourOk(int r, int g, int b) { return ByteOk(r) && ByteOk(g) && ByteOk(b); }

bool AngleOk(int a) { return a >= -MAXMAPANGLE && a <= MAXMAPANGLE; }

// The stripe runs from its start toward its end: both on the grid, so its
// position stays far inside what converts to an int.
bool StripeOk(const TMapStripe &s)
{
    return OnGrid(s.ix, s.iy) && OnGrid(s.tx, s.ty) && ColourOk(s.r, s.g, s.b) && AngleOk(s.a);
}

// Any image number stays allowed: other than 0 and 1 it means "the picture
// of the light before".
bool LightOk(const TMapLight &l)
{
    return OnGrid(l.x, l.y) && AngleOk(l.a) && AngleOk(l.amin) && AngleOk(l.amax) && ColourOk(l.r, l.g, l.b);
}

bool ParseMap(const std::vector<uint8_t> &bytes, TMapData &out, std::string &error)
{
    // out is reset first, so lists from an earlier call never mix in. After a failure it holds
    // whatever was read before the error.
    out = TMapData{};
    Reader in{bytes};
    // A file holding only the two size ints stops here with sections set to MAPSEC_SIZE and every
    // list empty.
    for (int section = MAPSEC_SIZE; section <= MAPSEC_LIGHTS && !in.AtEnd(); section++) {
        if (!ReadSection(in, section, out, error))
            return false;
        out.sections = section;
    }
    // whatever follows the last section is not ours to judge
    return true;
}

std::vector<uint8_t> EncodeMap(const TMapData &m)
{
    std::vector<uint8_t> out;
    // Every section is written even when its list is empty, each with its count as an int.
    PutInt(out, m.w);
    PutInt(out, m.h);
    PutInt(out, m.players);
    PutInt(out, int(m.spawns.size()));
    for (const TMapPoint &p : m.spawns)
        for (int v : {p.x, p.y})
            PutInt(out, v);
    PutInt(out, int(m.mines.size()));
    for (const TMapPoint &p : m.mines)
        for (int v : {p.x, p.y})
            PutInt(out, v);
    PutInt(out, int(m.blocks.size()));
    for (const TMapBlock &b : m.blocks)
        for (int v : {b.x, b.y, b.kind, b.r, b.g, b.b})
            PutInt(out, v);
    PutInt(out, int(m.stripes.size()));
    for (const TMapStripe &s : m.stripes)
        for (int v : {s.ix, s.iy, s.tx, s.ty, s.r, s.g, s.b, s.a})
            PutInt(out, v);
    PutInt(out, int(m.lights.size()));
    for (const TMapLight &l : m.lights)
        for (int v : {l.x, l.y, l.a, l.amin, l.amax, l.r, l.g, l.b, l.image})
            PutInt(out, v);
    return out;
}

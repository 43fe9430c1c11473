// Symmetric map layouts. Every feature is laid out once, for the first
// player, in coordinates relative to the map centre; the map's symmetries
// then copy it to every other player, so no start is favoured.
#include "maps_layout.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

const float PI = 3.14159265f;
const float CLEARSTART = 6.5f; // tiles kept free of terrain around a start

struct Vec {
    float x, y; // tiles, relative to the map centre, y down
};

struct Sym {
    float turn;  // degrees, counter-clockwise on screen
    bool mirror; // mirror across the 45 degree line first
};

Vec Polar(float r, float deg)
{
    return Vec{r * cosf(deg * PI / 180), -r * sinf(deg * PI / 180)};
}

float AngleOf(Vec v)
{
    float a = atan2f(-v.y, v.x) * 180 / PI;
    return a < 0 ? a + 360 : a;
}

Vec Apply(const Sym &s, Vec v)
{
    if (s.mirror)
        v = Vec{-v.y, -v.x};
    float c = cosf(s.turn * PI / 180), n = sinf(s.turn * PI / 180);
    return Vec{v.x * c + v.y * n, -v.x * n + v.y * c};
}

struct Layout {
    const GenRecipe *rec;
    int n;                  // map size in tiles
    std::vector<Sym> syms;  // the first is the identity
    std::vector<int> kind;  // block kind per tile, -1 none
    std::vector<int> shade; // 0 wall, 1 pillar, 2 decor
    std::vector<char> mine;
    std::vector<Vec> starts;
    uint32_t rng;
};

uint32_t Next(Layout &L)
{
    // xorshift: the layout must not depend on the platform's generator
    L.rng ^= L.rng << 13;
    L.rng ^= L.rng >> 17;
    L.rng ^= L.rng << 5;
    return L.rng;
}

float Uniform(Layout &L, float lo, float hi) { return lo + (hi - lo) * float(Next(L) % 100000) / 100000.0f; }

bool Inside(const Layout &L, int tx, int ty) { return tx >= 0 && ty >= 0 && tx < L.n && ty < L.n; }

// The tile under a point relative to the centre.
void TileOf(const Layout &L, Vec v, int &tx, int &ty)
{
    tx = int(floorf(L.n * 0.5f + v.x));
    ty = int(floorf(L.n * 0.5f + v.y));
}

// Snaps a point to its tile centre, so the square's symmetries map tile
// centres onto tile centres exactly.
Vec Snap(const Layout &L, Vec v)
{
    int tx, ty;
    TileOf(L, v, tx, ty);
    return Vec{tx + 0.5f - L.n * 0.5f, ty + 0.5f - L.n * 0.5f};
}

void SetBlock(Layout &L, Vec v, int kind, int shade)
{
    Vec s = Snap(L, v);
    for (const Sym &sym : L.syms) {
        int tx, ty;
        TileOf(L, Apply(sym, s), tx, ty);
        if (!Inside(L, tx, ty))
            continue;
        L.kind[ty * L.n + tx] = kind;
        L.shade[ty * L.n + tx] = shade;
    }
}

void SetMine(Layout &L, Vec v)
{
    Vec s = Snap(L, v);
    for (const Sym &sym : L.syms) {
        int tx, ty;
        TileOf(L, Apply(sym, s), tx, ty);
        if (Inside(L, tx, ty))
            L.mine[ty * L.n + tx] = 1;
    }
}

int WallKind(Layout &L) { return 14 + int(Next(L) % 4); } // the one-tile blocks

// A wall two tiles thick from radius r0 to r1 along the angle a.
void RadialWall(Layout &L, float a, float r0, float r1)
{
    for (float r = r0; r <= r1; r += 0.5f) {
        Vec p = Polar(r, a);
        SetBlock(L, p, WallKind(L), 0);
        SetBlock(L, Vec{p.x + 1, p.y}, WallKind(L), 0);
        SetBlock(L, Vec{p.x, p.y + 1}, WallKind(L), 0);
    }
}

void ArcWall(Layout &L, float r, float a0, float a1)
{
    float step = 25.0f / (r + 1);
    for (float a = a0; a <= a1; a += step) {
        Vec p = Polar(r, a);
        SetBlock(L, p, WallKind(L), 0);
        SetBlock(L, Vec{p.x + 1, p.y}, WallKind(L), 0);
        SetBlock(L, Vec{p.x, p.y + 1}, WallKind(L), 0);
    }
}

// How far the map reaches from its centre along the angle a.
float EdgeDistance(const Layout &L, float a)
{
    Vec d = Polar(1, a);
    return L.n * 0.5f / std::max(fabsf(d.x), fabsf(d.y));
}

void MakeSymmetries(Layout &L)
{
    const GenRecipe &rec = *L.rec;
    if (rec.symmetry == GENSYM_SQUARE) {
        for (int k = 0; k < 4; k++)
            L.syms.push_back(Sym{90.0f * k, false});
        for (int k = 0; k < 4; k++)
            L.syms.push_back(Sym{90.0f * k, true});
        return;
    }
    for (int k = 0; k < rec.players; k++)
        L.syms.push_back(Sym{360.0f * k / rec.players, false});
}

void LayStarts(Layout &L, float R, float a0)
{
    Vec s = Snap(L, Polar(R, a0));
    for (const Sym &sym : L.syms)
        L.starts.push_back(Apply(sym, s));
    // the home mines sit behind the start, leaving its front open for the base
    Vec u = Vec{-s.x / R, -s.y / R}, v = Vec{u.y, -u.x};
    const float home[][2] = {{-3, -2.5f}, {-4, 0}, {-3, 2.5f}, {1.5f, -4}};
    for (auto &h : home)
        SetMine(L, Vec{s.x + u.x * h[0] + v.x * h[1], s.y + u.y * h[0] + v.y * h[1]});
}

void LayTerrain(Layout &L, float R, float a0)
{
    const GenRecipe &rec = *L.rec;
    float half = 180.0f / rec.players;
    float rc = R * 0.32f; // ring around the rich centre
    float gap = std::max(14.0f, 2.2f / rc * 180 / PI);
    for (int side = -1; side <= 1; side += 2) {
        float ad = a0 + side * half;
        // dividers between neighbours, broken where the contested mines lie
        float e = EdgeDistance(L, ad);
        RadialWall(L, ad, e * 0.42f, e * 0.62f);
        RadialWall(L, ad, e * 0.80f, e);
        Vec m = Polar(e * 0.71f, ad);
        Vec t = Polar(1.5f, ad + 90);
        SetMine(L, m);
        SetMine(L, Vec{m.x + t.x, m.y + t.y});
        SetMine(L, Vec{m.x - t.x, m.y - t.y});
        SetMine(L, Polar(3, a0 + side * half));
        if (side < 0)
            ArcWall(L, rc, a0 - 2 * half + gap, a0 - gap);
        else
            ArcWall(L, rc, a0 + gap, a0 + 2 * half - gap);
    }
    SetMine(L, Polar(3, a0));
    SetMine(L, Polar(R * 0.55f, a0)); // on the road to the centre
    // pillar clusters, two or three tiles a side: cover on the open ground
    for (int i = 0; i < rec.pillars; i++) {
        Vec p = Polar(Uniform(L, R * 0.38f, R * 1.15f), a0 + Uniform(L, -half, half));
        int k = 3 + int(Next(L) % 6), w = 2 + int(Next(L) % 2), h = 2 + int(Next(L) % 2);
        for (int dy = 0; dy < h; dy++)
            for (int dx = 0; dx < w; dx++)
                SetBlock(L, Vec{p.x + dx, p.y + dy}, k, 1);
    }
    for (int i = 0; i < rec.pillars * 5; i++) {
        Vec p = Polar(Uniform(L, 2, R * 1.2f), a0 + Uniform(L, -half, half));
        SetBlock(L, p, 26 + int(Next(L) % 3), 2);
    }
}

float StartDistance(const Layout &L, int tx, int ty)
{
    float best = 1e9f;
    for (const Vec &s : L.starts) {
        int sx, sy;
        TileOf(L, s, sx, sy);
        best = std::min(best, hypotf(float(tx - sx), float(ty - sy)));
    }
    return best;
}

// Terrain never covers a mine, the ring around it or a start's base area.
void ClearAround(Layout &L)
{
    for (int ty = 0; ty < L.n; ty++)
        for (int tx = 0; tx < L.n; tx++) {
            int &k = L.kind[ty * L.n + tx];
            if (k < 0)
                continue;
            bool nearmine = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    if (Inside(L, tx + dx, ty + dy) && L.mine[(ty + dy) * L.n + tx + dx])
                        nearmine = true;
            if (L.mine[ty * L.n + tx] || (!GenWalkableKind(k) && (nearmine || StartDistance(L, tx, ty) <= CLEARSTART)))
                k = -1;
        }
    // tile (0, 0) holds nothing in a map file; the other corners stay
    // empty too so the layout keeps its symmetry
    for (int t : {0, L.n - 1, L.n * (L.n - 1), L.n * L.n - 1}) {
        L.kind[t] = -1;
        L.mine[t] = 0;
    }
}

bool Blocked(const Layout &L, int tx, int ty)
{
    int k = L.kind[ty * L.n + tx];
    return k >= 0 && !GenWalkableKind(k);
}

// Flood fill over walkable tiles from the first start: every start and every
// mine must be reached (sideways steps only, the strictest reading).
bool Connected(const Layout &L)
{
    std::vector<char> seen(L.n * L.n, 0);
    std::deque<int> queue;
    int sx, sy;
    TileOf(L, L.starts[0], sx, sy);
    seen[sy * L.n + sx] = 1;
    queue.push_back(sy * L.n + sx);
    while (!queue.empty()) {
        int t = queue.front();
        queue.pop_front();
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto &d : step) {
            int x = t % L.n + d[0], y = t / L.n + d[1];
            if (Inside(L, x, y) && !seen[y * L.n + x] && !Blocked(L, x, y)) {
                seen[y * L.n + x] = 1;
                queue.push_back(y * L.n + x);
            }
        }
    }
    for (const Vec &s : L.starts) {
        TileOf(L, s, sx, sy);
        if (!Inside(L, sx, sy) || !seen[sy * L.n + sx])
            return false;
    }
    for (int t = 0; t < L.n * L.n; t++)
        if (L.mine[t] && !seen[t])
            return false;
    return true;
}

// Each start needs its three home mines and a free spot for a barracks
// (four by four tiles) close by.
bool StartsPlayable(const Layout &L)
{
    for (const Vec &s : L.starts) {
        int sx, sy, mines = 0;
        TileOf(L, s, sx, sy);
        if (sx < 4 || sy < 4 || sx >= L.n - 4 || sy >= L.n - 4)
            return false;
        for (int t = 0; t < L.n * L.n; t++)
            if (L.mine[t] && hypotf(float(t % L.n - sx), float(t / L.n - sy)) <= 5)
                mines++;
        bool room = false;
        for (int y = sy - 5; y <= sy + 2 && !room; y++)
            for (int x = sx - 5; x <= sx + 2 && !room; x++) {
                bool free = true;
                for (int j = y; j < y + 4; j++)
                    for (int i = x; i < x + 4; i++)
                        free = free && Inside(L, i, j) && !Blocked(L, i, j) && !L.mine[j * L.n + i];
                room = free;
            }
        if (mines < 3 || !room)
            return false;
    }
    return true;
}

int World(float tilecentre) { return int(floorf(tilecentre)) * 30 + 15; }

int Tint(int c, float f) { return std::min(255, std::max(0, int(c * f))); }

void LayLights(const Layout &L, TMapData &out, float R, float a0)
{
    const GenRecipe &rec = *L.rec;
    float half = 180.0f / rec.players;
    struct Fund {
        Vec p;
        float dir, sweep;
        int image;
    };
    std::vector<Fund> fund;
    Vec s = Snap(L, Polar(R, a0));
    fund.push_back({s, AngleOf(Vec{-s.x, -s.y}), 25, 1});
    for (int side = -1; side <= 1; side += 2) {
        Vec tip = Polar(EdgeDistance(L, a0 + side * half) * 0.42f - 1.5f, a0 + side * half);
        fund.push_back({Snap(L, tip), AngleOf(Vec{-tip.x, -tip.y}), 40, 0});
    }
    fund.push_back({Snap(L, Polar(1.5f, a0)), a0, 30, 0});
    for (const Fund &f : fund)
        for (const Sym &sym : L.syms) {
            Vec p = Apply(sym, f.p);
            float a = AngleOf(Apply(sym, Polar(1, f.dir)));
            int x = World(L.n * 0.5f + p.x), y = World(L.n * 0.5f + p.y);
            bool dup = false;
            for (const TMapLight &l : out.lights)
                dup = dup || (l.x == x && l.y == y);
            if (dup)
                continue;
            float dim = f.image ? 0.35f : 0.8f;
            out.lights.push_back(TMapLight{x, y, int(a), int(a - f.sweep), int(a + f.sweep), Tint(rec.lr, dim),
                                          Tint(rec.lg, dim), Tint(rec.lb, dim), f.image});
        }
}

// Stripes run from each start toward the centre, along the nearest axis.
void LayStripes(const Layout &L, TMapData &out, float R, float a0)
{
    const GenRecipe &rec = *L.rec;
    Vec s = Snap(L, Polar(R, a0));
    for (const Sym &sym : L.syms) {
        Vec p = Apply(sym, s);
        int a = (int(AngleOf(Vec{-p.x, -p.y}) + 45) / 90) * 90 % 360;
        int ix = World(L.n * 0.5f + p.x), iy = World(L.n * 0.5f + p.y);
        int len = 7 * 30;
        int tx = ix + int(lroundf(cosf(a * PI / 180))) * len;
        int ty = iy - int(lroundf(sinf(a * PI / 180))) * len;
        if (tx <= 0 || ty <= 0 || tx >= L.n * 30 || ty >= L.n * 30)
            continue;
        out.stripes.push_back(TMapStripe{ix, iy, tx, ty, rec.lr / 2, rec.lg / 2, rec.lb / 2, a});
    }
}

void Emit(const Layout &L, TMapData &out)
{
    const GenRecipe &rec = *L.rec;
    out.players = int(L.starts.size());
    for (const Vec &s : L.starts)
        out.spawns.push_back(TMapPoint{World(L.n * 0.5f + s.x), World(L.n * 0.5f + s.y)});
    for (int t = 0; t < L.n * L.n; t++) {
        int x = (t % L.n) * 30 + 15, y = (t / L.n) * 30 + 15;
        if (L.mine[t])
            out.mines.push_back(TMapPoint{x, y});
        if (L.kind[t] < 0)
            continue;
        // a little variation per tile, from its position, so walls shimmer
        float f = 0.75f + 0.25f * float((t * 2654435761u) >> 28) / 15.0f;
        if (L.shade[t] == 1)
            f *= 0.7f;
        if (L.shade[t] == 2)
            f *= 0.35f;
        out.blocks.push_back(TMapBlock{x, y, L.kind[t], Tint(rec.r, f), Tint(rec.g, f), Tint(rec.b, f)});
    }
}

} // namespace

bool BuildMap(const GenRecipe &rec, TMapData &out)
{
    Layout L;
    L.rec = &rec;
    L.n = rec.size;
    L.kind.assign(L.n * L.n, -1);
    L.shade.assign(L.n * L.n, 0);
    L.mine.assign(L.n * L.n, 0);
    L.rng = rec.seed ? rec.seed : 1;
    MakeSymmetries(L);
    float R = rec.startradius * L.n;
    LayStarts(L, R, rec.startangle);
    LayTerrain(L, R, rec.startangle);
    ClearAround(L);
    out = TMapData{};
    out.w = out.h = L.n;
    out.sections = MAPSEC_LIGHTS;
    Emit(L, out);
    LayLights(L, out, R, rec.startangle);
    LayStripes(L, out, R, rec.startangle);
    return Connected(L) && StartsPlayable(L);
}

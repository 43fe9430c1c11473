// The game's path search side by side with Boost Graph Library astar_search
// on the same grids and start/goal pairs: an open field, scattered rocks, a
// maze and the shipped maps. Both use the same eight neighbours without
// corner cutting past terrain, steps of 10 and 14 and the heuristic
// 10 x (|dx| + |dy|). The BGL graph is built before the timing and its
// search stops when the goal is taken from the queue. Prints expanded tiles,
// microseconds per search, nanoseconds per expanded tile and path costs.
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "assets/embedded_table.h"
#include "maps/maps.h"
#include "maps/spawn.h"
#include "platform/display.h"
#include "units/path.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

struct EdgeCost {
    int w;
};
using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct Pair {
    int sx, sy, ex, ey;
};

// The world's blocked grid as one graph: a vertex per tile (y * w + x),
// edges in the search's neighbour order.
Graph BuildGraph(int w, int h)
{
    std::vector<std::pair<Vertex, Vertex>> edges;
    std::vector<EdgeCost> costs;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (blocked[x][y])
                continue;
            for (int b = y - 1; b <= y + 1; b++) {
                for (int a = x - 1; a <= x + 1; a++) {
                    if (a < 0 || b < 0 || a >= w || b >= h || (a == x && b == y) || blocked[a][b])
                        continue;
                    bool diagonal = a != x && b != y;
                    if (diagonal && (blocked[a][y] || blocked[x][b]))
                        continue;
                    edges.push_back({Vertex(y * w + x), Vertex(b * w + a)});
                    costs.push_back({diagonal ? PATHDIAGONAL : PATHSTEP});
                }
            }
        }
    }
    return Graph(boost::edges_are_sorted, edges.begin(), edges.end(), costs.begin(), size_t(w * h));
}

struct Manhattan : boost::astar_heuristic<Graph, int> {
    int w, gx, gy;
    Manhattan(int w, int gx, int gy) : w(w), gx(gx), gy(gy) {}
    int operator()(Vertex v) const
    {
        return PATHSTEP * (std::abs(int(v) % w - gx) + std::abs(int(v) / w - gy));
    }
};

struct GoalReached {};

struct StopAtGoal : boost::default_astar_visitor {
    Vertex goal;
    long *examined;
    StopAtGoal(Vertex goal, long *examined) : goal(goal), examined(examined) {}
    void examine_vertex(Vertex u, const Graph &)
    {
        ++*examined;
        if (u == goal)
            throw GoalReached();
    }
};

struct Bgl {
    const Graph &g;
    int w;
    std::vector<Vertex> pred;
    std::vector<int> dist, rank;
    std::vector<boost::default_color_type> color;
    Bgl(const Graph &g, int w, int n) : g(g), w(w), pred(n), dist(n), rank(n), color(n) {}

    // Examined vertices; cost -1 when the goal is out of reach.
    long Search(const Pair &p, int &cost)
    {
        Vertex s = Vertex(p.sy * w + p.sx), goal = Vertex(p.ey * w + p.ex);
        long examined = 0;
        auto index = get(boost::vertex_index, g);
        cost = -1;
        try {
            boost::astar_search(
                g, s, Manhattan(w, p.ex, p.ey),
                boost::visitor(StopAtGoal(goal, &examined))
                    .weight_map(get(&EdgeCost::w, g))
                    .predecessor_map(boost::make_iterator_property_map(pred.begin(), index))
                    .distance_map(boost::make_iterator_property_map(dist.begin(), index))
                    .rank_map(boost::make_iterator_property_map(rank.begin(), index))
                    .color_map(boost::make_iterator_property_map(color.begin(), index)));
        } catch (const GoalReached &) {
            cost = dist[goal];
        }
        return examined;
    }
};

// The game's search for one unit standing on the start tile.
long OurSearch(TUnit &u, const Pair &p, int &cost)
{
    u.x = float(p.sx * tilesize + 15);
    u.y = float(p.sy * tilesize + 15);
    u.tx = float(p.ex * tilesize + 15);
    u.ty = float(p.ey * tilesize + 15);
    pathms = 0;
    int r = findpath(u);
    cost = r == 1 ? gcost[p.ex][p.ey] : -1;
    return pathexpanded;
}

// CPU time of this thread, so that time spent descheduled on a busy
// machine does not count.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Both searches in alternating batches of about 0.2 ms; the best batch mean
// of each, in nanoseconds per search.
template <class F, class G>
void Time(F ours, G theirs, double &oursns, double &theirsns)
{
    auto batch = [](auto run, int n) {
        double t0 = Now();
        for (int i = 0; i < n; i++)
            run();
        return (Now() - t0) / n;
    };
    int n1 = std::clamp(int(2e5 / std::max(batch(ours, 1), 1.0)), 1, 1000);
    int n2 = std::clamp(int(2e5 / std::max(batch(theirs, 1), 1.0)), 1, 1000);
    oursns = theirsns = 1e300;
    for (int round = 0; round < 40; round++) {
        oursns = std::min(oursns, batch(ours, n1));
        theirsns = std::min(theirsns, batch(theirs, n2));
    }
}

struct Total {
    double ours = 0, bgl = 0;
    long oursexp = 0, bglexp = 0;
};

const char *only = nullptr; // a terrain name given on the command line

void Row(const char *terrain, const Pair &p, Total &total)
{
    if (only && !std::strstr(terrain, only))
        return;
    int w = mapw, h = maph;
    blocked[p.sx][p.sy] = blocked[p.ex][p.ey] = 0;
    Graph g = BuildGraph(w, h);
    Bgl bgl(g, w, w * h);
    auto u = std::make_shared<TUnit>();
    int ourcost = 0, bglcost = 0;
    long ourexp = OurSearch(*u, p, ourcost);
    long bglexp = bgl.Search(p, bglcost);
    double ours, theirs;
    Time([&] { int c; OurSearch(*u, p, c); }, [&] { int c; bgl.Search(p, c); }, ours, theirs);
    std::printf("%-12s %3d,%-3d -> %3d,%-3d | %6ld %9.1f %7.1f %6d | %6ld %9.1f %7.1f %6d | %5.2fx\n",
                terrain, p.sx, p.sy, p.ex, p.ey, ourexp, ours / 1000, ours / std::max(ourexp, 1L),
                ourcost, bglexp, theirs / 1000, theirs / std::max(bglexp, 1L), bglcost, theirs / ours);
    total.ours += ours;
    total.bgl += theirs;
    total.oursexp += ourexp;
    total.bglexp += bglexp;
}

void Field(int w, int h)
{
    resetworld();
    mapw = w;
    maph = h;
}

// A small deterministic generator, so every run measures the same terrain.
unsigned seed = 12345;
int Next(int n)
{
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
}

void Rocks(int percent)
{
    for (int x = 0; x < mapw; x++)
        for (int y = 0; y < maph; y++)
            blocked[x][y] = Next(100) < percent;
}

// A maze of corridors one tile wide: cells on odd tiles, carved depth first.
void Maze()
{
    for (int x = 0; x < mapw; x++)
        for (int y = 0; y < maph; y++)
            blocked[x][y] = 1;
    int cw = (mapw - 1) / 2, ch = (maph - 1) / 2;
    std::vector<char> seen(size_t(cw * ch), 0);
    std::vector<int> stack{0};
    seen[0] = 1;
    blocked[1][1] = 0;
    while (!stack.empty()) {
        int c = stack.back(), cx = c % cw, cy = c / cw;
        int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, open[4], n = 0;
        for (int d = 0; d < 4; d++) {
            int nx = cx + dirs[d][0], ny = cy + dirs[d][1];
            if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && !seen[size_t(ny * cw + nx)])
                open[n++] = d;
        }
        if (!n) {
            stack.pop_back();
            continue;
        }
        int d = open[Next(n)], nx = cx + dirs[d][0], ny = cy + dirs[d][1];
        blocked[1 + 2 * cx + dirs[d][0]][1 + 2 * cy + dirs[d][1]] = 0;
        blocked[1 + 2 * nx][1 + 2 * ny] = 0;
        seen[size_t(ny * cw + nx)] = 1;
        stack.push_back(ny * cw + nx);
    }
    // a few breaches so that routes differ in length
    for (int i = 0; i < mapw * maph / 100; i++)
        blocked[1 + Next(mapw - 2)][1 + Next(maph - 2)] = 0;
}

bool Shipped(const char *name)
{
    std::string file = std::string(name) + ".vxmap";
    for (const TEmbeddedBlob *b = EmbeddedTable(); b && b->name; b++) {
        if (file == b->name) {
            resetworld();
            if (!loadmapbytes(name, std::vector<uint8_t>(b->data, b->data + b->size)))
                return false;
            // units and deposits stay out: both searches see terrain only
            for (int x = 0; x < GRIDSIZE; x++)
                for (int y = 0; y < GRIDSIZE; y++)
                    tilegrid[x][y] = nullptr;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1)
        only = argv[1];
    UseBackend(BackendKind::Headless);
    std::printf("%-12s %-16s | %6s %9s %7s %6s | %6s %9s %7s %6s | %s\n", "terrain", "from -> to",
                "ours", "us/srch", "ns/exp", "cost", "BGL", "us/srch", "ns/exp", "cost", "BGL/ours");
    std::printf("%-12s %-16s | %6s %9s %7s %6s | %6s %9s %7s %6s |\n", "", "", "expand", "", "", "",
                "expand", "", "", "");
    Total total;
    const Pair open[] = {{1, 1, 198, 198}, {0, 100, 199, 100}, {100, 100, 150, 20}, {5, 190, 190, 10}};
    for (const Pair &p : open) {
        Field(200, 200);
        Row("open field", p, total);
    }
    const Pair rough[] = {{1, 1, 198, 198}, {0, 100, 199, 100}, {150, 10, 20, 180}};
    for (const Pair &p : rough) {
        Field(200, 200);
        seed = 777;
        Rocks(25);
        Row("rocks 25%", p, total);
    }
    const Pair maze[] = {{1, 1, 197, 197}, {1, 197, 197, 1}, {99, 99, 1, 1}};
    for (const Pair &p : maze) {
        Field(200, 200);
        seed = 4242;
        Maze();
        Row("maze", p, total);
    }
    const char *maps[] = {"tiny", "duel", "crossroads", "hexfield", "octagon"};
    for (const char *name : maps) {
        if (!Shipped(name)) {
            std::printf("%-12s not embedded in this build\n", name);
            continue;
        }
        std::vector<Pair> pairs;
        for (int j = 2; j <= nospawns && pairs.size() < 3; j++) {
            if (spawns[1] && spawns[j])
                pairs.push_back({spawns[1]->x / 30, spawns[1]->y / 30, spawns[j]->x / 30, spawns[j]->y / 30});
        }
        for (const Pair &p : pairs) {
            Row(name, p, total);
        }
    }
    std::printf("\nall searches: ours %.1f us, BGL %.1f us, BGL/ours %.2fx; ns per expanded tile: ours %.1f, BGL %.1f\n",
                total.ours / 1000, total.bgl / 1000, total.bgl / total.ours,
                total.ours / double(total.oursexp), total.bgl / double(total.bglexp));
    return 0;
}

// Terrain blocks in greys (the map's colour tints them): rocks, crystals,
// walls and ruins, each block number its own shape.
#include <algorithm>
#include <cmath>

#include "art.h"

static void Rock(cairo_t *cr, int w, int h, TRng &rng)
{
    // Nine points around an ellipse just inside the picture. Each angle is jittered by up to 0.2
    // rad, well under half the 0.70 rad spacing, so the points keep their order. Each radius is
    // 75% to 98% of the half-size less 2.
    const int n = 9;
    double pts[n * 2];
    for (int i = 0; i < n; i++) {
        double a = i * 2 * M_PI / n + rng.Range(-0.2, 0.2), r = rng.Range(0.75, 0.98);
        pts[i * 2] = w / 2.0 + cos(a) * (w / 2.0 - 2) * r;
        pts[i * 2 + 1] = h / 2.0 + sin(a) * (h / 2.0 - 2) * r;
    }
    Polygon(cr, pts, n);
    GradientFill(cr, 0, 0, w, h, 0.75, 0.75, 0.75, 0.25, 0.25, 0.25);
    NeonStroke(cr, 0.8, 0.8, 0.8, 1, 1.5);
    cairo_new_path(cr);
    for (int i = 0; i < 3; i++) { // facet cracks
        // b lies 3 to 5 steps after a, so it is never a or a neighbour; a = 7 with offset 5 gives
        // b = 3. Each crack bends through a point within 4 pixels of the centre.
        int a = rng.Next() % n, b = (a + 3 + rng.Next() % 3) % n;
        cairo_move_to(cr, pts[a * 2], pts[a * 2 + 1]);
        cairo_line_to(cr, w / 2.0 + rng.Range(-4, 4), h / 2.0 + rng.Range(-4, 4));
        cairo_line_to(cr, pts[b * 2], pts[b * 2 + 1]);
    }
    SetRGB(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

static void Crystal(cairo_t *cr, int w, int h, TRng &rng)
{
    // Three to five shards.
    int shards = 3 + rng.Next() % 3;
    for (int i = 0; i < shards; i++) {
        double x = w / 2.0 + rng.Range(-w / 5.0, w / 5.0), base = h - 3.0;
        double tip = rng.Range(3, h / 2.0), half = rng.Range(3, w / 6.0), lean = rng.Range(-w / 6.0, w / 6.0);
        // The base corners sit on y = h - 3 and the shoulders 6 below the tip, with the tip
        // shifted by lean. A ridge line then runs from the tip to the base.
        double shard[] = {x - half, base, x - half * 0.8 + lean * 0.6, tip + 6, x + lean, tip,
                          x + half * 0.8 + lean * 0.6, tip + 6, x + half, base};
        Polygon(cr, shard, 5);
        SolidFill(cr, 0.35, 0.35, 0.35);
        NeonStroke(cr, 0.95, 0.95, 0.95, 0.9, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, x + lean, tip);
        cairo_line_to(cr, x + lean * 0.2, base);
        SetRGB(cr, 0.7, 0.7, 0.7);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

static void Wall(cairo_t *cr, int w, int h, TRng &rng, bool broken)
{
    // Bricks sit on a 7-pixel row pitch and a 12-pixel column pitch, with odd rows shifted 6 for
    // the bond.
    const double bh = 7;
    for (int row = 0; row * bh < h - 2; row++) {
        double y = 1 + row * bh, off = (row % 2) * 6;
        for (double x = 1 - off; x < w - 1; x += 12) {
            // Broken walls drop about 30% of bricks at random, plus any brick above a threshold
            // that grows with x. With w = h = 32, x = 25 and a draw of 0.5, the threshold is 12.5,
            // so the rows at y = 1 and 8 go.
            if (broken && (rng.Float() < 0.3 || y < (h * rng.Range(0, 0.6)) * (x / w)))
                continue;
            // Bricks are clipped to 1..w - 1, and slivers under 2 pixels wide are skipped.
            double x0 = std::max(1.0, x), x1 = std::min(w - 1.0, x + 11);
            if (x1 - x0 < 2)
                continue;
            double grey = rng.Range(0.45, 0.75);
            cairo_rectangle(cr, x0, y, x1 - x0, bh - 1);
            SolidFill(cr, grey, grey, grey);
            cairo_set_line_width(cr, 1);
            SetRGB(cr, grey + 0.2, grey + 0.2, grey + 0.2);
            cairo_stroke(cr);
        }
    }
}

template <int N> static void Block(cairo_t *cr, int w, int h)
{
    // The seed 1000 + N gives each block its own shape. N % 4 picks a crystal for 4, 8, ..., a
    // rock for 1, 5, ..., a wall for 2, 6, ... and a broken wall for 3, 7, ...; block 22 is an
    // intact wall seeded 1022.
    TRng rng(1000 + N);
    switch (N % 4) {
    case 0: Crystal(cr, w, h, rng); break;
    case 1: Rock(cr, w, h, rng); break;
    case 2: Wall(cr, w, h, rng, false); break;
    default: Wall(cr, w, h, rng, true); break;
    }
}

// #n turns the number into the file name, so B(7) names "block7.bmp".
#define B(n) {"block" #n ".bmp", Block<n>, nullptr, nullptr}
const TArt terrainart[] = {
    B(1),  B(2),  B(3),  B(4),  B(5),  B(6),  B(7),  B(8),  B(9),  B(10), B(11),
    B(12), B(13), B(14), B(15), B(16), B(17), B(18), B(19), B(20), B(22), B(23),
    B(24), B(25), B(26), B(27), B(28), B(29), B(30), B(31), B(32),
    {nullptr, nullptr, nullptr, nullptr},
};
#undef B

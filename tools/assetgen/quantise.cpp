// Palette reduction for the 8-bit BMP and palette PNG files: median cut over
// the picture's colours, weighted by how often each appears. Black always
// keeps index 0 exactly, since black is what the game's additive drawing
// treats as nothing.
#include <algorithm>
#include <unordered_map>

#include "gen.h"

namespace {

// Reduces a picture to a 256-entry palette plus one index byte per pixel. Quantise counts each
// distinct non-black colour, and Split cuts ranges (Box) of that sorted list at weighted medians
// until there are up to 255 of them. The count-weighted mean of each box becomes one of entries 1
// to 255. Entry 0 stays black, and only black pixels get it, because Nearest never searches entry
// 0.
struct Colour {
    uint8_t c[3];
    uint32_t n;
};

struct Box {
    int first, last; // range in the colour list
    // Finds the channel with the widest value range over first..last and puts that range in span.
    // Ties go to the lower channel. Because span starts at -1, a box of one repeated value still
    // reports channel 0 with span 0.
    int Longest(const std::vector<Colour> &cols, int &span) const
    {
        int best = 0;
        span = -1;
        for (int ch = 0; ch < 3; ch++) {
            int lo = 255, hi = 0;
            for (int i = first; i < last; i++) {
                lo = std::min<int>(lo, cols[i].c[ch]);
                hi = std::max<int>(hi, cols[i].c[ch]);
            }
            if (hi - lo > span) {
                span = hi - lo;
                best = ch;
            }
        }
        return best;
    }
};

// Each pass splits the box with the widest channel span. Boxes with fewer than two colours or a
// zero span are never picked, so the loop can stop short of `want`.
void Split(std::vector<Colour> &cols, std::vector<Box> &boxes, int want)
{
    while ((int)boxes.size() < want) {
        int pick = -1, pickspan = 0, pickch = 0;
        for (int i = 0; i < (int)boxes.size(); i++) {
            if (boxes[i].last - boxes[i].first < 2)
                continue;
            int span;
            int ch = boxes[i].Longest(cols, span);
            if (span > pickspan) {
                pick = i;
                pickspan = span;
                pickch = ch;
            }
        }
        if (pick < 0)
            return;
        Box &b = boxes[pick];
        std::sort(cols.begin() + b.first, cols.begin() + b.last,
                  [pickch](const Colour &x, const Colour &y) {
                      if (x.c[pickch] != y.c[pickch])
                          return x.c[pickch] < y.c[pickch];
                      // Ties on the cut channel fall back to the packed colour, so the order, and
                      // with it the palette, does not depend on the order the colours arrived in.
                      return (x.c[0] << 16 | x.c[1] << 8 | x.c[2]) < (y.c[0] << 16 | y.c[1] << 8 | y.c[2]);
                  });
        uint64_t total = 0, half = 0;
        for (int i = b.first; i < b.last; i++)
            total += cols[i].n;
        // Cuts at the weighted median, kept between first+1 and last-1 so both halves are
        // non-empty. Counts 1, 1, 6 give a total of 8, and the running sum reaches only 2 before
        // the loop ends, so the heavy colour ends up alone in the upper half.
        int cut = b.first + 1;
        for (int i = b.first; i < b.last - 1; i++) {
            half += cols[i].n;
            cut = i + 1;
            if (half * 2 >= total)
                break;
        }
        Box upper{cut, b.last};
        b.last = cut;
        boxes.push_back(upper);
    }
}

int Nearest(const std::vector<uint8_t> &palette, int used, const uint8_t *c)
{
    // Weights green most, then red, then blue. Ties keep the lower index.
    int best = 1, bestd = 1 << 30;
    for (int i = 1; i <= used; i++) {
        int dr = c[0] - palette[i * 3], dg = c[1] - palette[i * 3 + 1], db = c[2] - palette[i * 3 + 2];
        int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestd) {
            bestd = d;
            best = i;
        }
    }
    return best;
}

} // namespace

void Quantise(const TPicture &p, std::vector<uint8_t> &palette, std::vector<uint8_t> &index)
{
    size_t count = (size_t)p.w * p.h;
    std::unordered_map<uint32_t, uint32_t> seen;
    for (size_t i = 0; i < count; i++) {
        uint32_t v = p.rgb[i * 3] << 16 | p.rgb[i * 3 + 1] << 8 | p.rgb[i * 3 + 2];
        if (v)
            seen[v]++;
    }
    std::vector<Colour> cols;
    cols.reserve(seen.size());
    for (auto &kv : seen)
        cols.push_back({{(uint8_t)(kv.first >> 16), (uint8_t)(kv.first >> 8), (uint8_t)kv.first}, kv.second});
    // Sorting gives the box ranges a fixed starting order, whatever order the hash map iterates
    // in.
    std::sort(cols.begin(), cols.end(), [](const Colour &x, const Colour &y) {
        return (x.c[0] << 16 | x.c[1] << 8 | x.c[2]) < (y.c[0] << 16 | y.c[1] << 8 | y.c[2]);
    });

    palette.assign(256 * 3, 0);
    std::vector<Box> boxes;
    if (!cols.empty())
        boxes.push_back({0, (int)cols.size()});
    Split(cols, boxes, 255);
    for (int i = 0; i < (int)boxes.size(); i++) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (int j = boxes[i].first; j < boxes[i].last; j++) {
            for (int ch = 0; ch < 3; ch++)
                sum[ch] += cols[j].c[ch] * (double)cols[j].n;
            n += cols[j].n;
        }
        for (int ch = 0; ch < 3; ch++)
            palette[(i + 1) * 3 + ch] = (uint8_t)(sum[ch] / n + 0.5);
    }

    std::unordered_map<uint32_t, uint8_t> nearest;
    for (auto &c : cols)
        nearest[c.c[0] << 16 | c.c[1] << 8 | c.c[2]] = (uint8_t)Nearest(palette, (int)boxes.size(), c.c);
    index.assign(count, 0);
    // Colours the palette holds exactly stay exact (the grey art the game
    // tints); the rest get an ordered dither so gradients do not band.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (size_t i = 0; i < count; i++) {
        const uint8_t *c = &p.rgb[i * 3];
        uint32_t v = c[0] << 16 | c[1] << 8 | c[2];
        if (!v)
            continue;
        int best = nearest[v];
        const uint8_t *q = &palette[best * 3];
        if (q[0] != c[0] || q[1] != c[1] || q[2] != c[2]) {
            // Bayer values 0..15 become an offset of -6 to 5, added equally to all three channels.
            // For example, value 0 gives (0-8)*3/4 = -6.
            int d = (bayer[(i / p.w) % 4][(i % p.w) % 4] - 8) * 3 / 4;
            uint8_t shifted[3];
            for (int ch = 0; ch < 3; ch++)
                shifted[ch] = (uint8_t)std::clamp(c[ch] + d, 0, 255);
            best = Nearest(palette, (int)boxes.size(), shifted);
        }
        index[i] = (uint8_t)best;
    }
}

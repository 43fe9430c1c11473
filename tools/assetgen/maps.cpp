// The maps that ship with the game: a recipe each, laid out by
// maps_layout.cpp and written in the game's own map file layout.
#include "maps.h"

#include "maps_layout.h"

#include <cstdio>

namespace {

const GenRecipe recipes[] = {
    // name       size players symmetry       angle  radius pillars seed   wall colour     light colour
    {"tiny", 40, 2, GENSYM_ROTATE, 135, 0.45f, 2, 11, 40, 120, 255, 120, 200, 255},
    {"duel", 60, 2, GENSYM_ROTATE, 135, 0.50f, 4, 23, 0, 200, 255, 80, 255, 220},
    {"crossroads", 100, 4, GENSYM_ROTATE, 45, 0.50f, 7, 37, 255, 40, 200, 255, 120, 255},
    {"hexfield", 150, 6, GENSYM_ROTATE, 0, 0.38f, 10, 41, 60, 255, 90, 180, 255, 120},
    {"octagon", 200, 8, GENSYM_SQUARE, 22.5f, 0.40f, 12, 53, 255, 140, 30, 255, 200, 90},
};

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return (std::fclose(f) == 0) && ok;
}

} // namespace

bool GenerateMaps(const std::string &folder)
{
    bool ok = true;
    for (const GenRecipe &rec : recipes) {
        TMapData m;
        if (!BuildMap(rec, m)) {
            std::fprintf(stderr, "assetgen: map %s fails its layout checks\n", rec.name);
            ok = false;
            continue;
        }
        std::string path = folder + "/" + rec.name + ".vxmap";
        if (!WriteBytes(path, EncodeMap(m))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

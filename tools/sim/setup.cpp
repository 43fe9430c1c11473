// Start-up and match set-up: the game's own start-up on the headless
// backend, the map from the working folder, a file or the shipped ones, and
// the players made through the lobby's own steps.
#include <algorithm>

#include "app/startup.h"
#include "maps/mapfile.h"
#include "maps/maps.h"
#include "net/lobby.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "players/player.h"
#include "sim.h"
#include "world/world.h"

void simstartup()
{
    UseBackend(BackendKind::Headless);
    HeadlessSetAnswer(0); // windowed: the question is asked and answered "no"
    startup();
    // There is no menu to wait in: the strips load while the lobby runs, or
    // the match's first frame would hold the network up while they decode.
    BeginImageLoads();
    HeadlessRecordDraws(false); // nobody reads the frames
}

static bool isfilepath(const std::string &map)
{
    return map.find('/') != std::string::npos ||
           (map.size() > 6 && map.compare(map.size() - 6, 6, ".vxmap") == 0);
}

bool readsimmap(const std::string &map, std::vector<uint8_t> &bytes, std::string &error)
{
    std::shared_ptr<TStream> file;
    if (isfilepath(map)) {
        file = ReadFile(map);
    } else if (FileType(mapfilename(map)) == FILETYPE_FILE) {
        file = ReadFile(mapfilename(map));
    } else {
        EmbeddedFile f = FindFile(map + ".vxmap");
        if (f.data)
            bytes.assign(f.data, f.data + f.size);
        else {
            error = "unknown map \"" + map + "\"";
            return false;
        }
    }
    if (file)
        bytes = file->bytes;
    else if (bytes.empty()) {
        error = "cannot read map file \"" + map + "\"";
        return false;
    }
    TMapData m;
    std::string why;
    if (!ParseMap(bytes, m, why)) {
        error = "damaged map \"" + map + "\": " + why;
        return false;
    }
    if (m.spawns.size() < 2) {
        error = "map \"" + map + "\" has fewer than two start positions";
        return false;
    }
    return true;
}

int mapspawns(const std::vector<uint8_t> &bytes)
{
    TMapData m;
    std::string why;
    return ParseMap(bytes, m, why) ? int(m.spawns.size()) : 0;
}

// Tournament games move everyone round the start positions.
static void rotatestarts(int rotate)
{
    std::vector<TPlayerRef> ps;
    for (int i = 1; i <= tablelast(players, noplayers); i++)
        if (players[i] && players[i] != localplayer)
            ps.push_back(players[i]);
    int n = int(ps.size());
    if (n < 2 || rotate % n == 0)
        return;
    std::vector<std::pair<int, int>> at;
    for (auto &p : ps)
        at.push_back({p->StartX, p->StartY});
    for (int k = 0; k < n; k++) {
        auto &to = at[size_t((k + rotate) % n)];
        ps[size_t(k)]->StartX = to.first;
        ps[size_t(k)]->StartY = to.second;
    }
}

void simlobby(const TSimArgs &a, const std::string &map, const std::vector<uint8_t> &bytes, unsigned seed,
              const char *user)
{
    SeedRandom(seed);
    myname = user;
    myr = myg = myb = 128;
    enterlobby();
    loadmapbytes(map, bytes);
    // the name a recording of the match carries
    chosenmap = std::make_shared<tfile>();
    chosenmap->name = map;
    // The local user watches, as a spectator of the lobby does.
    spectating = 1;
    SetInt(localplayer->obj, LS_SPECTATOR, 1);
    for (size_t i = 0; i < a.difs.size(); i++) {
        TPlayerRef p = lobbynewcomputer();
        if (!p)
            break;
        SetInt(p->obj, LS_DIF, a.difs[i]);
        SetInt(p->obj, LS_TEAM, a.teams[i]);
    }
}

void setupmatch(const TSimArgs &a, const std::string &map, const std::vector<uint8_t> &bytes,
                unsigned seed, int rotate)
{
    simlobby(a, map, bytes, seed, SIMWATCHER);
    lobbyhoststart();
    rotatestarts(rotate);
}

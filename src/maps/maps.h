// Map files in the working folder (name + ".vxmap"): listing, preview,
// loading, a new empty map and saving. A file that cannot be opened or is
// malformed is refused with a message line and changes nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "maps/mapfile.h"

// An entry of the map list.
struct tfile {
    int x = 0;
    int y = 0; // row position in the chooser, 30 x (row - 1)
    std::string name;
    int checked = 0; // marked in the chooser
    int nop = 0;     // players (P) of the file
    int sx = 0, sy = 0; // width and height of the file
};

extern std::shared_ptr<tfile> chosenmap; // marked or loaded last, or Null
extern int mapplayers;                   // player places of the loaded map
extern int previewshown;                 // 1 while the minimap picture holds a preview

// The file of a map name in the working folder.
std::string mapfilename(const std::string &name);
// 1 for a folder entry that names a map file (exactly ".vxmap" after a
// non-empty name); the bare name goes to `name` when given.
int ismapentry(const std::string &entry, std::string *name = nullptr);
void listmaps();
// Each returns 1 when done, 0 when refused (a message line says why).
int previewmap(const std::string &name);
int loadmap(const std::string &name);
int newmap(const std::string &name);
int savemap(const std::string &name);

// Loads already-read file bytes; the name is only for messages.
int loadmapbytes(const std::string &name, const std::vector<uint8_t> &bytes);
int previewmapbytes(const std::string &name, const std::vector<uint8_t> &bytes);
// The world's map content as a file would hold it.
TMapData currentmap();

// Empties tilegrid, blocked, the territory grids and the cells lists over
// the whole grids.
void clearallgrids();

// Shows a refusal to the user.
void mapmessage(const std::string &text);
void resetmaps();

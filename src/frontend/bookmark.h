// Editor bookmarks: a mark on a tile with lines across the whole field
// through it. Only the map editor makes and draws them; map files have no
// place for them, so they last for the program run and are never saved.
#pragma once
#include <memory>

struct tbk {
    int x = 0, y = 0; // world pixels, the centre of a tile
    int place = 0;    // index in bks

    // Null when the table is full.
    static std::shared_ptr<tbk> cbk(int x, int y);
    void update();
};

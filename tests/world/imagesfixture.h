// Loads chosen pictures of the catalogue into their handles, as start-up
// would, so a test's recorded frame shows them by name.
#pragma once
#include <initializer_list>

#include "assets/catalogue.h"
#include "assets/embedded_table.h"
#include "platform/draw.h"
#include "platform/embedded.h"

inline void loadimages(std::initializer_list<const char *> names)
{
    static bool registered = false;
    if (!registered) {
        for (const TEmbeddedBlob *b = EmbeddedTable(); b->name; b++)
            RegisterFile(b->name, b->data, size_t(b->size));
        registered = true;
    }
    AutoCentreSprites(true); // the interface's pictures are drawn about their centre
    for (const char *n : names) {
        const TAsset *a = FindAsset(n);
        if (a && a->image)
            *a->image = LoadSprite(n);
    }
}

// Back to Null handles, so later tests see what start-up never loaded.
inline void unloadimages()
{
    for (int i = 1; i <= NOASSETS; i++)
        if (catalogue[i].image)
            *catalogue[i].image = nullptr;
    AutoCentreSprites(false);
}

/*
 * Finds a generator by file name across every art table, in the listed table order, each scanned
 * up to its null-named end entry; the first match wins.
 */
#include "art.h"

#include <cstring>

static const TArt *Find(const char *name)
{
    static const TArt *tables[] = {unitart, buildingart, screenart, interfaceart, terrainart, effectart, soundart};
    for (const TArt *t : tables)
        for (; t->name; t++)
            if (strcmp(t->name, name) == 0)
                return t;
    return nullptr;
}

// Each finder gives null for an unknown name or when that entry has no function of the asked kind.
DrawFn FindDraw(const char *name)
{
    const TArt *a = Find(name);
    return a ? a->draw : nullptr;
}

FrameFn FindFrame(const char *name)
{
    const TArt *a = Find(name);
    return a ? a->frame : nullptr;
}

SynthFn FindSynth(const char *name)
{
    const TArt *a = Find(name);
    return a ? a->synth : nullptr;
}

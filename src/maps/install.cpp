/*
 * Writes the maps embedded in the executable into the working folder, but only when that folder
 * holds no map file. A name with no embedded data, or one whose write fails, is skipped and not
 * counted.
 */
#include "maps/install.h"

#include <string>

#include "maps/maps.h"
#include "platform/embedded.h"
#include "platform/files.h"

const char *const shippedmaps[NOSHIPPEDMAPS] = {"tiny", "duel", "crossroads", "hexfield", "octagon"};

static bool hasmaps(const std::string &folder)
{
    // Only regular files count, so a folder whose name looks like a map does not stop the install.
    for (const std::string &entry : ListFolder(folder))
        if (ismapentry(entry) && FileType(folder + "/" + entry) == FILETYPE_FILE)
            return true;
    return false;
}

int installmaps()
{
    if (hasmaps(CurrentFolder()))
        return 0;
    int written = 0;
    for (const char *name : shippedmaps) {
        EmbeddedFile f = FindFile(std::string(name) + ".vxmap");
        if (!f.data)
            continue;
        TStream s;
        s.bytes.assign(f.data, f.data + f.size);
        if (WriteFile(mapfilename(name), s))
            written++;
    }
    return written;
}

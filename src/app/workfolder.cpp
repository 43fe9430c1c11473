/*
 * Chooses the folder the game keeps its files in. An executable with a CMakeCache.txt beside it
 * keeps the current folder. Otherwise the data folder is created and entered, and when that fails
 * a message goes to stderr and the current folder is kept.
 */
#include "app/workfolder.h"

#include "platform/files.h"
#include "platform/places.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

bool inbuildtree(const std::string &exe)
{
    std::error_code ec;
    return !exe.empty() && fs::is_regular_file(fs::path(exe).parent_path() / "CMakeCache.txt", ec);
}

std::string enterworkfolder()
{
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running program; if it cannot be read, the current
    // folder is kept.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || inbuildtree(exe.string()))
        return CurrentFolder();
    std::string folder = DataFolder();
    if (folder.empty() || !CreateFolders(folder) || chdir(folder.c_str()) != 0) {
        fprintf(stderr, "vexidor: cannot use the folder %s; keeping files in %s\n",
                folder.empty() ? "$XDG_DATA_HOME/vexidor (no HOME)" : folder.c_str(), CurrentFolder().c_str());
        return CurrentFolder();
    }
    return folder;
}

#include "platform/places.h"

#include <cstdlib>
#include <filesystem>

// The variable when it holds an absolute path (relative ones are invalid by
// the XDG rules), else the fallback under $HOME.
static std::string basefolder(const char *variable, const char *underhome)
{
    const char *v = getenv(variable);
    if (v && v[0] == '/')
        return v;
    const char *home = getenv("HOME");
    if (!home || home[0] != '/')
        return "";
    return std::string(home) + "/" + underhome;
}

static std::string gamefolder(const std::string &base) { return base.empty() ? "" : base + "/vexidor"; }

std::string ConfigFolder() { return gamefolder(basefolder("XDG_CONFIG_HOME", ".config")); }
std::string DataFolder() { return gamefolder(basefolder("XDG_DATA_HOME", ".local/share")); }

bool CreateFolders(const std::string &path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

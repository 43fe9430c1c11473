#include "platform/embedded.h"

#include <unordered_map>

static std::unordered_map<std::string, EmbeddedFile> &registry()
{
    static std::unordered_map<std::string, EmbeddedFile> files;
    return files;
}

void RegisterFile(const std::string &name, const uint8_t *data, size_t size)
{
    registry()[name] = EmbeddedFile{data, size};
}

EmbeddedFile FindFile(const std::string &name)
{
    auto it = registry().find(name);
    return it == registry().end() ? EmbeddedFile{} : it->second;
}

void ClearFiles() { registry().clear(); }

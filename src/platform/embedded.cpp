/*
 * Keeps a process-wide table from name to pointer and size, never copying the bytes, so they must
 * outlive their entry; registering a name again replaces it.
 */
#include "platform/embedded.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

void ReleaseCarriedBytes(const uint8_t *data, size_t size)
{
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // Only whole pages are released: with 4096-byte pages, data 0x1010 and size 0x3000 release
    // 0x2000 to 0x4000.
    uintptr_t from = (uintptr_t(data) + page - 1) / page * page, to = (uintptr_t(data) + size) / page * page;
    if (data && to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}

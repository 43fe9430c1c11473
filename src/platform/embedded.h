// The files embedded in the executable, registered by name at start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct EmbeddedFile {
    const uint8_t *data = nullptr;
    size_t size = 0;
};

void RegisterFile(const std::string &name, const uint8_t *data, size_t size);
// Finds a registered file by exact name; data is nullptr when absent.
EmbeddedFile FindFile(const std::string &name);
void ClearFiles();
// The whole memory pages inside [data, data + size) of a file the executable
// carries (read-only, mapped from the executable itself) go back to the
// system; touched again, they are read back from the executable unchanged.
// Never for bytes of the heap: they would be lost.
void ReleaseCarriedBytes(const uint8_t *data, size_t size);

// The maps the executable carries, as bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/embedded_table.h"

inline std::vector<uint8_t> shippedmap(const std::string &file)
{
    // Scans entries up to a null name and returns a copy of the first match's bytes, or an empty
    // vector if none matches.
    for (const TEmbeddedBlob *b = EmbeddedTable(); b && b->name; b++) {
        if (file == b->name)
            return std::vector<uint8_t>(b->data, b->data + b->size);
    }
    return {};
}

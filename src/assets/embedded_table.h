// The files carried inside the executable: a table built by the asset
// generator, handed over before main() runs. Start-up registers them.
#pragma once
#include <cstdint>

struct TEmbeddedBlob {
    const char *name; // nullptr ends the table
    const uint8_t *data;
    uint64_t size;
};

void SetEmbeddedTable(const TEmbeddedBlob *table);
// The table, or an empty one when the program carries no files.
const TEmbeddedBlob *EmbeddedTable();

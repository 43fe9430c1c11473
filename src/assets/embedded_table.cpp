/*
 * Holds the embedded-file table; a null table is replaced by a lone terminator entry.
 */
#include "assets/embedded_table.h"

static const TEmbeddedBlob none[1] = {{nullptr, nullptr, 0}};
static const TEmbeddedBlob *table = none;

void SetEmbeddedTable(const TEmbeddedBlob *t) { table = t ? t : none; }

const TEmbeddedBlob *EmbeddedTable() { return table; }

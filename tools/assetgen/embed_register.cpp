// Links the generated file table into the program: built into the
// vexidor_assets object library, so the linker always keeps it.
#include "assets/embedded_table.h"

extern "C" const TEmbeddedBlob vexidor_embedded_table[];

namespace {
struct Hook {
    Hook() { SetEmbeddedTable(vexidor_embedded_table); }
} hook;
} // namespace

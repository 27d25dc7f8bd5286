// Thin version: the pending table-edit undo kind, until the table's own undo
// step lands.
#include "tables/tbundothin.h"

namespace {
int g_kind = 0;
}  // namespace

bool tbUndoRecord(HWND, int kind)
{
    g_kind = kind;
    return true;
}

void tbUndoClear() { g_kind = 0; }
bool tbUndoPending() { return g_kind != 0; }
int tbUndoPendingKind() { return g_kind; }

bool tbUndo(HWND)
{
    g_kind = 0;
    return false;
}

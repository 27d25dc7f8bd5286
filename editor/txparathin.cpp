// Thin version: tab stops and reflow of the edited text.
#include "editor/txparathin.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"

void txSetTabRuler(HWND, const RECT*, GmHandle table, int32_t count, int32_t spacing)
{
    // Handing in the table already in use must not free it, because the same handle is stored
    // again just below.
    if (txGetTabTable() != table) gmFree(txGetTabTable());
    txSetTabTable(table);
    // Without a table the count is forced to 0, so it cannot point into nothing.
    txSetTabCount(table ? count : 0);
    txSetTabSpacing(spacing);
}

void txClearTabRuler(HWND) {}
void txSetRulerMode(HWND, bool) {}

void txReflowAll()
{
    TxFmtState base;
    txGetFmtState(&base, kTxFmtBase);
    txMeasureEditLines(txGetFirstLine(), &base, nullptr);
}

// Thin version: no text is edited in place.
#include "editor/txstatethin.h"
#include <cstring>

bool txCanUndo() { return false; }
bool txHasSelection() { return false; }
bool txIsPlainEdit() { return false; }
bool txIsCellEdit() { return false; }
bool txIsForeignEdit() { return false; }

bool txGetFmtState(TxFmtState* out)
{
    if (out) memset(out, 0, sizeof *out);
    return false;
}
